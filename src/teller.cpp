// teller: the deposit counter of an automated teller machine. One run is one
// deposit: the banner, the balance and the deposit read from standard input,
// and the new balance written with two decimals, or one error line and status 1.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

void DisplayBanner()
{
    std::cout << "_____________________________________________\n";
    std::cout << "Welcome to Kez's Pellmarrow ATM Service.\n";
    std::cout << "_____________________________________________\n\n\n";
}

double AddDeposit(double currBalance, double newDeposit)
{
    return currBalance + newDeposit;
}

// A double's rounding is decided by its first 768 significant digits at most
// (a halfway point between two doubles has no more), so an amount of any length
// keeps its first 800, whether any later digit is not 0, and the power of ten
// of its last digit kept: converted, they give the double that the whole text
// denotes, in memory that does not grow with the text.
constexpr int kSignificantDigits = 800;

struct Digits {
    char kept[kSignificantDigits] = {};
    int count = 0;
    bool any = false;        // a digit was read, a leading 0 included
    bool dropped = false;    // a digit not 0 was read after the kept ones
    long long exponent = 0;  // the power of ten of the last digit kept
};

bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

// Takes the run of digits from `c` on, before the point or after it, and
// returns the character that ends it.
int TakeDigits(std::streambuf& input, int c, bool afterPoint, Digits& digits)
{
    for (; IsDigit(c); c = input.snextc()) {
        digits.any = true;
        if (digits.count == 0 && c == '0') {
            digits.exponent -= afterPoint ? 1 : 0;
        } else if (digits.count < kSignificantDigits) {
            digits.kept[digits.count++] = static_cast<char>(c);
            digits.exponent -= afterPoint ? 1 : 0;
        } else {
            digits.dropped = digits.dropped || c != '0';
            digits.exponent += afterPoint ? 0 : 1;
        }
    }
    return c;
}

// The double nearest to the digits times ten to `exponent`; a 1 after the
// kept digits stands for dropped ones that were not all 0.
double NearestDouble(bool negative, const Digits& digits, long long exponent)
{
    char text[1 + kSignificantDigits + 2 + 24] = {'-'};
    int length = negative ? 1 : 0;
    for (int i = 0; i < digits.count; ++i)
        text[length++] = digits.kept[i];
    if (digits.count == 0)
        text[length++] = '0';
    if (digits.dropped) {
        text[length++] = '1';
        --exponent;
    }
    // Beyond ten to the 100,000, any 801 digits are 0 or beyond a double's range.
    length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), "e%lld",
                            std::clamp(exponent, -100'000LL, 100'000LL));
#ifdef __cpp_lib_to_chars
    // mingw-w64's strtod misreads some long texts just below the largest
    // double. Beyond the range from_chars gives no value, strtod one of its sign.
    double value = 0.0;
    if (std::from_chars(text, text + length, value).ec != std::errc::result_out_of_range)
        return value;
#endif
    return std::strtod(text, nullptr);
}

// An amount, read alike whatever the C++ library, as GCC's reads a double: an
// optional sign, digits with at most one point, and after a digit an optional
// exponent. The character that stops it stays unread: "0x10" is 0 ended by x,
// and "inf" or "nan" are no amounts. Beyond a double's range it holds the
// converted value, HUGE_VAL of its sign, with failbit, as the standard has
// num_get store it for a floating type (LLVM's library does; GCC's stores the
// largest double instead).
struct Amount {
    double& value;
};

