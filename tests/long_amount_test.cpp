// An amount of any length is the double that its whole text denotes, as strtod
// reads that text here, whether it comes from a file or from a pipe, and
// reading it takes no more memory than a short one.
#include "dialogue.hpp"
#include "teller_process.hpp"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string_view>

namespace {

using namespace std::chrono_literals;

// The exact decimal digits of a whole number held by a long double, which
// holds the largest double and the point halfway beyond it.
std::string Exact(long double whole)
{
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0Lf", whole);
    return digits;
}

// One less than a whole number's decimal digits: a long double does not hold
// the neighbours of the point halfway beyond the largest double.
std::string OneLess(std::string whole)
{
    std::size_t last = whole.size() - 1;
    for (; whole[last] == '0'; --last)
        whole[last] = '9';
    --whole[last];
    return whole;
}

const long double kLargest = DBL_MAX;
// Halfway between the largest double and the first power of two beyond it.
const long double kHalfwayBeyond = kLargest + std::ldexp(1.0L, 970);
// 2^53 + 1, halfway between two doubles.
const std::string kHalfwayAtTwoToThe53 = "9007199254740993";

// The table holds each amount as a recipe, not its text: the cases' texts
// together are 60 MB, which every start of the suite would otherwise build,
// one start for each of its cases under ctest.
struct LongAmount {
    const char* name;
    std::string head;
    std::size_t repeated;
    char digit;
    std::string tail;
};

std::string Balance(const LongAmount& amount)
{
    return amount.head + std::string(amount.repeated, amount.digit) + amount.tail;
}

void PrintTo(const LongAmount& amount, std::ostream* os)
{
    *os << amount.name;
}

constexpr std::size_t kMillion = 1'000'000;
constexpr std::size_t kTenMillion = 10'000'000;

const LongAmount kLongAmounts[] = {
    {"MillionDigits", "", kMillion, '1', ""},
    {"TenMillionDigits", "", kTenMillion, '1', ""},
    {"MillionDigitsAfterThePoint", "0.", kMillion, '1', ""},
    {"TenMillionDigitsAfterThePoint", "0.", kTenMillion, '1', ""},
    {"MillionDigitsAndAnExponent", "", kMillion, '1', "e-999990"},
    {"TenMillionDigitsAndAnExponent", "", kTenMillion, '1', "e-9999990"},
    {"MillionZerosAfterThePointThenAnExponent", "0.", kMillion, '0', "123e1000002"},
    {"TenMillionZerosAfterThePointThenAnExponent", "-0.", kTenMillion, '0', "123e+10000002"},
    // Rounded by a digit far past the first hundreds: ties go to the even double.
    {"HalfwayThenAOneFarAfter", kHalfwayAtTwoToThe53 + ".", kMillion, '0', "1"},
    {"ExactlyHalfwayWithManyZeros", kHalfwayAtTwoToThe53 + ".", kMillion, '0', ""},
    {"LargestDoubleWithManyZeros", Exact(kLargest) + ".", kMillion, '0', ""},
    {"JustBelowHalfwayBeyondTheLargest", OneLess(Exact(kHalfwayBeyond)) + ".", kMillion, '9', ""},
    {"HalfwayBeyondTheLargest", Exact(kHalfwayBeyond) + ".", kMillion, '0', ""},
};

// What teller must show for the balance, with a deposit of 0.
Outcome Expected(const std::string& balance)
{
    const double value = std::strtod(balance.c_str(), nullptr);
    if (std::isinf(value))
        return {kStoppedAtBalance, kBalanceTooLarge, {true, 1}};
    return {Deposited(TwoDecimals(value + 0.0)), "", {true, 0}};
}

// An emulator makes each of ten million reads of a byte slow.
bool TooLongUnderAnEmulator(const LongAmount& amount)
{
    return amount.repeated >= kTenMillion && !std::string_view(TELLER_LAUNCHER).empty();
}

class LongAmountTest : public testing::TestWithParam<LongAmount> {};

TEST_P(LongAmountTest, IsTheDoubleOfItsWholeTextFromAPipe)
{
    if (TooLongUnderAnEmulator(GetParam()))
        GTEST_SKIP() << "ten million reads under " << ProgramUnderTest() << " take minutes";
    const std::string balance = Balance(GetParam());
    ExpectSameRun(RunTeller(balance + "\n0\n", {}, 120s), Expected(balance));
}

TEST_P(LongAmountTest, IsTheDoubleOfItsWholeTextFromAFile)
{
    if (TooLongUnderAnEmulator(GetParam()))
        GTEST_SKIP() << "ten million reads under " << ProgramUnderTest() << " take minutes";
    if (!MachineHas(Need::TemporaryFile))
        return;
    const std::string balance = Balance(GetParam());
    const std::string input = FileHolding(balance + "\n0\n");
    const Outcome run = RunCommand(TellerInShell(R"(exec "$@" <"$0")", input), {}, 120s);
    std::remove(input.c_str());
    ExpectSameRun(run, Expected(balance));
}

INSTANTIATE_TEST_SUITE_P(Teller, LongAmountTest, testing::ValuesIn(kLongAmounts),
                         [](const auto& info) { return std::string(info.param.name); });

// This suite's sanitizers are teller's: their shadow memory needs terabytes of address space.
#if defined(__SANITIZE_ADDRESS__)
#define TELLER_SANITIZED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TELLER_SANITIZED
#endif
#endif

// In 20 MB of address space, ten million digits give the answer that
// unlimited memory gives, as a deposit of two short amounts does.
TEST(LongAmountInLittleMemory, GivesTheAnswerOfUnlimitedMemory)
{
#ifdef TELLER_SANITIZED
    GTEST_SKIP() << "AddressSanitizer cannot start in 20 MB of address space";
#endif
    if (!std::string_view(TELLER_LAUNCHER).empty())
        GTEST_SKIP() << ProgramUnderTest() << " cannot start in 20 MB of address space";
    if (!MachineHas(Need::TemporaryFile))
        return;
    const std::pair<std::string, Outcome> runs[] = {
        {"100\n50\n", {Deposited("150.00"), "", {true, 0}}},
        {std::string(kTenMillion, '1') + "\n0\n", Expected(std::string(kTenMillion, '1'))},
        {"0." + std::string(kTenMillion, '5') + "\n0\n", Expected("0." + std::string(kTenMillion, '5'))},
    };
    for (const auto& [typed, expected] : runs) {
        const std::string input = FileHolding(typed);
        const Outcome run = RunCommand(TellerInShell(R"(ulimit -v 20000 && exec "$@" <"$0")", input), {}, 60s);
        std::remove(input.c_str());
        SCOPED_TRACE("typed " + typed.substr(0, 20) + "...");
        ExpectSameRun(run, expected);
    }
}

}  // namespace
