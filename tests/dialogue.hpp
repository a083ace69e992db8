// The exact texts that teller writes, as a user sees them.
#pragma once

#include <string>

inline const std::string kBanner =
    "_____________________________________________\n"
    "Welcome to Kez's Pellmarrow ATM Service.\n"
    "_____________________________________________\n\n\n";
inline const std::string kBalancePrompt = "Please enter your current bank balance....";
inline const std::string kDepositPrompt = "\n\nPlease enter your deposit amount....";
inline const std::string kBothPrompts = kBanner + kBalancePrompt + kDepositPrompt;

// The whole standard output of a run that stops after the balance prompt or after the deposit prompt.
inline const std::string kStoppedAtBalance = kBanner + kBalancePrompt + "\n\n";
inline const std::string kStoppedAtDeposit = kBothPrompts + "\n\n";

inline const std::string kBalanceUnreadable =
    "Error: the current bank balance could not be read. Please enter a number such as 100 or 50.25.\n";
inline const std::string kDepositUnreadable =
    "Error: the deposit amount could not be read. Please enter a number such as 100 or 50.25.\n";
inline const std::string kTooLarge = "Error: the new balance is too large to show.\n";
inline const std::string kOutputFailed = "Error: the output could not be written.\n";

// The whole standard output of a successful run that shows `amount`.
inline std::string Deposited(const std::string& amount)
{
    return kBothPrompts + "\n\nYour new balance is now $" + amount + "\n\n\n\n";
}
