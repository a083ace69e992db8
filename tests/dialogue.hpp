// The exact texts that teller writes, as a user sees them.
#pragma once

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
inline const std::string kTooLarge = Shown("Error: the new balance is too large to show.\n");
inline const std::string kOutputFailed = Shown("Error: the output could not be written.\n");

// The whole standard output of a successful run that shows `amount`.
inline std::string Deposited(const std::string& amount)
{
    return kBothPrompts + Shown("\n\nYour new balance is now $" + amount + "\n\n\n\n");
}
