#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>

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

// Ends the dialogue early: closes the open prompt line, then says why.
// std::cerr is tied to std::cout, so the prompt is shown before the error.
int Stop(const char* what, const char* problem)
{
    std::cout << "\n\n";
    std::cerr << "Error: " << what << problem << '\n';
    return 1;
}

// Why an amount was refused: a number beyond a double's range leaves the
// largest double of its sign behind (libstdc++) or an infinity (libc++);
// text that is no number, or the end of the input, leaves the amount as it was.
const char* Refusal(double amount)
{
    if (std::fabs(amount) >= std::numeric_limits<double>::max())
        return " is too large. Please enter an amount within about 1.8e308 of zero.";
    return " could not be read. Please enter a number such as 100 or 50.25.";
}

int main()
{
    double currBalance = 0.0;
    double newDeposit = 0.0;

    DisplayBanner();
    std::cout.precision(2);
    // Reads no byte past what the dialogue takes, so that the rest of the
    // input is left to whatever reads it next, from a pipe as from a file.
    std::setvbuf(stdin, nullptr, _IONBF, 0);

    // No flush is needed before a read: std::cin flushes its tied std::cout first.
    std::cout << "Please enter your current bank balance....";
    if (!(std::cin >> currBalance))
        return Stop("the current bank balance", Refusal(currBalance));
    // Drops the line end of the answer, or the blank or comma between two amounts on one line.
    std::cin.ignore(1);

    std::cout << "\n\nPlease enter your deposit amount....";
    if (!(std::cin >> newDeposit))
        return Stop("the deposit amount", Refusal(newDeposit));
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
