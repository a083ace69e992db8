#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>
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

// An amount, read alike whatever the C++ library, as GCC's reads a double: an
// optional sign, digits with at most one point, and after a digit an optional
// exponent. The character that stops it stays unread: "0x10" is 0 ended by x,
// and "inf" or "nan" are no amounts. The largest double of its sign stands in
// for one beyond the range, as the standard has num_get do.
struct Amount {
    double& value;
};

std::istream& operator>>(std::istream& in, Amount amount)
{
    const std::istream::sentry whiteSpaceSkipped(in);
    if (!whiteSpaceSkipped)
        return in;
    std::string text;
    int next = EOF;
    const auto takeOneOf = [&](std::string_view allowed) {
        next = in.rdbuf()->sgetc();
        if (next == EOF || allowed.find(static_cast<char>(next)) == std::string_view::npos)
            return false;
        text += static_cast<char>(in.rdbuf()->sbumpc());
        return true;
    };
    takeOneOf("+-");
    for (bool point = false, exponent = false;;) {
        if (takeOneOf("0123456789"))
            continue;
        if (!point && !exponent && takeOneOf("."))
            point = true;
        else if (!exponent && text.find_first_of("0123456789") != std::string::npos && takeOneOf("eE")) {
            exponent = true;
            takeOneOf("+-");
        } else
            break;
    }

    char* end = nullptr;
    amount.value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') {
        amount.value = 0.0;
        in.setstate(std::ios_base::failbit);
    } else if (std::isinf(amount.value)) {
        amount.value = std::copysign(std::numeric_limits<double>::max(), amount.value);
        in.setstate(std::ios_base::failbit);
    }
    if (next == EOF)
        in.setstate(std::ios_base::eofbit);
    return in;
}

// A terminal's read hands over one typed line, and a file's offset is put back
// past what was taken when the program ends: both are read in blocks, and what
// is left of a typed line goes with the buffer, never to the shell. What is read
// from a pipe is gone for the next reader, so a pipe is read a byte at a time;
// so is a file on Windows, whose C library leaves the offset where a block ended.
void ChooseHowToRead()
{
#ifdef _WIN32
    const bool inBlocks = _isatty(0) != 0;
#else
    const bool inBlocks = isatty(0) != 0 || lseek(0, 0, SEEK_CUR) != -1;
#endif
    if (!inBlocks)
        std::setvbuf(stdin, nullptr, _IONBF, 0);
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
// double's range, or no number at all.
int Refuse(const char* amount, double value)
{
    if (std::ferror(stdin) != 0)
        return Stop("the input", " could not be read.");
    if (std::fabs(value) >= std::numeric_limits<double>::max())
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
