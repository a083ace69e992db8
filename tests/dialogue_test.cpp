// The dialogue as the user meets it: bytes typed, the exact bytes shown on
// each output and the exit status, from a pipe, a file and a terminal; what
// the next reader of the same input gets; and what an output or an input that
// fails makes of a run.
#include "dialogue.hpp"
#include "teller_process.hpp"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Said once at the start, so that a TELLER_UNDER_TEST left set shows.
class SaysWhatItTests : public testing::Environment {
public:
    void SetUp() override
    {
        const char* chosen = std::getenv("TELLER_UNDER_TEST");
        std::cout << "teller_tests: testing " << ProgramUnderTest()
                  << (chosen != nullptr && *chosen != '\0' ? ", named in TELLER_UNDER_TEST" : "") << '\n';
    }
};
[[maybe_unused]] testing::Environment* const kSaysWhatItTests = testing::AddGlobalTestEnvironment(new SaysWhatItTests);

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

// As `teller >log 2>&1` keeps them: an error line comes after the line that it closes.
TEST_P(DialogueTest, ShowsBothStreamsInOrderOnOneDescriptor)
{
    const Dialogue& dialogue = GetParam();
    Outcome run = RunTeller(dialogue.typed, StandardOutput::Joined);
    EXPECT_EQ(run.out, dialogue.shown + dialogue.error);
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
    {"AmountsKeepTheirFractionsOfACent", "0.004\n0.004\n", Deposited("0.01"), "", 0},
    {"ExactlyHalfACent", "0.125\n0\n", Deposited(TwoDecimals(0.125 + 0.0)), "", 0},
    {"JustBelowHalfACent", "2.675\n0\n", Deposited(TwoDecimals(2.675 + 0.0)), "", 0},
    {"NegativeHalfACent", "-0.005\n0\n", Deposited(TwoDecimals(-0.005 + 0.0)), "", 0},
    {"NegativeZeroSum", "-0\n-0\n", Deposited("-0.00"), "", 0},
    {"TooSmallForADoubleReadsAsZero", "1e-400\n5\n", Deposited("5.00"), "", 0},
    {"SubnormalAmount", "1e-310\n5\n", Deposited("5.00"), "", 0},
    {"HexadecimalIsZeroThenTheRest", "0x10\n5\n", Deposited("10.00"), "", 0},
    {"HexadecimalExponentIsZeroThenTheRest", "0x1e3\n5\n", Deposited("1000.00"), "", 0},
    {"LetterAfterDepositIsDropped", "100\n50f\n", Deposited("150.00"), "", 0},
    {"LetterAfterBalanceIsDropped", "100x\n50\n", Deposited("150.00"), "", 0},
    {"BinaryExponentLetterAfterBalanceIsDropped", "100p\n50\n", Deposited("150.00"), "", 0},
    {"PlusAfterBalanceIsDiscarded", "1e+5+5\n", Deposited("100005.00"), "", 0},
    {"SecondPointEndsTheBalance", "1.2.3\n", Deposited("4.20"), "", 0},
    {"PointAfterTheExponentEndsTheBalance", "1e2.5\n", Deposited("105.00"), "", 0},
    {"SixteenDigitBalance", "999999999999999\n1\n", Deposited("1000000000000000.00"), "", 0},
    {"InputEndsWithoutLineFeed", "100\n50", Deposited("150.00"), "", 0},
    {"ZeroAndZero", "0\n0\n", Deposited("0.00"), "", 0},
    {"HugeAmountsOfOppositeSigns", "1.7e308\n-1.7e308\n", Deposited("0.00"), "", 0},
    {"LargestFiniteSum", "1.7976931348623157e308\n0\n",
     Deposited("179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766"
               "878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328"
               "944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881"
               "250404026184124858368.00"),
     "", 0},

    {"NoInputAtAll", "", kStoppedAtBalance, kBalanceUnreadable, 1},
    {"DollarSignBeforeBalance", "$100\n50\n", kStoppedAtBalance, kBalanceUnreadable, 1},
    {"NotANumber", "nan\n5\n", kStoppedAtBalance, kBalanceUnreadable, 1},
    {"Infinity", "inf\n5\n", kStoppedAtBalance, kBalanceUnreadable, 1},
    {"NegativeInfinity", "-inf\n5\n", kStoppedAtBalance, kBalanceUnreadable, 1},
    {"InfinitySpelledOut", "infinity\n5\n", kStoppedAtBalance, kBalanceUnreadable, 1},
    {"ExponentWithoutDigits", "1e\n5\n", kStoppedAtBalance, kBalanceUnreadable, 1},
    {"ExponentWithOnlyASign", "1e+\n5\n", kStoppedAtBalance, kBalanceUnreadable, 1},
    {"PointAndExponentWithoutDigits", ".e1\n5\n", kStoppedAtBalance, kBalanceUnreadable, 1},
    {"TwoSigns", "+-1\n5\n", kStoppedAtBalance, kBalanceUnreadable, 1},
    // Beyond a double's digits, and still no number: what was read is no value.
    {"ManyDigitsAndExponentWithoutDigits", "1" + std::string(400, '0') + "e\n5\n", kStoppedAtBalance,
     kBalanceUnreadable, 1},
    {"DepositExponentWithoutDigits", "100\n5e\n", kStoppedAtDeposit, kDepositUnreadable, 1},
    {"BalanceBeyondADouble", "1e400\n50\n", kStoppedAtBalance, kBalanceTooLarge, 1},
    {"NegativeBalanceBeyondADouble", "-1e400\n50\n", kStoppedAtBalance, kBalanceTooLarge, 1},
    {"InputEndsAfterBalance", "100\n", kStoppedAtDeposit, kDepositUnreadable, 1},
    {"WordForDeposit", "100\nfifty\n", kStoppedAtDeposit, kDepositUnreadable, 1},
    {"DepositBeyondADouble", "100\n-1e400\n", kStoppedAtDeposit, kDepositTooLarge, 1},
    {"SumBeyondADouble", "1.7e308\n1.7e308\n", kStoppedAtDeposit, kSumTooLarge, 1},
    {"NegativeSumBeyondADouble", "-1.7e308 -1.7e308\n", kStoppedAtDeposit, kSumTooLarge, 1},
};

