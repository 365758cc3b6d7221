// Runs the program under test as a child process with a chosen standard input
// and collects what it writes and how it ends.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace rank5test {

using std::chrono::milliseconds;

// What the suite tests, read from the environment when it runs, so that one
// build of the suite tests any target's program:
//   RANK5_TEST_TARGET    a release target, a name in data/targets: its program
//                        in build/NAME, run under its emulator, on its
//                        platform (default: the rank5 built beside the suite)
//   RANK5_TEST_PROGRAM   the program instead of the target's
//   RANK5_TEST_LAUNCHER  a command that runs it instead of the target's
//                        emulator, as words separated by whitespace, without
//                        quoting
//   RANK5_TEST_CASES     inputs in each randomised test (default: 2000, or 200
//                        under an emulator)
//   RANK5_TEST_TUNABLES  the length of the GLIBC_TUNABLES the program must
//                        start with (default: the target's, else 100000)
// A relative path is taken from the folder CTest was started in. A setting
// that is not one of these ends the suite with a message.
struct Settings {
    std::string target;
    std::string program;
    std::vector<std::string> launcher;
    std::string platform;  // unix, windows or wasi-node
    int cases = 0;
    int tunables = 0;
    // How long one run may take before the child is killed and the run
    // reported as timed out: generous, for a sanitizer or a loaded machine,
    // and more so under an emulator.
    milliseconds run_limit{0};
};
const Settings& settings();

// Windows text mode: each line written ends with CR LF, a Ctrl-Z byte ends
// the input, and a file given as input is left where the runtime leaves it.
inline const bool windows = settings().platform == "windows";

// WASI under Node: no signals, and closed standard streams are reopened on
// /dev/null before the program starts.
inline const bool wasi_node = settings().platform == "wasi-node";

// The line end the program under test writes.
inline const std::string eol = windows ? "\r\n" : "\n";

struct Outcome {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or -1 when the child did not exit
    int signal = 0;   // the signal that ended the child, or 0
    bool timed_out = false;
};

// Where the child's standard streams go instead of pipes.
struct Streams {
    std::string input_path;           // open this file as standard input
    int input_fd = -1;                // or share this open file as standard input
    std::string output_path;          // open this file for writing as standard output
    bool close_output = false;        // start the child with standard output closed
    bool output_reader_gone = false;  // close the reading end of its output pipe
};

class Child {
public:
    // Starts the configured program (through its launcher, if any) with the
    // given arguments, and with NAME=VALUE entries added to its environment.
    explicit Child(const std::vector<std::string>& args = {}, const Streams& streams = {},
                   const std::vector<std::string>& environment = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Writes bytes to the child's standard input, which stays open.
    void send(std::string_view bytes);

    // Returns what the child wrote to standard output within `wait` (at most
    // until its run limit is up), or as soon as `lines` newlines have arrived.
    std::string read_output(milliseconds wait, int lines = -1);

    // Writes `rest`, closes standard input, collects both outputs until the
    // child exits or its run limit is up, and reaps it. Bytes the child never
    // reads are dropped.
    Outcome finish(std::string_view rest = {});

private:
    pid_t pid_ = -1;
    std::chrono::steady_clock::time_point deadline_;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string out_text_;
    std::string err_text_;
};

// Runs the program once with `input` as its whole standard input.
Outcome run(std::string_view input, const std::vector<std::string>& args = {},
            const Streams& streams = {}, const std::vector<std::string>& environment = {});

// The bytes with control and non-ASCII bytes escaped, for failure messages.
std::string escaped(std::string_view bytes);

// The expected output for these counts: one per line, with the platform's line end.
std::string lines(const std::vector<int>& counts);

}  // namespace rank5test
