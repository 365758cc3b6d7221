#include "child.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/personality.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace rank5test {
namespace {

[[noreturn]] void fail_system(const char* what)
{
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// The null-terminated array of pointers into `words` that exec takes.
std::vector<char*> pointers(std::vector<std::string>& words)
{
    std::vector<char*> array;
    array.reserve(words.size() + 1);
    std::transform(words.begin(), words.end(), std::back_inserter(array), [](std::string& word) {
        return word.data();
    });
    array.push_back(nullptr);
    return array;
}

void close_fd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

int remaining_ms(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Appends whatever is ready on fd to text; closes fd at end of file.
void drain(int& fd, std::string& text)
{
    char buf[65536];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
        text.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        close_fd(fd);
    }
}

std::string from_environment(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : fallback;
}

// Settings are read while the test tables are built, before main and perhaps
// before the C++ standard streams exist, so this writes through C stdio.
[[noreturn]] void bad_setting(const char* name, const std::string& value, const char* wanted)
{
    static_cast<void>(std::fprintf(
        stderr, "rank5_tests: %s must be %s, not '%s'\n", name, wanted, value.c_str()));
    std::exit(2);
}

// A number from 1 to 999999 from the environment.
int count_from_environment(const char* name, const std::string& fallback)
{
    const std::string text = from_environment(name, fallback);
    if (text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos ||
        text[0] == '0') {
        bad_setting(name, text, "a number from 1 to 999999");
    }
    return std::stoi(text);
}

// CTest runs each test in its build folder, so a relative path in a setting
// is taken from where CTest was started, which the shell left in PWD: a word
// with a slash in it that is not an option.
std::string from_start(const std::string& word)
{
    const char* start = std::getenv("PWD");
    if (start == nullptr || *start != '/' || word.empty() || word[0] == '/' || word[0] == '-' ||
        word.find('/') == std::string::npos) {
        return word;
    }
    return std::string(start) + "/" + word;
}

// A release target's facts that the suite needs, as data/targets gives them.
struct Target {
    const char* name;
    const char* kind;      // static-pie, static, pe or wasm
    const char* tunables;  // the longest GLIBC_TUNABLES to start it with
    const char* emulator;  // what runs it, its words separated by commas, or -
};

const Target targets[] = {
#include "targets.inc"
};

const Target& target_row(const std::string& name)
{
    const auto* row = std::find_if(std::begin(targets),
                                   std::end(targets),
                                   [&](const Target& target) { return name == target.name; });
    if (row == std::end(targets)) {
        bad_setting("RANK5_TEST_TARGET", name, "a target that data/targets names");
    }
    return *row;
}

// Under Wine each target has a prefix of its own in the suite's folder, and
// Wine keeps its own messages to itself, unless the environment says else.
//
// And Wine starts without address randomisation. Debian's Wine has no
// preloader to reserve the addresses a Windows process needs before the C
// library starts, and a 64-bit kernel puts the C library's heap anywhere in a
// gigabyte above the loader, which takes in the fixed address of the shared
// user data page. About one start in ten thousand finds the page taken, and
// Wine exits with status 1 before the program is loaded, saying why only on
// its err channel. Without randomisation the heap starts just after the
// loader, far below the page. The children inherit the setting; the suite
// itself keeps the layout it started with.
void set_wine_defaults(const std::string& target)
{
    const std::string prefix = RANK5_SUITE_DIR "/wineprefix-" + target;
    ::setenv("WINEPREFIX", prefix.c_str(), 0);
    ::setenv("WINEDEBUG", "-all", 0);
    ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 0);
    const int persona = ::personality(0xffffffff);
    if (persona != -1) {
        static_cast<void>(::personality(static_cast<unsigned int>(persona) | ADDR_NO_RANDOMIZE));
    }
}

Settings read_settings()
{
    Settings s;
    std::string program = RANK5_BUILT_PROGRAM;
    std::string emulator = "-";
    std::string tunables = "100000";
    s.platform = "unix";
    s.target = from_environment("RANK5_TEST_TARGET", "");
    if (!s.target.empty()) {
        const Target& row = target_row(s.target);
        const std::string kind = row.kind;
        tunables = row.tunables;
        emulator = row.emulator;
        program = RANK5_SOURCE_DIR "/build/" + s.target + "/rank5";
        if (kind == "pe") {
            s.platform = "windows";
            program += ".exe";
            set_wine_defaults(s.target);
        } else if (kind == "wasm") {
            s.platform = "wasi-node";
            program += ".wasm";
        }
    }
    s.program = from_start(from_environment("RANK5_TEST_PROGRAM", program));
    // The launcher given, its words separated by whitespace; else the
    // target's emulator, its words separated by commas, in which ./FILE is
    // the FILE beside the program (whose path may hold spaces).
    const char* given = std::getenv("RANK5_TEST_LAUNCHER");
    if (given != nullptr && *given != '\0') {
        std::istringstream words(given);
        for (std::string word; words >> word;) {
            s.launcher.push_back(from_start(word));
        }
    } else if (emulator != "-") {
        std::istringstream words(emulator);
        for (std::string word; std::getline(words, word, ',');) {
            if (word.rfind("./", 0) == 0) {
                word = s.program.substr(0, s.program.rfind('/') + 1) + word.substr(2);
            }
            s.launcher.push_back(word);
        }
    }
    s.cases = count_from_environment("RANK5_TEST_CASES", s.launcher.empty() ? "2000" : "200");
    s.tunables = count_from_environment("RANK5_TEST_TUNABLES", tunables);
    s.run_limit = milliseconds(s.launcher.empty() ? 30000 : 120000);
    return s;
}

}  // namespace