INSTANTIATE_TEST_SUITE_P(Teller, DialogueTest, testing::ValuesIn(kDialogues),
                         [](const auto& info) { return std::string(info.param.name); });

class UnwritableOutputTest : public testing::TestWithParam<StandardOutput> {};

TEST_P(UnwritableOutputTest, IsReportedAsAFailure)
{
    if (GetParam() == StandardOutput::DevFull && !MachineHas(Need::FullDevice))
        return;
    Outcome run = RunTeller("100\n50\n", GetParam());
    EXPECT_EQ(run.err, kOutputFailed);
    EXPECT_EQ(Describe(run.ending), Describe({true, 1}));
}

INSTANTIATE_TEST_SUITE_P(Teller, UnwritableOutputTest, testing::Values(StandardOutput::DevFull, StandardOutput::Closed),
                         [](const auto& info) {
                             return info.param == StandardOutput::DevFull ? "FullDisk" : "ClosedOutput";
                         });

// Standard input that cannot be read is no amount that the user typed wrong.
class UnreadableInputTest : public testing::TestWithParam<StandardInput> {};

TEST_P(UnreadableInputTest, IsReportedAsAFailure)
{
    Start start;
    start.input = GetParam();
    Outcome run = RunTeller("", start);
    EXPECT_EQ(run.out, kStoppedAtBalance);
    EXPECT_EQ(run.err, kInputFailed);
    EXPECT_EQ(Describe(run.ending), Describe({true, 1}));
}

INSTANTIATE_TEST_SUITE_P(Teller, UnreadableInputTest, testing::Values(StandardInput::Closed, StandardInput::Directory),
                         [](const auto& info) {
                             return info.param == StandardInput::Closed ? "ClosedInput" : "DirectoryAsInput";
                         });

#ifndef TELLER_CRLF
// A read that fails after some digits have arrived: what came is no amount.
// (Wine gives a Windows program no such failure of a terminal.)
struct CutShort {
    const char* name;
    std::string typed;
    std::string shown;
};

