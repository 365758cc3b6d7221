// Randomised tests: many generated inputs, each run through the program and
// checked against an answer worked out here independently.

#include "child.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <iomanip>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace rank5test {
namespace {

// The cases are split over a few seeds so that the shards can run in parallel.
constexpr int shards = 4;
const int cases_per_shard = (settings().cases + shards - 1) / shards;

class Rng {
public:
    explicit Rng(unsigned seed) : engine_(seed) {}
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
    bool chance(int percent) { return between(1, 100) <= percent; }
    template <typename T>
    const T& pick(const std::vector<T>& items)
    {
        return items[static_cast<std::size_t>(between(0, static_cast<int>(items.size()) - 1))];
    }
    std::int32_t any_int32()
    {
        return std::uniform_int_distribution<std::int32_t>(INT32_MIN, INT32_MAX)(engine_);
    }

private:
    std::mt19937 engine_;
};

const std::string whitespace = " \t\n\r\v\f";

std::string blanks(Rng& rng, int most)
{
    std::string text;
    for (int n = rng.between(1, most); n > 0; --n) {
        text += whitespace[static_cast<std::size_t>(rng.between(0, 5))];
    }
    return text;
}

std::int32_t value(Rng& rng)
{
    static const std::vector<std::int32_t> edges = {
        INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
    switch (rng.between(0, 2)) {
    case 0: return rng.between(-3, 3);  // many ties
    case 1: return rng.pick(edges);
    default: return rng.any_int32();
    }
}

// The value in decimal, with a sign and leading zeros where the draw says.
std::string spelled(Rng& rng, std::int32_t v)
{
    std::string digits = std::to_string(v);
    std::string sign;
    if (digits[0] == '-') {
        sign = "-";
        digits.erase(0, 1);
    } else if (rng.chance(25)) {
        sign = "+";
    }
    if (rng.chance(20)) {
        digits.insert(0, static_cast<std::size_t>(rng.between(1, rng.chance(10) ? 30 : 3)), '0');
    }
    return sign + digits;
}

// What may follow the fifth value without being read as part of it.
std::string trailer(Rng& rng)
{
    static const std::vector<std::string> tails = {
        "", "\n", " 6\n", " junk", "abc", "-", ".5", " 99999999999999"};
    return rng.pick(tails);
}

// Five values spelled out with whitespace between them and something that is
// not part of the fifth after it.
std::string valid_input(Rng& rng, std::vector<std::int32_t>& values)
{
    values.clear();
    std::string input = rng.chance(30) ? blanks(rng, 3) : "";
    for (int k = 0; k < 5; ++k) {
        values.push_back(value(rng));
        input += spelled(rng, values.back());
        input += k < 4 ? blanks(rng, 3) : trailer(rng);
    }
    return input;
}

// The count for a value is its position among the sorted values, the first
// of its ties.
std::vector<int> rank_by_sorting(const std::vector<std::int32_t>& values)
{
    std::vector<std::int32_t> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> counts;
    counts.reserve(values.size());
    std::transform(values.begin(), values.end(), std::back_inserter(counts), [&](std::int32_t v) {
        return static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), v) - sorted.begin());
    });
    return counts;
}

class Differential : public ::testing::TestWithParam<unsigned> {};

