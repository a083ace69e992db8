// The exact texts that teller writes, as a user sees them.
#pragma once

#include <sstream>
#include <string>

// What the program's text stream makes of each line feed: CR LF on Windows.
inline std::string Shown(std::string text)
{
#ifdef TELLER_CRLF
    for (auto at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.replace(at, 1, "\r\n");
#endif
    return text;
}

inline const std::string kBanner = Shown(
    "_____________________________________________\n"
    "Welcome to Kez's Pellmarrow ATM Service.\n"
    "_____________________________________________\n\n\n");
inline const std::string kBalancePrompt = "Please enter your current bank balance....";
inline const std::string kDepositPrompt = Shown("\n\nPlease enter your deposit amount....");
inline const std::string kBothPrompts = kBanner + kBalancePrompt + kDepositPrompt;

// The whole standard output of a run that stops after the balance prompt or after the deposit prompt.
inline const std::string kStoppedAtBalance = kBanner + kBalancePrompt + Shown("\n\n");
inline const std::string kStoppedAtDeposit = kBothPrompts + Shown("\n\n");

inline const std::string kBalanceUnreadable =
    Shown("Error: the current bank balance could not be read. Please enter a number such as 100 or 50.25.\n");
inline const std::string kDepositUnreadable =
    Shown("Error: the deposit amount could not be read. Please enter a number such as 100 or 50.25.\n");
inline const std::string kBalanceTooLarge =
    Shown("Error: the current bank balance is too large. Please enter an amount within about 1.8e308 of zero.\n");
inline const std::string kDepositTooLarge =
    Shown("Error: the deposit amount is too large. Please enter an amount within about 1.8e308 of zero.\n");
inline const std::string kSumTooLarge =
    Shown("Error: the new balance cannot be shown: it lies more than about 1.8e308 from zero.\n");
inline const std::string kInputFailed = Shown("Error: the input could not be read.\n");
inline const std::string kOutputFailed = Shown("Error: the output could not be written.\n");

// The result line, up to the amount.
inline const std::string kNewBalance = "Your new balance is now $";

// The whole standard output of a successful run that shows `amount`.
inline std::string Deposited(const std::string& amount)
{
    return kBothPrompts + Shown("\n\n" + kNewBalance + amount + "\n\n\n\n");
}

// The errors that end a run early, each with its line end.
inline const std::string kErrors[] = {kBalanceUnreadable, kBalanceTooLarge, kDepositUnreadable, kDepositTooLarge,
                                      kSumTooLarge,       kInputFailed,     kOutputFailed};

// A sum as the program's own library writes it, two decimals, fixed: it
// decides the cases that lie halfway between two cents.
inline std::string TwoDecimals(double sum)
{
    std::ostringstream text;
    text.precision(2);
    text << std::fixed << sum;
    return text.str();
}
