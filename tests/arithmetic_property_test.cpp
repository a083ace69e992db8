// The printed balance must equal the sum that the test itself computes in
// integer cents, for amounts with at most two decimals whose sum lies within
// the range where the manual page says that cents are exact.
#include "dialogue.hpp"
#include "generated_cases.hpp"
#include "teller_process.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Spreads amounts over every order of magnitude, not just the largest.
std::int64_t RandomCents(std::mt19937_64& rng)
{
    std::int64_t scale = 1;
    for (int digits = std::uniform_int_distribution<int>(0, 15)(rng); digits > 0; --digits)
        scale *= 10;
    std::int64_t cents = std::uniform_int_distribution<std::int64_t>(0, std::min(scale, kExactCents))(rng);
    return rng() % 2 != 0 ? -cents : cents;
}

std::string Cents(std::int64_t cents)
{
    std::string sign = cents < 0 ? "-" : "";
    std::int64_t magnitude = cents < 0 ? -cents : cents;
    std::string fraction = std::to_string(magnitude % 100);
    return sign + std::to_string(magnitude / 100) + "." + (fraction.size() < 2 ? "0" : "") + fraction;
}

// The amount as a person might type it: "+50.5", "0050.25", ".75", "-3".
std::string Typed(std::int64_t cents, std::mt19937_64& rng)
{
    auto chance = [&rng] { return rng() % 3 == 0; };
    std::int64_t magnitude = cents < 0 ? -cents : cents;
    std::int64_t dollars = magnitude / 100;
    std::int64_t rest = magnitude % 100;

    std::string text;
    if (cents < 0)
        text = "-";
    else if (cents > 0 && chance())
        text = "+";
    if (chance())
        text += "00";
    if (dollars != 0 || rest == 0 || !chance())
        text += std::to_string(dollars);
    if (rest % 10 == 0 && chance())
        return rest == 0 ? text : text + "." + std::to_string(rest / 10);
    return text + "." + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// 1,000 pairs in all, in four shards (a fifth under an emulator).
class PrintedBalance : public Shard {};

TEST_P(PrintedBalance, IsTheExactSumInCents)
{
    const std::uint64_t seed = TestSeed();
    SCOPED_TRACE(Replay(seed));
    std::mt19937_64 rng = ShardCases(seed, GetParam());
    const char* separators[] = {"\n", " ", ","};

    for (int pair = 0; pair < CasesPerShard(250) && !HasFailure(); ++pair) {
        std::int64_t balance = RandomCents(rng);
        std::int64_t deposit = RandomCents(rng);
        while (balance + deposit > kExactCents || balance + deposit < -kExactCents)
            deposit = RandomCents(rng);
        std::string typed = Typed(balance, rng) + separators[rng() % 3] + Typed(deposit, rng);
        if (rng() % 4 != 0)
            typed += "\n";

        SCOPED_TRACE("typed " + Escaped(typed));
        Outcome run = RunTeller(typed);
        EXPECT_EQ(run.out, Deposited(Cents(balance + deposit)));
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(Describe(run.ending), Describe({true, 0}));
    }
}

INSTANTIATE_TEST_SUITE_P(ArithmeticProperty, PrintedBalance, testing::Range(0, 4));

}  // namespace