TEST_P(Differential, CountsMatchARankBySorting)
{
    Rng rng(GetParam());
    std::vector<std::int32_t> values;
    for (int n = 0; n < cases_per_shard; ++n) {
        const std::string input = valid_input(rng, values);
        const Outcome r = run(input);
        SCOPED_TRACE("input " + escaped(input) + ", status " + std::to_string(r.status) +
                     ", standard error " + escaped(r.err));
        ASSERT_EQ(r.out, lines(rank_by_sorting(values)));
        ASSERT_EQ(r.err, "");
        ASSERT_EQ(r.status, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Differential, ::testing::Range(1U, 1U + shards));

// What the program must make of arbitrary bytes, worked out from the input
// grammar: values separated by C-locale whitespace, each an optional sign and
// one or more decimal digits within the signed 32-bit range; the bytes after
// the fifth value are never looked at.
struct Verdict {
    std::vector<std::int32_t> values;  // all five, when the input holds them
    std::string message;               // otherwise the diagnostic, without "rank5: "
};

bool is_space(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

bool is_digit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// A refused value as its message quotes it: its first 32 bytes in double
// quotes, a byte that is not printable ASCII as \xHH and a quote or a
// backslash after a backslash, and "..." after them where it goes on.
std::string quoted(std::string_view value)
{
    constexpr std::size_t most = 32;
    std::ostringstream text;
    text << '"' << std::hex << std::setfill('0');
    for (const char ch : value.substr(0, most)) {
        const int byte = static_cast<unsigned char>(ch);
        if (std::isprint(byte) == 0) {
            text << "\\x" << std::setw(2) << byte;
        } else {
            text << (ch == '"' || ch == '\\' ? "\\" : "") << ch;
        }
    }
    text << (value.size() > most ? "\"..." : "\"");
    return text.str();
}

Verdict judge(std::string_view bytes)
{
    Verdict verdict;
    std::size_t p = 0;
    for (int k = 1; k <= 5; ++k) {
        while (p < bytes.size() && is_space(bytes[p])) {
            ++p;
        }
        const std::string which = "value " + std::to_string(k);
        if (p == bytes.size()) {
            verdict.message = "input ended after " + std::to_string(k - 1) + " of 5 values";
            return verdict;
        }
        const std::size_t start = p;
        const bool negative = bytes[p] == '-';
        if (bytes[p] == '-' || bytes[p] == '+') {
            ++p;
        }
        if (p == bytes.size() || !is_digit(bytes[p])) {
            // Quoted from where the value begins to the whitespace after it.
            std::size_t end = start;
            while (end < bytes.size() && !is_space(bytes[end])) {
                ++end;
            }
            verdict.message =
                which + " is not an integer: " + quoted(bytes.substr(start, end - start));
            return verdict;
        }
        std::int64_t magnitude = 0;
        for (; p < bytes.size() && is_digit(bytes[p]); ++p) {
            magnitude =
                std::min<std::int64_t>(magnitude * 10 + (bytes[p] - '0'), std::int64_t{1} << 40);
        }
        const std::int64_t v = negative ? -magnitude : magnitude;
        if (v < INT32_MIN || v > INT32_MAX) {
            verdict.message = which + " is out of range: " + quoted(bytes.substr(start, p - start));
            return verdict;
        }
        verdict.values.push_back(static_cast<std::int32_t>(v));
    }
    return verdict;
}

// A few judgements checked by eye, so that the grammar itself is right.
TEST(Judge, FollowsTheInputGrammar)
{
    struct Row {
        std::string bytes;
        std::string message;               // empty: the input holds five values,
        std::vector<std::int32_t> values;  // these
    };
    const std::vector<Row> rows = {
        {"1 2 3 4 5", "", {1, 2, 3, 4, 5}},
        {"\v+1\f-2\r3\t4\n05junk", "", {1, -2, 3, 4, 5}},
        {"1 2 3 4 -2147483648 2147483648", "", {1, 2, 3, 4, INT32_MIN}},
        {"0 0 0 000000000000000000002147483647 -0", "", {0, 0, 0, INT32_MAX, 0}},
        {"1 2 3 4", "input ended after 4 of 5 values", {}},
        {"1 2 3 4 \n", "input ended after 4 of 5 values", {}},
        {"1 2 + 4 5", "value 3 is not an integer: \"+\"", {}},
        {"1 2 3 4 -", "value 5 is not an integer: \"-\"", {}},
        {"1x 2 3 4 5", "value 2 is not an integer: \"x\"", {}},
        {std::string("\0", 1), "value 1 is not an integer: \"\\x00\"", {}},
        {"1 2 3 \"a\\b\xff", "value 4 is not an integer: \"\\\"a\\\\b\\xff\"", {}},
        {"2147483648", "value 1 is out of range: \"2147483648\"", {}},
        {"-000000000000000000002147483649",
         "value 1 is out of range: \"-000000000000000000002147483649\"",
         {}},
        {"1 99999999999999999999999999999999999x",
         "value 2 is out of range: \"99999999999999999999999999999999\"...",
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(escaped(row.bytes));
        const Verdict v = judge(row.bytes);
        EXPECT_EQ(v.message, row.message);
        if (row.message.empty()) {
            EXPECT_EQ(v.values, row.values);
        }
    }
}

// Bytes that stress the scanner, made of runs of whitespace of every kind,
// digits (some dozens long), signs, and single bytes that end a value:
// letters, NUL and bytes above 127.
std::string noise(Rng& rng, int length)
{
    static const std::string junk = std::string("azAZx.,\0\x1b\x7f\x80\xa0\xff", 13);
    std::string bytes;
    while (static_cast<int>(bytes.size()) < length) {
        const int draw = rng.between(1, 100);
        if (draw <= 35) {
            bytes += blanks(rng, 3);
        } else if (draw <= 75) {
            for (int n = rng.between(1, draw <= 70 ? 4 : 60); n > 0; --n) {
                bytes += static_cast<char>('0' + rng.between(0, 9));
            }
        } else if (draw <= 88) {
            bytes += rng.chance(50) ? '-' : '+';
        } else {
            bytes +=
                junk[static_cast<std::size_t>(rng.between(0, static_cast<int>(junk.size()) - 1))];
        }
    }
    return bytes.substr(0, static_cast<std::size_t>(length));
}

// A valid input with a few bytes replaced, inserted or removed.
std::string damaged(Rng& rng)
{
    std::vector<std::int32_t> values;
    std::string bytes = valid_input(rng, values);
    for (int n = rng.between(1, 3); n > 0; --n) {
        const std::string one = noise(rng, 1);
        const auto at = static_cast<std::size_t>(rng.between(0, static_cast<int>(bytes.size())));
        switch (rng.between(0, 2)) {
        case 0: bytes.insert(at, one); break;
        case 1: bytes.replace(at, 1, one); break;
        default: bytes.erase(at, 1); break;
        }
    }
    return bytes;
}

class Robustness : public ::testing::TestWithParam<unsigned> {};

TEST_P(Robustness, AnyBytesGetTheRightAnswerOrTheRightMessage)
{
    Rng rng(1000U + GetParam());
    for (int n = 0; n < cases_per_shard; ++n) {
        const std::string bytes =
            rng.chance(50) ? damaged(rng) : noise(rng, rng.between(0, rng.chance(30) ? 12 : 300));
        const Verdict expected = judge(bytes);
        const Outcome r = run(bytes);
        SCOPED_TRACE("input " + escaped(bytes) + ", status " + std::to_string(r.status) +
                     ", standard error " + escaped(r.err));
        ASSERT_FALSE(r.timed_out);
        ASSERT_EQ(r.signal, 0);
        if (expected.message.empty()) {
            ASSERT_EQ(r.out, lines(rank_by_sorting(expected.values)));
            ASSERT_EQ(r.err, "");
            ASSERT_EQ(r.status, 0);
        } else {
            ASSERT_EQ(r.out, "");
            ASSERT_EQ(r.err, "rank5: " + expected.message + eol);
            ASSERT_EQ(r.status, 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Robustness, ::testing::Range(1U, 1U + shards));

}  // namespace
}  // namespace rank5test
