// Black-box tests of rank5: each case runs the built program as a child
// process and checks its standard output, standard error and exit status.

#include "child.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace rank5test {
namespace {

// Each table row names itself, so a failure says which row it was.
template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case>& row)
{
    return row.param.name;
}

struct CountCase {
    const char* name;
    std::string input;
    std::vector<int> counts;
};

std::ostream& operator<<(std::ostream& os, const CountCase& c)
{
    return os << escaped(c.input);
}

class Counts : public ::testing::TestWithParam<CountCase> {};

TEST_P(Counts, WritesOneCountPerValue)
{
    const Outcome r = run(GetParam().input);
    EXPECT_EQ(r.out, lines(GetParam().counts));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Counts,
    ::testing::Values(
        CountCase{"example", "3 1 3 2 5\n", {2, 0, 2, 1, 4}},
        CountCase{"all_equal", "7 7 7 7 7\n", {0, 0, 0, 0, 0}},
        CountCase{"ascending", "1 2 3 4 5\n", {0, 1, 2, 3, 4}},
        CountCase{"descending", "5 4 3 2 1\n", {4, 3, 2, 1, 0}},
        CountCase{"two_ties", "9 1 9 1 5\n", {3, 0, 3, 0, 2}},
        CountCase{"four_tied_above", "2 8 8 8 8\n", {0, 1, 1, 1, 1}},
        CountCase{"negatives", "0 -1 5 -7 2\n", {2, 1, 4, 0, 3}},
        CountCase{"extremes", "2147483647 -2147483648 0 -1 1\n", {4, 0, 2, 1, 3}},
        CountCase{
            "extremes_tied", "-2147483648 2147483647 -2147483648 2147483647 0\n", {0, 3, 0, 3, 2}},
        CountCase{"plus_and_zeros", "+7 -0 007 +0 -0003\n", {3, 1, 3, 1, 0}},
        CountCase{"one_per_line", "3\n1\n3\n2\n5\n", {2, 0, 2, 1, 4}},
        CountCase{"tabs", "3\t1\t\t3\t2\t5", {2, 0, 2, 1, 4}},
        CountCase{"crlf", "3\r\n1\r\n3\r\n2\r\n5\r\n", {2, 0, 2, 1, 4}},
        CountCase{"vertical_tab_form_feed", "\v3\f1\v\f3 \f2\v5\f", {2, 0, 2, 1, 4}},
        CountCase{"leading_whitespace", " \n\t\r\n  3 1 3 2 5", {2, 0, 2, 1, 4}},
        CountCase{"no_final_newline", "3 1 3 2 5", {2, 0, 2, 1, 4}},
        CountCase{"letters_after_fifth", "1 2 3 4 5abc", {0, 1, 2, 3, 4}},
        CountCase{"sixth_value_ignored", "5 4 3 2 1 0\n", {4, 3, 2, 1, 0}},
        CountCase{"garbage_after_fifth", "1 2 3 4 5 x 99999999999 -\n+", {0, 1, 2, 3, 4}},
        CountCase{"hex_prefix_is_zero_then_text", "1 2 3 4 0x10", {1, 2, 3, 4, 0}},
        CountCase{"point_after_fifth", "1 2 3 4 5.9", {0, 1, 2, 3, 4}}),
    case_name<CountCase>);

TEST(Arguments, AreIgnored)
{
    const std::vector<std::string> args = {"-h", "--help", "--version", "1", "/nonexistent"};
    const Outcome r = run("3 1 3 2 5\n", args);
    EXPECT_EQ(r.out, lines({2, 0, 2, 1, 4}));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

// A static glibc program copies GLIBC_TUNABLES before main runs; however long
// the value, up to the length the target allows, the program must start and
// rank. The value is well formed but names no tunable, so it changes nothing
// for the program or its emulator.
TEST(Environment, LongGlibcTunablesStillRanks)
{
    for (const int length : {47, 1000, settings().tunables}) {
        if (length > settings().tunables) {
            continue;
        }
        SCOPED_TRACE("GLIBC_TUNABLES of " + std::to_string(length) + " bytes");
        const auto size = static_cast<std::size_t>(length);
        const std::string value = ("rank5.test.padding=" + std::string(size, 'x')).substr(0, size);
        const Outcome r = run("3 1 3 2 5\n", {}, {}, {"GLIBC_TUNABLES=" + value});
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.out, lines({2, 0, 2, 1, 4}));
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }
}

