// Randomised tests: many generated inputs, each run through the program and
// checked against an answer worked out here independently.

#include "child.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace rank5test {
namespace {

// The cases are split over a few seeds so that the shards can run in parallel.
constexpr int shards = 4;
constexpr int cases_per_shard = (RANK5_TEST_CASES + shards - 1) / shards;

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
    static const std::vector<std::int32_t> edges = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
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
    static const std::vector<std::string> tails = {"", "\n", " 6\n", " junk", "abc", "-", ".5", " 99999999999999"};
    return rng.pick(tails);
}

class Differential : public ::testing::TestWithParam<unsigned> {};

TEST_P(Differential, CountsMatchARankBySorting)
{
    Rng rng(GetParam());
    for (int n = 0; n < cases_per_shard; ++n) {
        std::vector<std::int32_t> values;
        std::string input = rng.chance(30) ? blanks(rng, 3) : "";
        for (int k = 0; k < 5; ++k) {
            values.push_back(value(rng));
            input += spelled(rng, values.back());
            input += k < 4 ? blanks(rng, 3) : trailer(rng);
        }
        // The count for a value is its position among the sorted values, the
        // first of its ties.
        std::vector<std::int32_t> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> counts;
        for (const std::int32_t v : values) {
            counts.push_back(static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), v) - sorted.begin()));
        }

        const Outcome r = run(input);
        SCOPED_TRACE("input " + escaped(input));
        ASSERT_EQ(r.out, lines(counts));
        ASSERT_EQ(r.err, "");
        ASSERT_EQ(r.status, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Differential, ::testing::Range(1U, 1U + shards));

}  // namespace
}  // namespace rank5test
