// rank5: read five integers and write, for each in the order read, how many
// of the five are strictly less than it, one count per line.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>

int main()
{
    // Nothing here reads or writes through C stdio, and unsynchronised streams
    // scan their input a buffer at a time instead of a character at a time.
    std::ios_base::sync_with_stdio(false);

    int a[5] = {0, 0, 0, 0, 0};
    int b[5] = {0, 0, 0, 0, 0};
    int i = 0;

    for (i = 0; i <= 4; i++) {
        // The sentry skips the whitespace before the value, as the extraction
        // would, so that running out of input is told apart from a value that
        // does not parse.
        errno = 0;
        const bool more = static_cast<bool>(std::istream::sentry(std::cin));
        if (more) {
            std::cin >> a[i];
        }
        // libstdc++ sets badbit when a read fails. libc++ reads through C
        // stdio and reports a failed read as the end of the input, leaving the
        // error on the C stream.
        if (std::cin.bad() || std::ferror(stdin) != 0) {
            std::cerr << "rank5: read error: " << std::strerror(errno) << '\n';
            return 1;
        }
        if (!more) {
            std::cerr << "rank5: input ended after " << i << " of 5 values\n";
            return 1;
        }
        if (std::cin.fail()) {
            // A value outside the range of int is stored clamped to the
            // nearest limit; one that does not parse is stored as 0.
            const bool range = a[i] == INT_MIN || a[i] == INT_MAX;
            std::cerr << "rank5: value " << i + 1
                      << (range ? " is out of range\n" : " is not an integer\n");
            return 1;
        }
    }

#ifndef _WIN32
    // The stream has read ahead of the fifth value. Where the input can be
    // positioned, put it back just after the fifth value's last digit, so that
    // whoever reads the input next gets the rest of it. Windows text mode drops
    // the CR of each CR LF and its stream positions do not count them, so there
    // the input is left where the runtime leaves it.
    std::cin.clear();
    const std::streampos end = std::cin.tellg();
    if (end != std::streampos(-1)) {
        std::cin.seekg(end);
    }
#endif

    for (i = 0; i <= 4; i++) {
        const int min = a[i];
        int c = 0;
        for (int j = 0; j <= 4; j++) {
            if (a[j] < min) {
                c++;
            }
        }
        b[i] = c;
    }

    for (i = 0; i <= 4; i++) {
        errno = 0;
        std::cout << b[i] << std::endl;
        if (!std::cout) {
            std::cerr << "rank5: write error: " << std::strerror(errno) << '\n';
            return 1;
        }
    }

    return 0;
}