struct FailureCase {
    const char* name;
    std::string input;
    std::string message;
};

std::ostream& operator<<(std::ostream& os, const FailureCase& c)
{
    return os << escaped(c.input);
}

class Failures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(Failures, ReportOneLineAndWriteNothing)
{
    const Outcome r = run(GetParam().input);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "rank5: " + GetParam().message + eol);
    EXPECT_EQ(r.status, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Input, Failures,
    ::testing::Values(
        FailureCase{"empty", "", "input ended after 0 of 5 values"},
        FailureCase{"only_whitespace", " \t\r\n\v\f\n", "input ended after 0 of 5 values"},
        FailureCase{"three_values", "1 2 3\n", "input ended after 3 of 5 values"},
        FailureCase{"four_values", "1 2 3 4", "input ended after 4 of 5 values"},
        FailureCase{"word", "one 2 3 4 5", "value 1 is not an integer: \"one\""},
        FailureCase{"lone_minus", "1 - 3 4 5", "value 2 is not an integer: \"-\""},
        FailureCase{"sign_at_end", "1 2 3 4 +", "value 5 is not an integer: \"+\""},
        FailureCase{"double_sign", "1 2 --3 4 5", "value 3 is not an integer: \"--3\""},
        FailureCase{"fraction_part", "1 2 3.5 4 5", "value 4 is not an integer: \".5\""},
        FailureCase{"comma", "1,2,3,4,5", "value 2 is not an integer: \",2,3,4,5\""},
        FailureCase{
            "nul_byte", std::string("1 2\0 3 4 5", 10), "value 3 is not an integer: \"\\x00\""},
        FailureCase{"high_byte", "1 2 3 \xa0 4 5", "value 4 is not an integer: \"\\xa0\""},
        FailureCase{"no_break_space",
                    "1 2 3\xc2\xa0"
                    "4 5",
                    "value 4 is not an integer: \"\\xc2\\xa04\""},
        FailureCase{"byte_order_mark",
                    "\xef\xbb\xbf"
                    "3 1 3 2 5",
                    "value 1 is not an integer: \"\\xef\\xbb\\xbf3\""},
        FailureCase{"unicode_minus",
                    "1 2 3 4 \xe2\x88\x92"
                    "5",
                    "value 5 is not an integer: \"\\xe2\\x88\\x925\""},
        FailureCase{
            "quote_and_backslash", "1 \"2\\ 3 4 5", "value 2 is not an integer: \"\\\"2\\\\\""},
        FailureCase{"long_word",
                    "1 2 " + std::string(40, 'x'),
                    "value 3 is not an integer: \"" + std::string(32, 'x') + "\"..."},
        // Windows text mode ends the input at a Ctrl-Z; elsewhere it is a byte
        // like any other that is not part of a number.
        FailureCase{"ctrl_z",
                    "1 2\x1a"
                    "3 4 5",
                    windows ? "input ended after 2 of 5 values"
                            : "value 3 is not an integer: \"\\x1a3\""},
        FailureCase{
            "just_above_max", "2147483648 1 2 3 4", "value 1 is out of range: \"2147483648\""},
        FailureCase{
            "just_below_min", "1 -2147483649 2 3 4", "value 2 is out of range: \"-2147483649\""},
        FailureCase{"many_digits",
                    "1 2 3 4 123456789012345678901234567890123456789",
                    "value 5 is out of range: \"12345678901234567890123456789012\"..."},
        FailureCase{"many_digits_negative",
                    "1 2 3 -99999999999999999999 5",
                    "value 4 is out of range: \"-99999999999999999999\""}),
    case_name<FailureCase>);

// One diagnostic line that starts with `prefix`; the reason after it is the
// system's own text.
void expect_diagnostic(const Outcome& r, const std::string& prefix)
{
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(prefix, 0), 0U) << escaped(r.err);
    EXPECT_GT(r.err.size(), prefix.size() + eol.size()) << "no reason given: " << escaped(r.err);
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << escaped(r.err);
    EXPECT_EQ(r.status, 1);
}

TEST(ReadError, DirectoryAsInputIsReported)
{
    Streams streams;
    streams.input_path = "/";
    expect_diagnostic(run("", {}, streams), "rank5: read error: ");
}