std::istream& operator>>(std::istream& in, Amount amount)
{
    const std::istream::sentry whiteSpaceSkipped(in);
    if (!whiteSpaceSkipped)
        return in;
    std::streambuf& input = *in.rdbuf();
    int c = input.sgetc();
    const bool negative = c == '-';
    if (c == '+' || c == '-')
        c = input.snextc();
    Digits digits;
    c = TakeDigits(input, c, false, digits);
    if (c == '.')
        c = TakeDigits(input, input.snextc(), true, digits);
    bool complete = digits.any;
    long long exponent = 0;
    if (digits.any && (c == 'e' || c == 'E')) {
        c = input.snextc();
        const bool negativeExponent = c == '-';
        if (c == '+' || c == '-')
            c = input.snextc();
        complete = IsDigit(c);
        // Beyond 10^15, a longer exponent says no more.
        for (; IsDigit(c); c = input.snextc())
            exponent = std::min((exponent * 10) + (c - '0'), 1'000'000'000'000'000LL);
        exponent = negativeExponent ? -exponent : exponent;
    }
    amount.value = complete ? NearestDouble(negative, digits, digits.exponent + exponent) : 0.0;
    if (!complete || std::isinf(amount.value))
        in.setstate(std::ios_base::failbit);
    // As >> double does, which the fuzz target holds this reader to: the
    // dialogue cannot see it, as the ignore(1) or the next read sets it too.
    if (c == EOF)
        in.setstate(std::ios_base::eofbit);
    return in;
}

// Linux's C libraries, glibc and musl, give fflush the meaning that POSIX
// gives it for a file being read: its offset goes back from the end of the
// last block read to where the reading stopped. The BSDs' and Windows' leave
// it where the block ended.
#ifdef __linux__
constexpr bool kFlushLeavesTheRestOfAFile = true;
#else
constexpr bool kFlushLeavesTheRestOfAFile = false;
#endif

// A terminal's read hands over one typed line: read into a buffer that holds
// the longest (4,096 bytes in Linux's line discipline, more than MAX_CANON
// elsewhere), the rest of the line goes with teller, never to the shell. A
// file is read in blocks where fflush leaves the rest of it for the next
// reader. What is read from a pipe is gone for the next reader, so a pipe is
// read a byte at a time, and so is a file elsewhere.
void ChooseHowToRead()
{
#ifdef _WIN32
    if (_isatty(0) == 0)
        std::setvbuf(stdin, nullptr, _IONBF, 0);
#else
    static char typedLine[4096];
    if (isatty(0) != 0)
        std::setvbuf(stdin, typedLine, _IOFBF, sizeof typedLine);
    else if (!kFlushLeavesTheRestOfAFile || lseek(0, 0, SEEK_CUR) == -1)
        std::setvbuf(stdin, nullptr, _IONBF, 0);
#endif
}

// Once the reading ends, what teller did not take of a file is left for the
// next reader; what is left of a terminal's line goes with teller either way.
void LeaveTheRestUnread()
{
    std::fflush(stdin);
}

// Ends the dialogue early: closes the open prompt line, then says why.
// std::cerr is tied to std::cout, so the prompt is shown before the error.
int Stop(const char* what, const char* problem)
{
    std::cout << "\n\n";
    std::cerr << "Error: " << what << problem << '\n';
    return 1;
}

// Why an amount was not taken: the input failed, or the text was beyond a
// double's range, or no number at all. Nothing more is read.
int Refuse(const char* amount, double value)
{
    LeaveTheRestUnread();
    if (std::cin.bad() || std::ferror(stdin) != 0)
        return Stop("the input", " could not be read.");
    if (std::isinf(value))
        return Stop(amount, " is too large. Please enter an amount within about 1.8e308 of zero.");
    return Stop(amount, " could not be read. Please enter a number such as 100 or 50.25.");
}

int main()
{
    double currBalance = 0.0;
    double newDeposit = 0.0;

    DisplayBanner();
    std::cout.precision(2);
    ChooseHowToRead();

    // No flush is needed before a read: std::cin flushes its tied std::cout first.
    std::cout << "Please enter your current bank balance....";
    // An amount that ends at a read error may have lost its last digits.
    if (!(std::cin >> Amount{currBalance}) || std::ferror(stdin) != 0)
        return Refuse("the current bank balance", currBalance);
    // Drops the line end of the answer, or the blank or comma between two amounts on one line.
    std::cin.ignore(1);

    std::cout << "\n\nPlease enter your deposit amount....";
    if (!(std::cin >> Amount{newDeposit}) || std::ferror(stdin) != 0)
        return Refuse("the deposit amount", newDeposit);
    std::cin.ignore(1);
    // Before the last writes, so that it holds when one of them ends teller by SIGPIPE.
    LeaveTheRestUnread();

    const double newBalance = AddDeposit(currBalance, newDeposit);
    if (!std::isfinite(newBalance))
        return Stop("the new balance", " cannot be shown: it lies more than about 1.8e308 from zero.");

    std::cout << "\n\nYour new balance is now $" << std::fixed << newBalance << "\n\n\n\n";

    // A full disk or a closed standard output only shows when the buffer is written out.
    if (!std::cout.flush()) {
        std::cerr << "Error: the output could not be written.\n";
        return 1;
    }
    return 0;
}