void PrintTo(const CutShort& cut, std::ostream* os)
{
    *os << cut.name;
}

class ReadErrorAfterDigitsTest : public testing::TestWithParam<CutShort> {};

// Types `bytes` once teller waits for the balance, when it has read nothing
// yet, and waits until it has read them all and waits for more.
bool TypedAndRead(TellerProcess& teller, const std::string& bytes, TellerProcess::Clock::time_point deadline)
{
    if (!teller.WaitForOutput(kBalancePrompt, deadline))
        return false;
    const std::uint64_t readBefore = teller.BytesRead();
    return teller.Type(bytes, deadline) && teller.WaitUntilRead(readBefore + bytes.size(), deadline);
}

TEST_P(ReadErrorAfterDigitsTest, IsReportedAsAFailure)
{
    if (!MachineHas(Need::Terminal))
        return;
    auto deadline = TellerProcess::Clock::now() + 20s;
    Start start;
    start.input = StandardInput::RawTerminal;
    TellerProcess teller(start);
    ASSERT_TRUE(TypedAndRead(teller, GetParam().typed, deadline)) << teller.Out();
    teller.CloseInput();
    EXPECT_EQ(Describe(teller.Finish(deadline)), Describe({true, 1}));
    EXPECT_EQ(teller.Out(), GetParam().shown);
    EXPECT_EQ(teller.Err(), kInputFailed);
}

const CutShort kCutShort[] = {
    {"InTheBalance", "12", kStoppedAtBalance},
    {"InTheDeposit", "100\n12", kStoppedAtDeposit},
};