const Settings& settings()
{
    static const Settings s = read_settings();
    return s;
}

Child::Child(const std::vector<std::string>& args, const Streams& streams,
             const std::vector<std::string>& environment)
    : deadline_(std::chrono::steady_clock::now() + settings().run_limit)
{
    // A child that exits before reading all its input must not kill the test.
    if (std::signal(SIGPIPE, SIG_IGN) == SIG_ERR) {
        fail_system("signal");
    }

    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
        ::pipe2(err, O_CLOEXEC) != 0) {
        fail_system("pipe");
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (streams.input_fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, streams.input_fd, 0);
    } else if (!streams.input_path.empty()) {
        posix_spawn_file_actions_addopen(&actions, 0, streams.input_path.c_str(), O_RDONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    }
    if (streams.close_output) {
        posix_spawn_file_actions_addclose(&actions, 1);
    } else if (!streams.output_path.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, streams.output_path.c_str(), O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    }
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);

    // The child gets the default SIGPIPE action back, as from a shell.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> words = settings().launcher;
    words.push_back(settings().program);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv = pointers(words);

    // The suite's environment, with the given entries in place of any of the
    // same names.
    std::vector<std::string> entries = environment;
    const auto given = [&](std::string_view entry) {
        const std::string_view name = entry.substr(0, entry.find('='));
        return std::any_of(environment.begin(), environment.end(), [&](const std::string& e) {
            return e.compare(0, name.size() + 1, std::string(name) + "=") == 0;
        });
    };
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!given(*entry)) {
            entries.emplace_back(*entry);
        }
    }
    std::vector<char*> envp = pointers(entries);

    const int rc = ::posix_spawnp(&pid_, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    if (rc != 0) {
        errno = rc;
        fail_system(argv[0]);
    }
    if (streams.output_reader_gone) {
        close_fd(out_);
    }
    ::fcntl(in_, F_SETFL, O_NONBLOCK);
}

Child::~Child()
{
    close_fd(in_);
    close_fd(out_);
    close_fd(err_);
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

void Child::send(std::string_view bytes)
{
    while (!bytes.empty() && in_ >= 0) {
        const ssize_t n = ::write(in_, bytes.data(), bytes.size());
        if (n >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (errno == EAGAIN) {
            pollfd p{in_, POLLOUT, 0};
            ::poll(&p, 1, 100);
        } else if (errno != EINTR) {
            close_fd(in_);  // the child has gone or closed its input
        }
    }
}

std::string Child::read_output(milliseconds wait, int lines)
{
    const auto deadline = std::min(std::chrono::steady_clock::now() + wait, deadline_);
    auto enough = [&] {
        return lines >= 0 && std::count(out_text_.begin(), out_text_.end(), '\n') >= lines;
    };
    while (out_ >= 0 && !enough()) {
        pollfd p{out_, POLLIN, 0};
        const int ready = ::poll(&p, 1, remaining_ms(deadline));
        if (ready == 0) {
            break;
        }
        if (ready > 0) {
            drain(out_, out_text_);
        }
    }
    return std::exchange(out_text_, {});
}

Outcome Child::finish(std::string_view rest)
{
    Outcome result;
    if (rest.empty()) {
        close_fd(in_);
    }
    while (out_ >= 0 || err_ >= 0 || in_ >= 0) {
        pollfd fds[3];
        nfds_t n = 0;
        for (int fd : {out_, err_}) {
            if (fd >= 0) {
                fds[n++] = {fd, POLLIN, 0};
            }
        }
        if (in_ >= 0) {
            fds[n++] = {in_, POLLOUT, 0};
        }
        const int ready = ::poll(fds, n, remaining_ms(deadline_));
        if (ready == 0) {
            result.timed_out = true;
            break;
        }
        if (ready < 0) {
            continue;
        }
        for (nfds_t k = 0; k < n; ++k) {
            if (fds[k].revents == 0) {
                continue;
            }
            if (fds[k].fd == in_) {
                const ssize_t w = ::write(in_, rest.data(), rest.size());
                if (w >= 0) {
                    rest.remove_prefix(static_cast<std::size_t>(w));
                }
                if ((w < 0 && errno != EAGAIN && errno != EINTR) || rest.empty()) {
                    close_fd(in_);
                }
            } else if (fds[k].fd == out_) {
                drain(out_, out_text_);
            } else {
                drain(err_, err_text_);
            }
        }
    }
    if (result.timed_out) {
        ::kill(pid_, SIGKILL);
    }
    int wstatus = 0;
    ::waitpid(pid_, &wstatus, 0);
    pid_ = -1;
    if (WIFEXITED(wstatus)) {
        result.status = WEXITSTATUS(wstatus);
    } else if (WIFSIGNALED(wstatus)) {
        result.signal = WTERMSIG(wstatus);
    }
    result.out = std::move(out_text_);
    result.err = std::move(err_text_);
    return result;
}

Outcome run(std::string_view input, const std::vector<std::string>& args, const Streams& streams,
            const std::vector<std::string>& environment)
{
    Child child(args, streams, environment);
    return child.finish(input);
}

std::string escaped(std::string_view bytes)
{
    std::string text = "\"";
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        case '\t': text += "\\t"; break;
        case '\v': text += "\\v"; break;
        case '\f': text += "\\f"; break;
        case '"': text += "\\\""; break;
        case '\\': text += "\\\\"; break;
        default:
            if (byte < 0x20 || byte >= 0x7f) {
                const char* hex = "0123456789abcdef";
                text += "\\x";
                text += hex[byte >> 4U];
                text += hex[byte & 0xfU];
            } else {
                text += ch;
            }
        }
    }
    return text + "\"";
}

