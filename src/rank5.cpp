// rank5: read five integers and write, for each in the order read, how many
// of the five are strictly less than it, one count per line.

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <locale>
#include <streambuf>
#include <string>

namespace {

// The most bytes of a refused value that its message quotes.
constexpr std::size_t quoted = 32;

// What Input reads ahead into: no larger than the buffer of a standard
// stream, so that no more of a pipe is taken than a standard stream takes,
// and in static storage, which costs no stack and nothing to clear.
char ahead[8192];

// The standard input, read through a buffer of this one, which keeps the
// first bytes that the extraction of a value takes from the input, so that
// the message that refuses the value can quote them. It takes from the
// stream below only what that stream has ready, so that a value typed at a
// terminal is read when its line is, and gives back what it has read ahead
// when it is synced.
class Input : public std::streambuf {
public:
    explicit Input(std::streambuf* below) : below_(below) {}

    // From here on, keep what is taken.
    void mark()
    {
        kept_.clear();
        marking_ = true;
        from_ = gptr();
    }

    // The first bytes taken since mark(), up to the limit and one more where
    // there were more.
    std::string taken() const
    {
        std::string text = kept_;
        if (from_ != nullptr) {
            text.append(from_,
                        std::min<std::size_t>(static_cast<std::size_t>(gptr() - from_),
                                              quoted + 1 - std::min(text.size(), quoted + 1)));
        }
        return text;
    }

protected:
    int_type underflow() override
    {
        if (marking_ && from_ != nullptr) {
            kept_.append(from_,
                         std::min<std::size_t>(static_cast<std::size_t>(egptr() - from_),
                                               quoted + 1 - std::min(kept_.size(), quoted + 1)));
        }
        from_ = nullptr;
        // The byte handed out last, when it was only looked at below, is
        // taken now that it has been read.
        if (pending_) {
            below_->sbumpc();
            pending_ = false;
        }
        const std::streamsize ready =
            std::min(below_->in_avail(), static_cast<std::streamsize>(sizeof ahead));
        const std::streamsize got = ready > 0 ? below_->sgetn(ahead, ready) : 0;
        if (got > 0) {
            setg(ahead, ahead, ahead + got);
        } else {
            // Nothing is ready: wait for one byte, and leave it below until
            // it is read, for a stream below that holds no more than that
            // (libc++'s, which reads through C stdio).
            const int_type next = below_->sgetc();
            if (traits_type::eq_int_type(next, traits_type::eof())) {
                return next;
            }
            ahead[0] = traits_type::to_char_type(next);
            setg(ahead, ahead, ahead + 1);
            pending_ = true;
        }
        from_ = marking_ ? ahead : nullptr;
        return traits_type::to_int_type(ahead[0]);
    }

    // Gives back what is read ahead and unread, where it can: a byte only
    // looked at is left below; else the stream below, where it can be
    // positioned, is put where the input is.
    int sync() override
    {
        if (pending_) {
            if (gptr() == egptr()) {
                below_->sbumpc();
            }
            pending_ = false;
        } else {
            const pos_type at = below_->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
            const off_type unread = egptr() - gptr();
            if (at == pos_type(off_type(-1)) ||
                below_->pubseekpos(at - unread, std::ios_base::in) == pos_type(off_type(-1))) {
                return 0;
            }
        }
        setg(ahead, ahead, ahead);
        return 0;
    }

private:
    std::streambuf* below_;
    bool marking_ = false;
    bool pending_ = false;
    const char* from_ = nullptr;
    std::string kept_;
};

// The bytes in double quotes, each byte that is not printable ASCII as \xHH,
// and a quote or backslash after a backslash; "..." after them where the
// text went on.
std::string quote(const std::string& bytes, bool more)
{
    std::string text = "\"";
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            text += '\\';
            text += ch;
        } else if (byte >= 0x20 && byte < 0x7f) {
            text += ch;
        } else {
            const char* hex = "0123456789abcdef";
            text += "\\x";
            text += hex[byte >> 4U];
            text += hex[byte & 0xfU];
        }
    }
    text += '"';
    if (more) {
        text += "...";
    }
    return text;
}

// Where the input can be positioned, puts it just after what has been read
// of it, so that whoever reads the input next gets the rest. Windows text
// mode drops the CR of each CR LF and its stream positions do not count
// them, so there the input is left where the runtime leaves it.
void give_back(Input& input)
{
#ifdef _WIN32
    static_cast<void>(input);
#else
    input.pubsync();
#endif
}

}  // namespace

int main()
{
    // Nothing here reads or writes through C stdio, and unsynchronised streams
    // scan their input a buffer at a time instead of a character at a time.
    std::ios_base::sync_with_stdio(false);
    Input input(std::cin.rdbuf());
    std::cin.rdbuf(&input);

    int a[5] = {0, 0, 0, 0, 0};
    int b[5] = {0, 0, 0, 0, 0};
    int i = 0;

    for (i = 0; i <= 4; i++) {
        // The sentry skips the whitespace before the value, as the extraction
        // would, so that running out of input is told apart from a value that
        // does not parse.
        errno = 0;
        const bool more = static_cast<bool>(std::istream::sentry(std::cin));
        input.mark();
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
            // nearest limit, and its digits have been taken; one that does not
            // parse is stored as 0, and what it begins with is quoted up to
            // the whitespace after it.
            const bool range = a[i] == INT_MIN || a[i] == INT_MAX;
            std::string text = input.taken();
            std::cin.clear();
            while (!range && text.size() <= quoted) {
                const int next = std::cin.peek();
                if (next == std::char_traits<char>::eof() ||
                    std::isspace(static_cast<char>(next), std::cin.getloc())) {
                    break;
                }
                text += static_cast<char>(std::cin.get());
            }
            const bool cut = text.size() > quoted;
            text.resize(std::min(text.size(), quoted));
            give_back(input);
            std::cerr << "rank5: value " << i + 1
                      << (range ? " is out of range: " : " is not an integer: ") << quote(text, cut)
                      << '\n';
            return 1;
        }
    }

    // The input has been read ahead of the fifth value: it is left just
    // after the fifth value's last digit.
    give_back(input);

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