INSTANTIATE_TEST_SUITE_P(Teller, ReadErrorAfterDigitsTest, testing::ValuesIn(kCutShort),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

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

#ifndef TELLER_CRLF
// Typed at a shell's prompt, the rest of a line goes with teller: the shell
// reads what is typed after it, and never runs what was left of that line,
// up to the longest line that a terminal takes, 4,095 bytes and its line feed.
struct TypedLines {
    const char* name;
    std::vector<std::pair<std::string, std::string>> lines;  // typed, and what shows before the next is typed
};

void PrintTo(const TypedLines& typed, std::ostream* os)
{
    *os << typed.name;
}

class AtAShell : public testing::TestWithParam<TypedLines> {};

TEST_P(AtAShell, RunsNothingOfWhatTellerLeftOfALine)
{
    if (!MachineHas(Need::Terminal))
        return;
    auto deadline = TellerProcess::Clock::now() + 20s;
    Start start;
    start.input = StandardInput::Terminal;
    TellerProcess shell(start, {"sh", "-i"});
    // The echo shows the rest of a line as typed; only a shell that ran it would show its sum.
    std::vector<std::pair<std::string, std::string>> lines = {{ShellWordsUnderTest() + "\n", kBalancePrompt}};
    lines.insert(lines.end(), GetParam().lines.begin(), GetParam().lines.end());
    lines.emplace_back("echo NEXT$((6*7))\n", "NEXT42");
    for (const auto& [typed, shown] : lines)
        ASSERT_TRUE(shell.Type(typed, deadline) && shell.WaitForOutput(shown, deadline)) << shell.Out();
    ASSERT_TRUE(shell.Type("exit\n", deadline));
    EXPECT_EQ(Describe(shell.Finish(deadline)), Describe({true, 0}));
    EXPECT_EQ(shell.Out().find("LEFT42"), std::string::npos) << shell.Out();
}

// One line of `length` bytes before its line feed: both amounts, blanks, and a command.
std::string LineOf(std::size_t length)
{
    const std::string amounts = "100 50";
    const std::string command = " echo LEFT$((6*7))";
    return amounts + std::string(length - amounts.size() - command.size(), ' ') + command + "\n";
}

const TypedLines kTypedLines[] = {
    {"RestOfTheDepositsLine", {{"100\n", kDepositPrompt}, {"50 echo LEFT$((6*7))\n", kNewBalance + "150.00"}}},
    {"LineLongerThanAKiB", {{LineOf(1118), kNewBalance + "150.00"}}},
    {"LongestLine", {{LineOf(4095), kNewBalance + "150.00"}}},
};

INSTANTIATE_TEST_SUITE_P(Teller, AtAShell, testing::ValuesIn(kTypedLines),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

// The reader of standard output goes away while teller waits for the deposit:
// the result line is the first write that fails, long after the banner.
struct ReaderGone {
    const char* name;
    bool pipeSignalIgnored;
    Ending ending;
    std::string error;
};

void PrintTo(const ReaderGone& reader, std::ostream* os)
{
    *os << reader.name;
}

class ReaderGoneTest : public testing::TestWithParam<ReaderGone> {};

TEST_P(ReaderGoneTest, EndsTheRunAsAFailure)
{
    auto deadline = TellerProcess::Clock::now() + 20s;
    TellerProcess teller({StandardOutput::Pipe, GetParam().pipeSignalIgnored});
    ASSERT_TRUE(teller.Type("100\n", deadline));
    ASSERT_TRUE(teller.WaitForOutput(kDepositPrompt, deadline)) << teller.Out();
    teller.CloseOutput();
    ASSERT_TRUE(teller.Type("50\n", deadline));
    EXPECT_EQ(Describe(teller.Finish(deadline)), Describe(GetParam().ending));
    EXPECT_EQ(teller.Err(), GetParam().error);
}

#ifdef TELLER_CRLF
// Windows has no SIGPIPE: the write fails, whatever the signal's disposition.
const Ending kEndedByTheClosedPipe = {true, 1};
const std::string kErrorAtTheClosedPipe = kOutputFailed;
#else
const Ending kEndedByTheClosedPipe = {false, SIGPIPE};
const std::string kErrorAtTheClosedPipe;
#endif

const ReaderGone kReadersGone[] = {
    {"PipeSignalIgnored", true, {true, 1}, kOutputFailed},
    {"PipeSignalAtItsDefault", false, kEndedByTheClosedPipe, kErrorAtTheClosedPipe},
};

INSTANTIATE_TEST_SUITE_P(Teller, ReaderGoneTest, testing::ValuesIn(kReadersGone),
                         [](const auto& info) { return std::string(info.param.name); });

// An amount that arrives in two pieces, the first filling a pipe's page or
// the whole pipe, with a pause between: the read goes on where it stopped.
struct SplitAmount {
    const char* name;
    std::string first;
    std::string rest;
    std::string shown;
};

void PrintTo(const SplitAmount& split, std::ostream* os)
{
    *os << split.name;
}

class SplitAmountTest : public testing::TestWithParam<SplitAmount> {};

TEST_P(SplitAmountTest, IsReadWhole)
{
    const SplitAmount& split = GetParam();
    auto deadline = TellerProcess::Clock::now() + 20s;
    TellerProcess teller;
    ASSERT_TRUE(teller.Type(split.first, deadline));
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(teller.Type(split.rest, deadline));
    teller.CloseInput();
    EXPECT_EQ(Describe(teller.Finish(deadline)), Describe({true, 0}));
    EXPECT_EQ(teller.Out(), split.shown);
    EXPECT_EQ(teller.Err(), "");
}

const SplitAmount kSplitAmounts[] = {
    {"BalanceAtFourKiB", std::string(4094, '\n') + "10", "0\n50\n", Deposited("150.00")},
    {"DepositAtSixtyFourKiB", "100\n" + std::string(65529, '\n') + "50.", "25\n", Deposited("150.25")},
};

INSTANTIATE_TEST_SUITE_P(Teller, SplitAmountTest, testing::ValuesIn(kSplitAmounts),
                         [](const auto& info) { return std::string(info.param.name); });

// What teller does not read is left to the next program that reads the same
// input: the rest of the deposit's line and every line after it, from a file
// that the two share and from a pipe.
struct NextReader {
    const char* name;
    bool fromAFile;
    std::string typed;
    std::string left;
};

void PrintTo(const NextReader& reader, std::ostream* os)
{
    *os << reader.name;
}

class NextReaderTest : public testing::TestWithParam<NextReader> {};

TEST_P(NextReaderTest, GetsWhatTellerLeaves)
{
    const NextReader& reader = GetParam();
    if (reader.fromAFile && !MachineHas(Need::TemporaryFile))
        return;
    // As `(teller >/dev/null 2>&1; cat) <INPUT` runs it: a file of this run's own, or the shell's own pipe.
    const std::string input = reader.fromAFile ? FileHolding(reader.typed) : "/dev/stdin";
    auto deadline = TellerProcess::Clock::now() + 20s;
    TellerProcess shell({}, TellerThenCat(">/dev/null 2>&1", input));
    if (!reader.fromAFile) {
        ASSERT_TRUE(shell.Type(reader.typed, deadline));
    }
    shell.CloseInput();
    EXPECT_EQ(Describe(shell.Finish(deadline)), Describe({true, 0}));
    EXPECT_EQ(shell.Out(), reader.left);
    EXPECT_EQ(shell.Err(), "");
    if (reader.fromAFile)
        std::remove(input.c_str());
}

#ifndef TELLER_CRLF
// A pipe of one page that takes `room` more bytes and is then full, for a
// writer that inherits its descriptor.
class PipeWithRoomFor {
public:
    explicit PipeWithRoomFor(std::size_t room)
    {
        if (pipe(fds_) != 0 || fcntl(fds_[0], F_SETFD, FD_CLOEXEC) != 0 || fcntl(fds_[1], F_SETPIPE_SZ, kPage) != kPage)
            throw std::runtime_error(std::string("a pipe of one page: ") + std::strerror(errno));
        const std::string filler(kPage - room, '.');
        if (write(fds_[1], filler.data(), filler.size()) != static_cast<ssize_t>(filler.size()))
            throw std::runtime_error(std::string("filling a pipe: ") + std::strerror(errno));
    }
    ~PipeWithRoomFor()
    {
        CloseWriter();
        CloseReader();
    }
    PipeWithRoomFor(const PipeWithRoomFor&) = delete;
    PipeWithRoomFor& operator=(const PipeWithRoomFor&) = delete;

    [[nodiscard]] int Writer() const { return fds_[1]; }
    void CloseWriter() { Close(fds_[1]); }
    void CloseReader() { Close(fds_[0]); }
    [[nodiscard]] bool WaitUntilFull(TellerProcess::Clock::time_point deadline) const
    {
        for (int queued = 0; ioctl(fds_[0], FIONREAD, &queued) == 0; std::this_thread::sleep_for(1ms))
            if (queued == kPage || TellerProcess::Clock::now() >= deadline)
                return queued == kPage;
        return false;
    }

private:
    static constexpr int kPage = 4096;
    static void Close(int& fd)
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    int fds_[2] = {-1, -1};
};

// Killed by SIGPIPE in its last write, teller has put back what it did not
// read: its standard output takes the prompts and is then full, and its
// reader goes away while teller waits to write the rest.
TEST_P(NextReaderTest, GetsWhatTellerLeavesWhenItsLastWriteKillsIt)
{
    const NextReader& reader = GetParam();
    if (reader.fromAFile && !MachineHas(Need::TemporaryFile))
        return;
    PipeWithRoomFor output(kBothPrompts.size());
    const std::string input = reader.fromAFile ? FileHolding(reader.typed) : "/dev/stdin";
    auto deadline = TellerProcess::Clock::now() + 20s;
    TellerProcess shell({}, TellerThenCat(">&" + std::to_string(output.Writer()) + " 2>/dev/null; echo $? >&2", input));
    output.CloseWriter();
    EXPECT_TRUE(reader.fromAFile || shell.Type(reader.typed, deadline));
    shell.CloseInput();
    EXPECT_TRUE(output.WaitUntilFull(deadline)) << "teller did not write both prompts";
    output.CloseReader();
    EXPECT_EQ(Describe(shell.Finish(deadline)), Describe({true, 0}));
    EXPECT_EQ(shell.Out(), reader.left);
    EXPECT_EQ(shell.Err(), std::to_string(128 + SIGPIPE) + "\n") << "teller was not ended by SIGPIPE";
    if (reader.fromAFile)
        std::remove(input.c_str());
}
#endif

// A refused amount leaves the character that stopped it unread where the
// input can give it back: a file, but on Windows, whose file is read a byte at
// a time as a pipe is, not.
#ifdef TELLER_CRLF
const std::string kLeftByARefusalInAFile = "ifty\nmore\n";
#else
const std::string kLeftByARefusalInAFile = "fifty\nmore\n";
#endif

const NextReader kNextReaders[] = {
    {"RestOfTheLineFromAFile", true, "100\n50 rest\nmore\n", "rest\nmore\n"},
    {"NextLinesFromAFile", true, "100\n50\nrest\n", "rest\n"},
    {"AfterARefusalFromAFile", true, "100\nfifty\nmore\n", kLeftByARefusalInAFile},
    {"RestOfTheLineFromAPipe", false, "100\n50 rest\nmore\n", "rest\nmore\n"},
    {"NextLinesFromAPipe", false, "100\n50\nrest\n", "rest\n"},
    {"AfterARefusalFromAPipe", false, "100\nfifty\nmore\n", "ifty\nmore\n"},
    // Without a digit before it, an e is no exponent: it ends the refused text.
    {"AfterAPointAndAnExponentFromAPipe", false, "100\n.e1\nmore\n", "1\nmore\n"},
};

INSTANTIATE_TEST_SUITE_P(Teller, NextReaderTest, testing::ValuesIn(kNextReaders),
                         [](const auto& info) { return std::string(info.param.name); });

// A user whose locale writes 1.000.000,5, or names a locale that the machine
// lacks (as containers often do), still types and sees the dialogue of the
// classic locale, byte for byte.
struct UserLocale {
    const char* name;
    const char* variable;
    const char* locale;
    bool machineHasIt;
};

void PrintTo(const UserLocale& locale, std::ostream* os)
{
    *os << locale.name;
}

class UserLocaleTest : public testing::TestWithParam<UserLocale> {};

TEST_P(UserLocaleTest, ChangesNothing)
{
    const UserLocale& user = GetParam();
    bool found = false;
    if (locale_t locale = newlocale(LC_ALL_MASK, user.locale, nullptr)) {
        freelocale(locale);
        found = true;
    }
    // This project's CI makes the locale: there, a missing one is a fault of the machine.
    if (!found && user.machineHasIt && InTellerCi())
        FAIL() << "this machine lacks the locale " << user.locale << ", which CI must make";
    if (!found && user.machineHasIt)
        GTEST_SKIP() << "this machine lacks the locale " << user.locale
                     << " (as root, with the package locales, localedef -i "
                     << std::string(user.locale).substr(0, std::string(user.locale).find('.')) << " -f UTF-8 "
                     << user.locale << " makes it)";
    if (found && !user.machineHasIt)
        GTEST_SKIP() << "this machine has the locale " << user.locale << ", so it cannot show a missing one";

    const std::string typed = "1000000.5\n0.125\n";
    Outcome classic = RunTeller(typed, {StandardOutput::Pipe, false, {"LC_ALL=C"}});
    ASSERT_EQ(Describe(classic.ending), Describe({true, 0})) << classic.err;
    Outcome local = RunTeller(typed, {StandardOutput::Pipe, false, {std::string(user.variable) + "=" + user.locale}});
    EXPECT_EQ(local.out, classic.out);
    EXPECT_EQ(local.err, classic.err);
    EXPECT_EQ(Describe(local.ending), Describe(classic.ending));
}

const UserLocale kUserLocales[] = {
    {"LANG", "LANG", TELLER_COMMA_LOCALE, true},
    {"LC_ALL", "LC_ALL", TELLER_COMMA_LOCALE, true},
    {"MissingLocaleInLANG", "LANG", "xx_XX.UTF-8", false},
    {"MissingLocaleInLC_ALL", "LC_ALL", "xx_XX.UTF-8", false},
};

INSTANTIATE_TEST_SUITE_P(Teller, UserLocaleTest, testing::ValuesIn(kUserLocales),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