std::string lines(const std::vector<int>& counts)
{
    std::string text;
    for (const int count : counts) {
        text += std::to_string(count);
        text += eol;
    }
    return text;
}

namespace {

// Runs a command with no standard streams and waits for it; its exit status.
int quietly(std::vector<std::string> words)
{
    std::vector<char*> argv = pointers(words);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd) {
        posix_spawn_file_actions_addopen(
            &actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int wstatus = 0;
    if (rc != 0 || ::waitpid(pid, &wstatus, 0) != pid || !WIFEXITED(wstatus)) {
        return -1;
    }
    return WEXITSTATUS(wstatus);
}

// Whether the program and its launcher are there to be run; where not, says
// so on standard error and what builds them.
int program_present()
{
    const Settings& s = settings();
    if (::access(s.program.c_str(), s.launcher.empty() ? X_OK : R_OK) != 0) {
        std::string advice = "RANK5_TEST_PROGRAM names none";
        if (std::getenv("RANK5_TEST_PROGRAM") == nullptr) {
            advice = "build it with cmake --workflow --preset " +
                     (s.target.empty() ? std::string("dev") : s.target);
        }
        static_cast<void>(std::fprintf(stderr,
                                       "rank5_tests: there is no program to test at %s: %s\n",
                                       s.program.c_str(),
                                       advice.c_str()));
        return 1;
    }
    if (!s.launcher.empty() && s.launcher[0].find('/') != std::string::npos &&
        ::access(s.launcher[0].c_str(), X_OK) != 0) {
        static_cast<void>(std::fprintf(
            stderr, "rank5_tests: the launcher %s is not there to run\n", s.launcher[0].c_str()));
        return 1;
    }
    return 0;
}

int wine_prefix(std::string_view action)
{
    const Settings& s = settings();
    if (s.platform != "windows" || s.launcher.empty()) {
        return 0;
    }
    const std::string& wine = s.launcher[0];
    const std::string server = wine.substr(0, wine.rfind('/') + 1) + "wineserver";
    if (action == "start") {
        // One server for all the runs, and a prefix made before the first;
        // the server wants the prefix's folder to be there.
        const char* prefix = std::getenv("WINEPREFIX");
        if (prefix != nullptr && *prefix != '\0') {
            ::mkdir(prefix, 0777);
        }
        return quietly({server, "-p"}) == 0 && quietly({wine, "wineboot", "--init"}) == 0 ? 0 : 1;
    }
    quietly({server, "-k"});
    return 0;
}

}  // namespace
}  // namespace rank5test

// The suite; or, as `rank5_tests --program`, what CTest runs before it to
// make sure that there is a program to test, and says what to build where
// there is none; or, as `rank5_tests --wine start|stop`, what CTest runs
// before and after it to bring up the Wine prefix that all its runs share and
// to stop Wine's server, which does nothing unless the target runs under Wine.
int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--program") {
        return rank5test::program_present();
    }
    if (argc == 3 && std::string_view(argv[1]) == "--wine") {
        return rank5test::wine_prefix(argv[2]);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
