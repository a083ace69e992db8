#include "dialogue.hpp"
#include "teller_process.hpp"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

struct Dialogue {
    const char* name;
    std::string typed;
    std::string shown;
    std::string error;
    int status;
};

void PrintTo(const Dialogue& dialogue, std::ostream* os)
{
    *os << dialogue.name;
}

class DialogueTest : public testing::TestWithParam<Dialogue> {};

TEST_P(DialogueTest, ShowsExactlyTheExpectedBytes)
{
    const Dialogue& dialogue = GetParam();
    Outcome run = RunTeller(dialogue.typed);
    EXPECT_EQ(run.out, dialogue.shown);
    EXPECT_EQ(run.err, dialogue.error);
    EXPECT_EQ(Describe(run.ending), Describe({true, dialogue.status}));
}

const Dialogue kDialogues[] = {
    {"EachAmountOnItsOwnLine", "100\n50.5\n", Deposited("150.50"), "", 0},
    {"BothAmountsOnOneLine", "100 50\n", Deposited("150.00"), "", 0},
    {"CommaBetweenAmounts", "100,50\n", Deposited("150.00"), "", 0},
    {"BlankLinesBeforeEachAmount", "\n\n100\n\n\n50\n", Deposited("150.00"), "", 0},
    {"WindowsLineEnds", "100\r\n50\r\n", Deposited("150.00"), "", 0},
    {"ExponentForm", "1e3\n7\n", Deposited("1007.00"), "", 0},
    {"NegativeDepositLowersTheBalance", "100\n-120\n", Deposited("-20.00"), "", 0},
    {"SumRoundedOnlyWhenShown", "0.1\n0.2\n", Deposited("0.30"), "", 0},
    {"SixteenDigitBalance", "999999999999999\n1\n", Deposited("1000000000000000.00"), "", 0},
    {"InputEndsWithoutLineFeed", "100\n50", Deposited("150.00"), "", 0},
    {"ZeroAndZero", "0\n0\n", Deposited("0.00"), "", 0},
    {"LargestFiniteSum", "1.7976931348623157e308\n0\n",
     Deposited("179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766"
               "878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328"
               "944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881"
               "250404026184124858368.00"),
     "", 0},

    {"NoInputAtAll", "", kStoppedAtBalance, kBalanceUnreadable, 1},
    {"DollarSignBeforeBalance", "$100\n50\n", kStoppedAtBalance, kBalanceUnreadable, 1},
    {"BalanceBeyondADouble", "1e400\n50\n", kStoppedAtBalance, kBalanceUnreadable, 1},
    {"InputEndsAfterBalance", "100\n", kStoppedAtDeposit, kDepositUnreadable, 1},
    {"WordForDeposit", "100\nfifty\n", kStoppedAtDeposit, kDepositUnreadable, 1},
    {"DepositBeyondADouble", "100\n-1e400\n", kStoppedAtDeposit, kDepositUnreadable, 1},
    {"SumBeyondADouble", "1.7e308\n1.7e308\n", kStoppedAtDeposit, kTooLarge, 1},
    {"NegativeSumBeyondADouble", "-1.7e308 -1.7e308\n", kStoppedAtDeposit, kTooLarge, 1},
};

INSTANTIATE_TEST_SUITE_P(Teller, DialogueTest, testing::ValuesIn(kDialogues),
                         [](const auto& info) { return std::string(info.param.name); });

class UnwritableOutputTest : public testing::TestWithParam<StandardOutput> {};

TEST_P(UnwritableOutputTest, IsReportedAsAFailure)
{
    Outcome run = RunTeller("100\n50\n", GetParam());
    EXPECT_EQ(run.err, kOutputFailed);
    EXPECT_EQ(Describe(run.ending), Describe({true, 1}));
}

INSTANTIATE_TEST_SUITE_P(Teller, UnwritableOutputTest, testing::Values(StandardOutput::DevFull, StandardOutput::Closed),
                         [](const auto& info) {
                             return info.param == StandardOutput::DevFull ? "FullDisk" : "ClosedOutput";
                         });

// These keep standard input open, as a terminal does, to see each prompt
// arrive before the answer is typed and the run end on its own.
class TerminalTest : public testing::Test {
protected:
    TellerProcess teller;
    TellerProcess::Clock::time_point deadline = TellerProcess::Clock::now() + 20s;
};

TEST_F(TerminalTest, PromptsBeforeEachAnswer)
{
    ASSERT_TRUE(teller.WaitForOutput(kBalancePrompt, deadline)) << teller.Out();
    EXPECT_EQ(teller.Out(), kBanner + kBalancePrompt);

    ASSERT_TRUE(teller.Type("100\n", deadline));
    ASSERT_TRUE(teller.WaitForOutput(kDepositPrompt, deadline)) << teller.Out();
    EXPECT_EQ(teller.Out(), kBothPrompts);

    ASSERT_TRUE(teller.Type("50.25\n", deadline));
    EXPECT_EQ(Describe(teller.Finish(deadline)), Describe({true, 0}));
    EXPECT_EQ(teller.Out(), Deposited("150.25"));
    EXPECT_EQ(teller.Err(), "");
}

TEST_F(TerminalTest, OneLineWithBothAmountsNeedsNothingMore)
{
    ASSERT_TRUE(teller.WaitForOutput(kBalancePrompt, deadline)) << teller.Out();
    ASSERT_TRUE(teller.Type("100 50\n", deadline));
    EXPECT_EQ(Describe(teller.Finish(deadline)), Describe({true, 0}));
    EXPECT_EQ(teller.Out(), Deposited("150.00"));
}

}  // namespace