TEST(WriteError, FullDeviceIsReported)
{
    Streams streams;
    streams.output_path = "/dev/full";
    expect_diagnostic(run("3 1 3 2 5\n", {}, streams), "rank5: write error: ");
}

TEST(WriteError, ClosedOutputIsReported)
{
    if (wasi_node) {
        GTEST_SKIP()
            << "Node opens a closed standard stream on /dev/null before the program starts";
    }
    Streams streams;
    streams.close_output = true;
    expect_diagnostic(run("3 1 3 2 5\n", {}, streams), "rank5: write error: ");
}

// As in `rank5 | head -n 1`, a reader that has gone ends a Unix filter by
// SIGPIPE, silently.
TEST(WriteError, GoneReaderEndsTheProgramBySigpipe)
{
    Streams streams;
    streams.output_reader_gone = true;
    const Outcome r = run("3 1 3 2 5\n", {}, streams);
    if (windows || wasi_node) {
        // No SIGPIPE there: the write fails, and that is reported.
        expect_diagnostic(r, "rank5: write error: ");
        return;
    }
    EXPECT_EQ(r.signal, SIGPIPE);
    EXPECT_EQ(r.err, "");
}

// A file holding `bytes`, open for reading at offset `start`. The child gets
// this open file itself as its standard input, so the offset it leaves is the
// one read here afterwards.
class InputFile {
public:
    InputFile(const std::string& bytes, off_t start)
    {
        const char* dir = std::getenv("TMPDIR");
        std::string path =
            std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/rank5-test-XXXXXX";
        fd_ = ::mkstemp(path.data());
        if (fd_ < 0) {
            throw std::runtime_error("mkstemp: " + std::string(std::strerror(errno)));
        }
        ::unlink(path.c_str());
        if (::write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::lseek(fd_, start, SEEK_SET) != start) {
            throw std::runtime_error("writing the input file: " +
                                     std::string(std::strerror(errno)));
        }
    }
    ~InputFile() { ::close(fd_); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    int fd() const { return fd_; }

    // What the next reader of the file would get.
    std::string rest() const
    {
        std::string text;
        char buf[65536];
        ssize_t n = 0;
        while ((n = ::read(fd_, buf, sizeof buf)) > 0) {
            text.append(buf, static_cast<std::size_t>(n));
        }
        return text;
    }

private:
    int fd_ = -1;
};

struct FileCase {
    const char* name;
    std::string input;
    off_t start;  // where the input begins in the file
    std::vector<int> counts;
    std::string refusal;  // the message that refuses the input, if it is refused
    std::string rest;     // what is left for the next reader
};

std::ostream& operator<<(std::ostream& os, const FileCase& c)
{
    return os << escaped(c.input.size() > 60 ? c.input.substr(0, 60) + "..." : c.input);
}

class FileInput : public ::testing::TestWithParam<FileCase> {};

// From a file, the program reads ahead of the fifth value, then puts the
// offset back just after its last digit; or, where it refuses a value, just
// after what it read of that value to quote it.
TEST_P(FileInput, LeavesTheRestForTheNextReader)
{
    const FileCase& row = GetParam();
    const InputFile file(row.input, row.start);
    Streams streams;
    streams.input_fd = file.fd();
    const Outcome r = run("", {}, streams);
    if (row.refusal.empty()) {
        EXPECT_EQ(r.out, lines(row.counts));
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    } else {
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "rank5: " + row.refusal + eol);
        EXPECT_EQ(r.status, 1);
    }
    if (!windows) {
        EXPECT_EQ(escaped(file.rest()), escaped(row.rest));
    }
}

const std::string far = std::string(100000, ' ');
// After these, the fifth value spans byte 8192 of the file, where the first
// read of an 8 KiB buffer ends.
const std::string to_a_buffer_end = std::string(8182, ' ');

