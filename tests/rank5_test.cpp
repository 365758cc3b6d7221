// Black-box tests of rank5: each case runs the built program as a child
// process and checks its standard output, standard error and exit status.

#include "child.hpp"

#include <gtest/gtest.h>

#include <string>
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
        FailureCase{"word", "one 2 3 4 5", "value 1 is not an integer"},
        FailureCase{"lone_minus", "1 - 3 4 5", "value 2 is not an integer"},
        FailureCase{"sign_at_end", "1 2 3 4 +", "value 5 is not an integer"},
        FailureCase{"double_sign", "1 2 --3 4 5", "value 3 is not an integer"},
        FailureCase{"fraction_part", "1 2 3.5 4 5", "value 4 is not an integer"},
        FailureCase{"comma", "1,2,3,4,5", "value 2 is not an integer"},
        FailureCase{"nul_byte", std::string("1 2\0 3 4 5", 10), "value 3 is not an integer"},
        FailureCase{"high_byte", "1 2 3 \xa0 4 5", "value 4 is not an integer"},
        FailureCase{"just_above_max", "2147483648 1 2 3 4", "value 1 is out of range"},
        FailureCase{"just_below_min", "1 -2147483649 2 3 4", "value 2 is out of range"},
        FailureCase{
            "many_digits", "1 2 3 4 123456789012345678901234567890", "value 5 is out of range"},
        FailureCase{
            "many_digits_negative", "1 2 3 -99999999999999999999 5", "value 4 is out of range"}),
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
    Streams streams;
    streams.close_output = true;
    expect_diagnostic(run("3 1 3 2 5\n", {}, streams), "rank5: write error: ");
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
    EXPECT_EQ(child.read_output(run_limit, 5), lines({2, 0, 2, 1, 4}));
    const Outcome r = child.finish();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

}  // namespace
}  // namespace rank5test
