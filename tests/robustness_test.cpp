// Whatever bytes arrive, teller ends by itself with status 0 and one
// well-formed result line, or with status 1 and one error line.
#include "dialogue.hpp"
#include "generated_cases.hpp"
#include "teller_process.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <regex>
#include <sstream>

namespace {

// Mostly the bytes that amounts are made of, so that many inputs come close
// to valid ones, with any other byte mixed in.
std::string RandomInput(std::mt19937_64& rng)
{
    static const std::string kNear = "0123456789012345+-..eE ,\n\n\t\r";
    std::string input(std::uniform_int_distribution<size_t>(0, 40)(rng), '\0');
    for (char& byte : input)
        byte = rng() % 4 != 0 ? kNear[rng() % kNear.size()] : static_cast<char>(rng() % 256);
    return input;
}

// The whole standard output and standard error that a run may end with.
::testing::AssertionResult IsAWellFormedEnding(const Outcome& run)
{
    // The result line's own text, its dollar sign escaped, then any amount with two decimals.
    static const std::regex kResultLine(
        Shown("\n\n" + kNewBalance.substr(0, kNewBalance.size() - 1) + "\\$-?[0-9]+\\.[0-9]{2}\n\n\n\n"));
    if (!run.ending.exited || (run.ending.status != 0 && run.ending.status != 1))
        return ::testing::AssertionFailure() << Describe(run.ending);

    if (run.ending.status == 0) {
        if (run.err.empty() && run.out.compare(0, kBothPrompts.size(), kBothPrompts) == 0 &&
            std::regex_match(run.out.substr(kBothPrompts.size()), kResultLine))
            return ::testing::AssertionSuccess();
    } else {
        bool balanceRefused =
            run.out == kStoppedAtBalance && (run.err == kBalanceUnreadable || run.err == kBalanceTooLarge);
        bool depositRefused = run.out == kStoppedAtDeposit &&
                              (run.err == kDepositUnreadable || run.err == kDepositTooLarge || run.err == kSumTooLarge);
        if (balanceRefused || depositRefused)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << Describe(run.ending) << ", standard output " << Escaped(run.out)
                                         << ", standard error " << Escaped(run.err);
}

// 3,000 inputs in all, in ten shards (a fifth under an emulator).
class RandomInputs : public Shard {};

TEST_P(RandomInputs, EndWellFormed)
{
    const std::uint64_t seed = TestSeed();
    SCOPED_TRACE(Replay(seed));
    std::mt19937_64 rng = ShardCases(seed, GetParam());

    for (int i = 0; i < CasesPerShard(300) && !HasFailure(); ++i) {
        std::string input = RandomInput(rng);
        EXPECT_TRUE(IsAWellFormedEnding(RunTeller(input))) << "typed " << Escaped(input);
    }
}

INSTANTIATE_TEST_SUITE_P(Robustness, RandomInputs, testing::Range(0, 10));

// What the teller of this build reads of `typed`: Windows' text mode ends it
// at a Ctrl-Z and gives each CR LF as LF.
std::string AsGiven(std::string typed)
{
#ifdef TELLER_CRLF
    typed.erase(std::min(typed.find('\x1a'), typed.size()));
    for (auto at = typed.find("\r\n"); at != std::string::npos; at = typed.find("\r\n", at))
        typed.erase(at, 1);
#endif
    return typed;
}

// The dialogue that GCC's library makes of `typed`: its `std::istream >>
// double` reads each amount, beyond the range it stores the largest double
// with failbit, and one character after each amount is dropped.
Outcome AsGccsLibraryReadsIt(const std::string& typed)
{
    std::istringstream in(AsGiven(typed));
    double currBalance = 0.0;
    double newDeposit = 0.0;
    const auto refused = [](double value, const std::string& unreadable, const std::string& tooLarge) {
        return std::fabs(value) == std::numeric_limits<double>::max() ? tooLarge : unreadable;
    };
    if (!(in >> currBalance))
        return {kStoppedAtBalance, refused(currBalance, kBalanceUnreadable, kBalanceTooLarge), {true, 1}};
    in.ignore(1);
    if (!(in >> newDeposit))
        return {kStoppedAtDeposit, refused(newDeposit, kDepositUnreadable, kDepositTooLarge), {true, 1}};
    const double sum = currBalance + newDeposit;
    if (!std::isfinite(sum))
        return {kStoppedAtDeposit, kSumTooLarge, {true, 1}};
    return {Deposited(TwoDecimals(sum)), "", {true, 0}};
}

// 1,000 inputs in all, in four shards (a fifth under an emulator), each read
// as GCC's library reads it.
class ReadingOfGccsLibrary : public Shard {};

TEST_P(ReadingOfGccsLibrary, IsTellersOnEveryInput)
{
#ifndef __GLIBCXX__
    GTEST_SKIP() << "the reading is held to GCC's library's, and this suite is built with another C++ library";
#endif
    const std::uint64_t seed = TestSeed();
    SCOPED_TRACE(Replay(seed));
    std::mt19937_64 rng = ShardCases(seed, GetParam());

    for (int i = 0; i < CasesPerShard(250) && !HasFailure(); ++i) {
        const std::string input = RandomInput(rng);
        SCOPED_TRACE("typed " + Escaped(input));
        ExpectSameRun(RunTeller(input), AsGccsLibraryReadsIt(input));
    }
}

INSTANTIATE_TEST_SUITE_P(Robustness, ReadingOfGccsLibrary, testing::Range(0, 4));

TEST(Robustness, LongInputsEndWellFormed)
{
    const std::string digits(10'000, '7');
    const std::string inputs[] = {
        std::string(1 << 20, '\n') + "100\n50\n",
        digits + "\n50\n",
        "100\n0." + digits + "\n",
        "-" + digits,
    };
    for (const std::string& input : inputs)
        EXPECT_TRUE(IsAWellFormedEnding(RunTeller(input))) << "typed " << Escaped(input.substr(0, 40)) << "...";
}

// The first long input is more than a pipe holds: a teller that never reads
// it must still fail by the deadline, not hold the write.
TEST(Robustness, ChildThatNeverReadsEndsAtTheDeadline)
{
    auto deadline = TellerProcess::Clock::now() + std::chrono::seconds(1);
    TellerProcess sleeper({}, {"sleep", "900"});
    EXPECT_FALSE(sleeper.Type(std::string(1 << 20, '\n'), deadline));
    EXPECT_EQ(Describe(sleeper.Finish(deadline)), "still running at the deadline");
}

// Whether the amounts can be read or not, output that cannot be written is a failure.
TEST(Robustness, UnwritableOutputNeverSucceeds)
{
    if (!MachineHas(Need::FullDevice))
        return;
    const std::uint64_t seed = TestSeed();
    SCOPED_TRACE(Replay(seed));
    std::mt19937_64 rng = ShardCases(seed, 0);

    for (int i = 0; i < CasesPerShard(300) && !HasFailure(); ++i) {
        std::string input = rng() % 2 != 0 ? RandomInput(rng) : "100\n50\n";
        Outcome run = RunTeller(input, StandardOutput::DevFull);
        SCOPED_TRACE("typed " + Escaped(input));
        EXPECT_EQ(Describe(run.ending), Describe({true, 1}));
        EXPECT_NE(std::find(std::begin(kErrors), std::end(kErrors), run.err), std::end(kErrors)) << Escaped(run.err);
    }
}

}  // namespace