INSTANTIATE_TEST_SUITE_P(
    Offsets, FileInput,
    ::testing::Values(
        FileCase{"newline_after", "3 1 3 2 5\nTAIL\n", 0, {2, 0, 2, 1, 4}, "", "\nTAIL\n"},
        FileCase{"more_values_after", "1 2 3 4 5 6 7\n", 0, {0, 1, 2, 3, 4}, "", " 6 7\n"},
        FileCase{"letters_right_after", "1 2 3 4 5abc", 0, {0, 1, 2, 3, 4}, "", "abc"},
        FileCase{"fifth_at_end_of_file", "5 4 3 2 1", 0, {4, 3, 2, 1, 0}, "", ""},
        FileCase{"far_from_the_start",
                 far + "3 1\n" + far + "3 2 5" + std::string(100000, 'x'),
                 0,
                 {2, 0, 2, 1, 4},
                 "",
                 std::string(100000, 'x')},
        FileCase{
            "starts_past_other_bytes", "JUNK3 1 3 2 5\nTAIL", 4, {2, 0, 2, 1, 4}, "", "\nTAIL"},
        FileCase{"fifth_across_a_buffer_end",
                 to_a_buffer_end + "3 1 3 2 12345\nTAIL",
                 0,
                 {2, 0, 2, 1, 4},
                 "",
                 "\nTAIL"},
        FileCase{"refused_word",
                 "1 2 x 4 5\nTAIL\n",
                 0,
                 {},
                 "value 3 is not an integer: \"x\"",
                 " 4 5\nTAIL\n"},
        FileCase{"refused_sign_and_word",
                 "1 2 3 -x5 5\n",
                 0,
                 {},
                 "value 4 is not an integer: \"-x5\"",
                 " 5\n"},
        FileCase{"refused_long_word",
                 "1 2 " + std::string(40, 'x') + " 4 5",
                 0,
                 {},
                 "value 3 is not an integer: \"" + std::string(32, 'x') + "\"...",
                 std::string(7, 'x') + " 4 5"},
        FileCase{"refused_out_of_range",
                 "1 99999999999 3 4 5\n",
                 0,
                 {},
                 "value 2 is out of range: \"99999999999\"",
                 " 3 4 5\n"},
        FileCase{"refused_far_from_the_start",
                 far + "1 2 3 4 five\nTAIL",
                 0,
                 {},
                 "value 5 is not an integer: \"five\"",
                 "\nTAIL"},
        FileCase{"refused_across_a_buffer_end",
                 to_a_buffer_end + "1 2 3 4 abcdef gh",
                 0,
                 {},
                 "value 5 is not an integer: \"abcdef\"",
                 " gh"}),
    case_name<FileCase>);

// A pipe cannot be put back: from one, the program takes no more past the
// fifth value than one buffer of a standard stream, 8 KiB, and the rest of
// the pipe is left for the next reader.
TEST(PipeInput, KeepsAllButABufferForTheNextReader)
{
    const std::string values = "3 1 3 2 5";
    // Within what a pipe holds before a writer must wait, so that the whole
    // input is there before the program starts.
    const std::string after = "\n" + std::string(60000, 'y');
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0) << std::strerror(errno);
    const std::string input = values + after;
    const ssize_t written = ::write(ends[1], input.data(), input.size());
    ::close(ends[1]);
    ASSERT_EQ(written, static_cast<ssize_t>(input.size())) << std::strerror(errno);
    Streams streams;
    streams.input_fd = ends[0];
    const Outcome r = run("", {}, streams);
    std::string rest;
    char buf[65536];
    ssize_t n = 0;
    while ((n = ::read(ends[0], buf, sizeof buf)) > 0) {
        rest.append(buf, static_cast<std::size_t>(n));
    }
    ::close(ends[0]);
    EXPECT_EQ(r.out, lines({2, 0, 2, 1, 4}));
    EXPECT_EQ(r.status, 0);
    EXPECT_LE(after.size() - std::min(rest.size(), after.size()), 8192U)
        << "took " << after.size() - std::min(rest.size(), after.size())
        << " bytes past the fifth value";
    EXPECT_EQ(rest, after.substr(after.size() - std::min(rest.size(), after.size())));
}

// With the input pipe held open, nothing may appear until the fifth value is
// complete, and then all five lines must appear without waiting for the end
// of input.
TEST(Interactive, WritesNothingBeforeTheFifthValue)
{
    Child child;
    child.send("3 1\n3 2\n");
    EXPECT_EQ(child.read_output(milliseconds(300)), "");
    child.send("5\n");
    EXPECT_EQ(child.read_output(settings().run_limit, 5), lines({2, 0, 2, 1, 4}));
    const Outcome r = child.finish();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

}  // namespace
}  // namespace rank5test
