// The README and the manual page quote the program: its banner, prompts,
// result line and error lines, a whole session, and how it ends at a closed
// pipe; the manual page is read as its source and as `man` shows it. A change
// to what teller writes must change them too, and a version named in a
// command must be the program's.
#include "dialogue.hpp"
#include "generated_cases.hpp"
#include "teller_process.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// The bytes of the file at `path`; none when it cannot be read.
std::string Bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string Contents(const std::string& name)
{
    return Bytes(std::string(TELLER_SOURCE_DIR "/") + name);
}

// Line ends as the documents write them, whatever the platform's.
std::string WithLineFeeds(std::string text)
{
    for (auto at = text.find('\r'); at != std::string::npos; at = text.find('\r', at))
        text.erase(at, 1);
    return text;
}

// The manual page as man-db's `man -l` shows it, each line without its
// indent; empty when this machine has no man-db. man runs without what a tool
// preloads into this process (reprotest's libfaketime), as teller does.
std::string AsManShowsIt(const std::string& page)
{
    std::string command = "command -v man >/dev/null && env -u LD_PRELOAD LC_ALL=C MANWIDTH=80 man -l '" +
                          std::string(TELLER_SOURCE_DIR) + "/" + page + "' 2>&1";
    FILE* man = popen(command.c_str(), "r");
    if (man == nullptr)
        return "";
    std::string shown;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, man)) > 0;)
        shown.append(buffer, got);
    if (pclose(man) != 0)
        return "";
    std::string lines;
    std::istringstream in(shown);
    for (std::string line; std::getline(in, line);)
        lines += line.substr(std::min(line.find_first_not_of(' '), line.size())) + "\n";
    return lines;
}

// Every run of blanks and line ends as one blank, a word hyphenated at a line's
// end made whole again: a quote that the page wraps reads as one line.
std::string Flattened(const std::string& text)
{
    std::string flat;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '-' && at + 1 < text.size() && text[at + 1] == '\n' && at > 0 &&
            std::isalpha(static_cast<unsigned char>(text[at - 1])) != 0) {
            ++at;
            continue;
        }
        bool blank = text[at] == ' ' || text[at] == '\n' || text[at] == '\t';
        if (!blank)
            flat += text[at];
        else if (!flat.empty() && flat.back() != ' ')
            flat += ' ';
    }
    return flat;
}

// The program's texts that a document may quote: the banner's words, the
// prompts, the result line up to its amount and the error lines, each as one
// line without its line ends.
std::vector<std::string> ProgramTexts()
{
    std::vector<std::string> texts;
    std::string all = kBanner + kBalancePrompt + "\n" + kDepositPrompt + "\n" + kNewBalance + "\n";
    for (const std::string& error : kErrors)
        all += error;
    std::istringstream lines(WithLineFeeds(all));
    for (std::string line; std::getline(lines, line);)
        if (line.find_first_not_of('_') != std::string::npos)
            texts.push_back(line);
    return texts;
}

// A text's first two words, which a quote of it starts with.
std::string Opening(const std::string& text)
{
    return text.substr(0, text.find(' ', text.find(' ') + 1));
}

// Each quote in `text` that starts as one of the program's texts does and is
// none of them, with its line in `text`.
std::vector<std::pair<long, std::string>> StaleQuotes(const std::string& text)
{
    std::vector<std::pair<long, std::string>> stale;
    const std::vector<std::string> texts = ProgramTexts();
    for (size_t at = 0; at < text.size();) {
        size_t next = std::string::npos;
        for (const std::string& quoted : texts)
            next = std::min(next, text.find(Opening(quoted), at));
        if (next == std::string::npos)
            break;
        size_t quoteEnd = next + 1;
        for (const std::string& quoted : texts)
            if (text.compare(next, quoted.size(), quoted) == 0)
                quoteEnd = std::max(quoteEnd, next + quoted.size());
        if (quoteEnd == next + 1) {
            auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(next), '\n') + 1;
            stale.emplace_back(line, text.substr(next, std::min(text.find('\n', next) - next, size_t{100})));
        }
        at = quoteEnd;
    }
    return stale;
}

// The whole standard output of a run of teller in which the two amounts are
// typed, each on its own line: as a terminal shows it, the typed lines
// echoed; or as `cat -A` shows it, each line's end a `$`, which no renderer
// folds the way it folds empty lines.
enum class Form { Terminal, LineEndsShown };

// The session, and each prompt of the suite's that the run did not write,
// where the suite and the program have come apart.
struct ShownSession {
    std::string text;
    std::string missing;
};

ShownSession Session(Form form, const std::string& balance, const std::string& deposit)
{
    Outcome run = RunTeller(balance + "\n" + deposit + "\n");
    ShownSession session{WithLineFeeds(run.out), ""};
    std::string& shown = session.text;
    if (form == Form::LineEndsShown) {
        for (auto at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at + 2))
            shown.insert(at, "$");
        return session;
    }
    // Each amount is echoed after its prompt.
    for (const auto& [prompt, typed] :
         {std::pair{WithLineFeeds(kDepositPrompt), deposit}, std::pair{WithLineFeeds(kBalancePrompt), balance}}) {
        if (auto at = shown.find(prompt); at != std::string::npos)
            shown.insert(at + prompt.size(), typed + "\n");
        else
            session.missing += " \"" + prompt + "\"";
    }
    return session;
}

struct Document {
    const char* name;
    const char* file;
    bool asManShowsIt;
    // The session the document shows.
    Form form;
    const char* balance;
    const char* deposit;
};

void PrintTo(const Document& document, std::ostream* os)
{
    *os << document.name;
}

class DocumentationTest : public testing::TestWithParam<Document> {
protected:
    void SetUp() override
    {
        const Document& document = GetParam();
        where = document.file;
        if (!document.asManShowsIt) {
            text = Contents(document.file);
            ASSERT_FALSE(text.empty()) << "cannot read " << document.file;
            return;
        }
        where = std::string("man -l ") + document.file;
        text = AsManShowsIt(document.file);
        if (text.empty() && InTellerCi()) {
            FAIL() << "`" << where << "` shows nothing, and this project's CI installs man-db";
        }
        if (text.empty())
            GTEST_SKIP() << "`" << where << "` shows nothing: this machine has no man-db";
    }

    std::string where;
    std::string text;
};

TEST_P(DocumentationTest, QuotesEveryErrorLineAsTheProgramWritesIt)
{
    const std::string flat = Flattened(text);
    for (const std::string& error : kErrors) {
        std::string line = WithLineFeeds(error);
        line.pop_back();  // its line end
        EXPECT_NE(flat.find(line), std::string::npos) << where << " does not quote: " << line;
    }
}

TEST_P(DocumentationTest, QuotesNothingThatTheProgramDoesNotWrite)
{
    // A page as man shows it is one line here: its lines are not the source's.
    const bool shown = GetParam().asManShowsIt;
    const std::string quoted = shown ? Flattened(text) : text;
    for (const auto& [line, quote] : StaleQuotes(quoted))
        ADD_FAILURE() << where << (shown ? "" : ":" + std::to_string(line))
                      << ": quotes the program as it does not write: " << quote;
    std::smatch rule;
    const std::string banner = WithLineFeeds(kBanner);
    if (std::regex_search(quoted, rule, std::regex("rule of ([0-9]+) underscores"))) {
        EXPECT_EQ(rule[1], std::to_string(banner.find('\n'))) << where << " counts the banner's rule wrong";
    }
}

TEST_P(DocumentationTest, ShowsASessionAsTheProgramWritesIt)
{
    const ShownSession session = Session(GetParam().form, GetParam().balance, GetParam().deposit);
    EXPECT_EQ(session.missing, "") << "teller did not write the prompts that the suite expects (tests/dialogue.hpp)";
    EXPECT_NE(text.find(session.text), std::string::npos) << where << " does not show this session:\n" << session.text;
}

const Document kDocuments[] = {
    {"Readme", "README.md", false, Form::Terminal, "100", "50.25"},
    {"ManualPage", "man/teller.1", false, Form::LineEndsShown, "100", "-120"},
    {"ManualPageAsManShowsIt", "man/teller.1", true, Form::LineEndsShown, "100", "-120"},
};

INSTANTIATE_TEST_SUITE_P(Teller, DocumentationTest, testing::ValuesIn(kDocuments),
                         [](const auto& info) { return std::string(info.param.name); });

// A worked example in a document: a line typed at the balance prompt, the
// balance and the deposit read from it, and the new balance shown. A row of
// the manual page's table (.It Li TYPED Ta BALANCE Ta DEPOSIT Ta Li $SHOWN) or
// of the README's (| `TYPED` | BALANCE | DEPOSIT | `$SHOWN` |).
struct WorkedExample {
    long line;
    std::string typed;
    std::string balance;
    std::string deposit;
    std::string shown;
};

std::vector<WorkedExample> WorkedExamples(const std::string& text)
{
    static const std::regex kManualRow(R"(\.It Li (.+) Ta (\S+) Ta (\S+) Ta Li \$(\S+))");
    static const std::regex kReadmeRow(R"(\| `([^`]+)` \| (\S+) \| (\S+) \| `\$(\S+)` \|)");
    std::vector<WorkedExample> examples;
    std::istringstream lines(text);
    long number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::smatch row;
        if (std::regex_match(line, row, kManualRow) || std::regex_match(line, row, kReadmeRow))
            examples.push_back({number, row[1], row[2], row[3], row[4]});
    }
    return examples;
}

// A worked example's columns are the amounts read from its typed line, as
// GCC's library reads them, which the generated cases hold teller to.
void ExpectColumnsAreTheAmountsRead(const WorkedExample& example, const std::string& where)
{
#ifdef __GLIBCXX__
    std::istringstream typed(example.typed);
    double amounts[2] = {};
    typed >> amounts[0];
    typed.ignore(1);
    typed >> amounts[1];
    EXPECT_EQ(amounts[0], std::strtod(example.balance.c_str(), nullptr))
        << where << "teller reads the balance " << amounts[0] << " from " << example.typed << ", not "
        << example.balance;
    EXPECT_EQ(amounts[1], std::strtod(example.deposit.c_str(), nullptr))
        << where << "teller reads the deposit " << amounts[1] << " from " << example.typed << ", not "
        << example.deposit;
#else
    (void)example;
    (void)where;
#endif
}

// Each worked example is what teller does: the typed line shows the new
// balance, and so do the balance and the deposit that it names, typed each on
// a line of its own.
TEST(Documentation, WorkedExamplesAreWhatTellerDoes)
{
    for (const char* file : {"README.md", "man/teller.1"}) {
        const std::vector<WorkedExample> examples = WorkedExamples(Contents(file));
        EXPECT_FALSE(examples.empty()) << file << " has no worked examples";
        for (const WorkedExample& example : examples) {
            const std::string where = std::string(file) + ":" + std::to_string(example.line) + ": ";
            EXPECT_EQ(RunTeller(example.typed + "\n").out, Deposited(example.shown))
                << where << example.typed << " does not show $" << example.shown;
            EXPECT_EQ(RunTeller(example.balance + "\n" + example.deposit + "\n").out, Deposited(example.shown))
                << where << "a balance of " << example.balance << " and a deposit of " << example.deposit
                << " do not show $" << example.shown;
            ExpectColumnsAreTheAmountsRead(example, where);
        }
    }
}

#ifndef TELLER_CRLF
// Each command of the manual page's literal displays that runs teller, a
// line `$ COMMAND`, writes the lines that follow it there, run by a shell
// with `teller` the program under test. (On Windows its line ends differ.)
TEST(Documentation, ManualPageCommandsWriteWhatItShows)
{
    const std::string page = Contents("man/teller.1");
    std::istringstream lines(page);
    long number = 0;
    long commands = 0;
    bool literal = false;
    std::string command;
    std::string shown;
    long commandLine = 0;
    const auto check = [&] {
        if (command.empty())
            return;
        ++commands;
        const std::string script = "teller() { " + ShellWordsUnderTest() + " \"$@\"; }; " + command;
        Outcome run = RunCommand({"sh", "-c", script});
        EXPECT_EQ(run.out, shown) << "man/teller.1:" << commandLine << ": " << command;
        command.clear();
        shown.clear();
    };
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (line.rfind(".Bd -literal", 0) == 0)
            literal = true;
        else if (line == ".Ed") {
            check();
            literal = false;
        } else if (literal && line.rfind("$ ", 0) == 0 && line.find("teller") != std::string::npos) {
            check();
            command = line.substr(2);
            commandLine = number;
            // The page writes a backslash as \e.
            for (auto at = command.find("\\e"); at != std::string::npos; at = command.find("\\e", at + 1))
                command.replace(at, 2, "\\");
        } else if (literal && !command.empty())
            shown += line + "\n";
    }
    EXPECT_GT(commands, 0) << "man/teller.1 shows no command that runs teller";
}
#endif

// A sentence of a document that says what teller does: a pattern whose
// groups are the words that say it, and what those words must be, from runs of
// teller (given the match, for the inputs that the sentence names).
struct Statement {
    const char* file;
    const char* pattern;
    std::vector<std::string> (*truth)(const std::smatch& said);
};

void PrintTo(const Statement& statement, std::ostream* os)
{
    *os << statement.file << ": " << statement.pattern;
}

const std::string kNumbers[] = {"no", "one", "two", "three", "four", "five", "six"};

// Line feeds in `text` from `at` on, as the number's word.
std::string LineFeedsAt(const std::string& text, std::size_t at)
{
    std::size_t count = 0;
    for (; at + count < text.size() && text[at + count] == '\n'; ++count) {
    }
    return count < std::size(kNumbers) ? kNumbers[count] : std::to_string(count);
}

std::string StatusOf(const std::string& typed, const Start& start = {})
{
    return std::to_string(RunTeller(typed, start).ending.status);
}

// The one status of all of `statuses`, or all of them where they differ.
std::string SameStatus(const std::vector<std::string>& statuses)
{
    std::string all;
    for (const std::string& status : statuses)
        all += (all.empty() ? "" : ", ") + status;
    return std::all_of(statuses.begin(), statuses.end(), [&](const auto& status) { return status == statuses[0]; })
               ? statuses[0]
               : all;
}

Start WithInput(StandardInput input)
{
    Start start;
    start.input = input;
    return start;
}

#ifndef TELLER_CRLF
// The first line of what the next reader gets after teller refused `word` as
// the deposit, reading the same file or pipe.
std::string NextReaderGets(const std::string& word, bool fromAFile)
{
    const std::string typed = "100\n" + word + "\nmore\n";
    std::string input = "/dev/stdin";
    if (fromAFile)
        input = FileHolding(typed);
    const Outcome run = RunCommand(TellerThenCat(">/dev/null 2>&1", input), fromAFile ? "" : typed);
    if (fromAFile)
        std::remove(input.c_str());
    return run.out.substr(0, run.out.find('\n'));
}
#endif

const Statement kStatements[] = {
    {"README.md",
     R"(exits\s+with\s+status\s+(\d+);\s+after\s+it\s+has\s+written\s+the\s+new\s+balance,\s+it\s+exits\s+with\s+status\s+(\d+))",
     [](const std::smatch&) {
         // A refused balance, then a deposit made.
         return std::vector<std::string>{StatusOf("$100\n"), StatusOf("100\n50\n")};
     }},
    {"README.md", R"(and\s+the\s+second\s+is\s+([^,.:;]+))",
     [](const std::smatch&) {
         // Typed on one line, with the terminal left open: the new balance comes without another line.
         TellerProcess teller;
         const auto deadline = TellerProcess::Clock::now() + std::chrono::seconds(10);
         const bool shown = teller.Type("100 50\n", deadline) && teller.WaitForOutput(kNewBalance + "150.00", deadline);
         return std::vector<std::string>{shown ? "taken as the deposit without waiting" : "not taken at once"};
     }},
    {"man/teller.1", R"(exits\s+(\d+)\s+after\s+it\s+has\s+written\s+the\s+new\s+balance,\s+and\s+(\d+)\s+when)",
     [](const std::smatch&) {
         // A deposit made, then a refused balance.
         return std::vector<std::string>{StatusOf("100\n50\n"), StatusOf("$100\n")};
     }},
    {"man/teller.1", R"(followed\s+by\s+(\w+)\s+line\s+feeds)",
     [](const std::smatch&) {
         const std::string out = WithLineFeeds(RunTeller("100\n50\n").out);
         return std::vector<std::string>{LineFeedsAt(out, out.find("150.00") + 6)};
     }},
    {"man/teller.1", R"(After\s+(\w+)\s+line\s+feeds,\s+the\s+prompt)",
     [](const std::smatch&) {
         const std::string out = WithLineFeeds(RunTeller("100\n50\n").out);
         return std::vector<std::string>{LineFeedsAt(out, out.find(kBalancePrompt) + kBalancePrompt.size())};
     }},
    {"man/teller.1", R"(The\s+deposit\s+prompt\s+is\s+(not\s+)?written)",
     [](const std::smatch&) {
         const bool written =
             RunTeller("$100\n50\n").out.find(WithLineFeeds(kDepositPrompt).substr(2)) != std::string::npos;
         return std::vector<std::string>{written ? "" : "not "};
     }},
    {"man/teller.1", R"(minus\s+sign\s+(after|before)\s+the\s+dollar\s+sign)",
     [](const std::smatch&) {
         const bool after = RunTeller("100\n-120\n").out.find("$-20.00") != std::string::npos;
         return std::vector<std::string>{after ? "after" : "before"};
     }},
#ifndef TELLER_CRLF
    {"README.md", R"(shows\s+its\s+exit\s+status\s+as\s+(\d+))",
     [](const std::smatch&) {
         // As a shell shows a program that a signal ended: 128 and the signal's number.
         TellerProcess teller;
         const auto deadline = TellerProcess::Clock::now() + std::chrono::seconds(10);
         if (teller.Type("100\n", deadline) && teller.WaitForOutput(kDepositPrompt, deadline)) {
             teller.CloseOutput();
             teller.Type("50\n", deadline);
         }
         const Ending ending = teller.Finish(deadline);
         return std::vector<std::string>{ending.exited ? "an exit status" : std::to_string(128 + ending.status)};
     }},
    // On Windows a file is read a byte at a time, as PACKAGING.md says.
    {"man/teller.1",
     R"(of\s+\.Li\s+(\w+)\s+it\s+gets\s+\.Li\s+(\w+)\s+from\s+a\s+file\s+and\s+\.Li\s+(\w+)\s+from\s+a\s+pipe)",
     [](const std::smatch& said) {
         return std::vector<std::string>{said[1], NextReaderGets(said[1], true), NextReaderGets(said[1], false)};
     }},
    // Read in blocks, a pipe would give the next reader nothing of what came with the refused text.
    {"NEWS", R"(A\s+pipe\s+is\s+still\s+read\s+(a\s+byte\s+at\s+a\s+time|in\s+blocks))",
     [](const std::smatch& said) {
         const bool bytewise = NextReaderGets("fifty", false) == "ifty";
         if (bytewise == (said.str(1).find("byte") != std::string::npos))
             return std::vector<std::string>{said.str(1)};
         return std::vector<std::string>{bytewise ? "a byte at a time" : "in blocks"};
     }},
#endif
    {"NEWS",
     R"(standard\s+input\s+that\s+cannot\s+be\s+read\s+\(closed,\s+a\s+directory,[^)]*\)\s+has\s+an\s+error\s+line\s+of\s+its\s+own,\s+with\s+exit\s+status\s+(\d+))",
     [](const std::smatch&) {
         return std::vector<std::string>{SameStatus(
             {StatusOf("", WithInput(StandardInput::Closed)), StatusOf("", WithInput(StandardInput::Directory))})};
     }},
    {"NEWS",
     R"(exit\s+status\s+(\d+)\s+for\s+an\s+amount\s+that\s+cannot\s+be\s+read,\s+a\s+balance\s+too\s+large\s+to\s+show,\s+or\s+an\s+output\s+that\s+cannot\s+be\s+written)",
     [](const std::smatch&) {
         return std::vector<std::string>{SameStatus({StatusOf("$100\n"), StatusOf("1.7e308\n1.7e308\n"),
                                                     StatusOf("100\n50\n", Start(StandardOutput::DevFull))})};
     }},
    // NEWS's examples: what a text reads as, and what it is ended by.
    {"NEWS", R"((\S+)\s+is\s+(\S+)\s+ended\s+by\s+(\w))",
     [](const std::smatch& said) {
         // Typed alone, it shows what its value, then the rest after the character that ends it, show.
         const std::string text = said[1];
         const std::string rest = text.substr(std::min(text.find(said.str(3)) + 1, text.size()));
         const bool same = RunTeller(text + "\n").out == RunTeller(said.str(2) + "\n" + rest + "\n").out;
         return std::vector<std::string>{said[1], same ? said.str(2) : "not " + said.str(2), said[3]};
     }},
    {"NEWS", R"((\S+)\s+reads\s+as\s+(\S+))",
     [](const std::smatch& said) {
         const bool same = RunTeller(said.str(1) + "\n5\n").out == RunTeller(said.str(2) + "\n5\n").out;
         return std::vector<std::string>{said[1], same ? said.str(2) : "not " + said.str(2)};
     }},
    {"NEWS", R"((\w+)\s+and\s+(\w+)\s+are\s+no\s+amounts)",
     [](const std::smatch& said) {
         std::vector<std::string> truth;
         for (const std::string& word : {said.str(1), said.str(2)})
             truth.push_back(RunTeller(word + "\n5\n").err == kBalanceUnreadable ? word : word + " (read)");
         return truth;
     }},
};

class StatementTest : public testing::TestWithParam<Statement> {};

TEST_P(StatementTest, IsWhatTellerDoes)
{
    const Statement& statement = GetParam();
    const std::string text = Contents(statement.file);
    std::smatch said;
    ASSERT_TRUE(std::regex_search(text, said, std::regex(statement.pattern)))
        << statement.file << " no longer says what this holds it to: " << statement.pattern;
    const auto line = std::count(text.begin(), text.begin() + said.position(0), '\n') + 1;
    const std::vector<std::string> truth = statement.truth(said);
    for (std::size_t group = 1; group < said.size() && group <= truth.size(); ++group)
        EXPECT_EQ(said.str(group), truth[group - 1])
            << statement.file << ":" << line << ": says \"" << said.str(0) << "\", but teller does otherwise";
}

INSTANTIATE_TEST_SUITE_P(Teller, StatementTest, testing::ValuesIn(kStatements));

// What a document says of each example in a list, typed as the balance.
enum class Taken { Read, Refused, TooLarge };

// A list of examples in a document: the pattern's first group is the list,
// whose items are each `TEXT` in Markdown and each .Li TEXT of the manual page.
struct ListedExamples {
    const char* file;
    const char* pattern;
    Taken taken;
};

void PrintTo(const ListedExamples& list, std::ostream* os)
{
    *os << list.file << ": " << list.pattern;
}

// The manual page's items: one .Li line each, "or" between the last two.
#define TELLER_MANUAL_ITEMS R"(((?:\.Li [^\n]+\n(?:or\n)?)+))"

const ListedExamples kListedExamples[] = {
    {"README.md", R"(An\s+amount\s+is\s+a\s+number\s+such\s+as\s+([^\n]+\n?[^\n]*?)\.\s+It\s+ends)", Taken::Read},
    {"README.md", R"((`[^`]+`)\s+is\s+refused)", Taken::Refused},
    {"man/teller.1", R"(for example\n)" TELLER_MANUAL_ITEMS, Taken::Read},
    {"man/teller.1", TELLER_MANUAL_ITEMS "is refused", Taken::Refused},
    {"man/teller.1", R"(beyond the range of a\n\.Vt double ,\nsuch as\n)" TELLER_MANUAL_ITEMS, Taken::TooLarge},
};

// Each item of the list that starts at `at` in `text`, with its line.
std::vector<std::pair<long, std::string>> Items(const std::string& text, const std::ssub_match& list)
{
    static const std::regex kItem(R"(`([^`]+)`|^\.Li (\S+))", std::regex::multiline);
    std::vector<std::pair<long, std::string>> items;
    for (std::sregex_iterator at(list.first, list.second, kItem), end; at != end; ++at) {
        const auto line = std::count(text.cbegin(), list.first + at->position(), '\n') + 1;
        items.emplace_back(line, (*at)[1].matched ? (*at)[1] : (*at)[2]);
    }
    return items;
}

// An amount, typed as the balance and ended by an x that no amount takes, is
// read as a whole and leaves the deposit after the x.
void ExpectReadWhole(const std::string& item, const Outcome& run, const std::string& where)
{
    char* end = nullptr;
    const double value = std::strtod(item.c_str(), &end);
    EXPECT_EQ(*end, '\0') << where << " is said to be an amount, and is none as a whole";
    EXPECT_EQ(run.out, Deposited(TwoDecimals(value + 5.0)))
        << where << " is said to be an amount, and teller does not read it as one";
    EXPECT_EQ(Describe(run.ending), Describe({true, 0})) << where;
}

// What teller does with `item` typed as the balance is what the list says of it.
void ExpectAsSaid(Taken taken, const std::string& item, const std::string& where)
{
    if (taken == Taken::Read) {
        ExpectReadWhole(item, RunTeller(item + "x5\n"), where);
        return;
    }
    const Outcome run = RunTeller(item + "\n5\n");
    const bool tooLarge = taken == Taken::TooLarge;
    const std::string said = where + (tooLarge ? " is said to be too large" : " is said to be refused");
    EXPECT_EQ(run.err, tooLarge ? kBalanceTooLarge : kBalanceUnreadable) << said;
    EXPECT_EQ(Describe(run.ending), Describe({true, 1})) << said;
}

class ListedExamplesTest : public testing::TestWithParam<ListedExamples> {};

TEST_P(ListedExamplesTest, AreWhatTellerDoes)
{
    const ListedExamples& list = GetParam();
    const std::string text = Contents(list.file);
    int found = 0;
    const std::regex pattern(list.pattern);
    for (std::sregex_iterator at(text.begin(), text.end(), pattern), end; at != end; ++at) {
        for (const auto& [line, item] : Items(text, (*at)[1])) {
            ++found;
            ExpectAsSaid(list.taken, item, std::string(list.file) + ":" + std::to_string(line) + ": " + item);
        }
    }
    EXPECT_GT(found, 0) << list.file << " no longer gives the list that this holds: " << list.pattern;
}

INSTANTIATE_TEST_SUITE_P(Teller, ListedExamplesTest, testing::ValuesIn(kListedExamples));

#ifdef TELLER_BUILD_DIR
// The command that README.md gives in the fenced block under the line that
// ends in `lead`, and its line; an empty command when there is none.
std::pair<std::string, long> ReadmeCommand(const std::string& lead)
{
    std::istringstream lines(Contents("README.md"));
    long number = 0;
    bool under = false;
    bool fenced = false;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (fenced)
            return {line, number};
        if (under && line == "```")
            fenced = true;
        else if (!under || !line.empty())
            under = line.size() >= lead.size() && line.compare(line.size() - lead.size(), lead.size(), lead) == 0;
    }
    return {"", 0};
}

// Every `from` in `text` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Which of teller's installed files are in `prefix`.
std::string FilesIn(const std::string& prefix)
{
    std::string found;
    for (const char* file : {"/bin/teller", "/share/man/man1/teller.1"})
        if (std::ifstream(prefix + file))
            found += (found.empty() ? "" : " ") + std::string(file);
    return found;
}

// The bytes of `program` as the build's own strip leaves it, written to `copy`.
std::string Stripped(const std::string& program, const std::string& copy)
{
    RunCommand({TELLER_STRIP, "-o", copy, program});
    return Bytes(copy);
}

bool IsFolder(const std::string& path)
{
    struct stat status = {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Where a failure of the README's `command` points to.
std::string Where(const std::pair<std::string, long>& command)
{
    return "README.md:" + std::to_string(command.second) + ": " + command.first;
}

// The install put the build's teller, stripped, and the manual page in `prefix`.
void ExpectInstalled(const Outcome& installed, const std::pair<std::string, long>& install, const std::string& prefix)
{
    const std::string where = Where(install);
    EXPECT_EQ(Describe(installed.ending), Describe({true, 0})) << where << ": " << installed.err;
    EXPECT_EQ(FilesIn(prefix), "/bin/teller /share/man/man1/teller.1") << where;
    const std::string copy = prefix.substr(0, prefix.rfind('/')) + "/stripped";
    EXPECT_EQ(Bytes(prefix + "/bin/teller"), Stripped(TELLER_BUILD_DIR "/teller", copy))
        << where << " installed other bytes than the build's teller stripped";
}

// The removal left no file of teller in `prefix`, and the folders as the README says.
void ExpectRemoved(const Outcome& removed, const std::pair<std::string, long>& removal, const std::string& prefix)
{
    const std::string where = Where(removal);
    EXPECT_EQ(Describe(removed.ending), Describe({true, 0})) << where << ": " << removed.err;
    EXPECT_EQ(FilesIn(prefix), "") << where << " left them";
    const std::string readme = Contents("README.md");
    std::smatch said;
    ASSERT_TRUE(std::regex_search(readme, said,
                                  std::regex(R"(It\s+(leaves|removes)\s+the\s+folders\s+that\s+the\s+install\s+made)")))
        << "README.md no longer says what the removal does to the folders";
    const auto line = std::count(readme.cbegin(), said[0].first, '\n') + 1;
    EXPECT_EQ(said.str(1), IsFolder(prefix + "/share/man/man1") ? "leaves" : "removes")
        << "README.md:" << line << ": says \"" << said.str(0) << "\", but " << removal.first << " does otherwise";
}

// The README's install and removal commands, run on the build that this suite
// was built with, with a prefix of blanks and an apostrophe in place of ~/.local: the
// program, stripped, and the manual page go there, and then no file of them is
// left, but the folders are, as the README says.
TEST(Documentation, ReadmeInstallsAndRemovesTeller)
{
    const auto install = ReadmeCommand("## Installing");
    const auto removal = ReadmeCommand("them, in the same folder:");
    ASSERT_NE(install.first.find("~/.local"), std::string::npos) << Where(install);
    std::string folder = testing::TempDir() + "teller-install-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr && !MachineHas(Need::TemporaryFile))
        return;
    const std::string prefix = folder + "/it's here";
    const auto quoted = "'" + Replaced(prefix, "'", R"('\'')") + "'";
    const auto run = [](const std::string& command) {
        return RunCommand({"sh", "-c", Replaced(command, "build/release", "\"$0\""), TELLER_BUILD_DIR});
    };
    ExpectInstalled(run(Replaced(install.first, "~/.local", quoted)), install, prefix);
    ExpectRemoved(run(removal.first), removal, prefix);
    RunCommand({"rm", "-rf", folder});
}
#endif

// The manual page says how far cents are exact, and the property test draws its amounts that far.
TEST(Documentation, ManualPageSaysHowFarCentsAreExactAsTheSuiteTestsIt)
{
    std::smatch figure;
    const std::string page = Contents("man/teller.1");
    ASSERT_TRUE(
        std::regex_search(page, figure, std::regex(R"(exact cent up to about [a-z ]+ dollars\n\.Pq Li 1e([0-9]+))")))
        << "man/teller.1 does not say up to what amount cents are exact, as .Pq Li 1eN";
    std::int64_t cents = 100;
    for (int digits = std::stoi(figure[1]); digits > 0; --digits)
        cents *= 10;
    EXPECT_EQ(cents, kExactCents) << "man/teller.1 says 1e" << figure[1] << " dollars";
}

// The manual page's section NAME, from its heading to the next one.
std::string ManualSection(const std::string& page, const std::string& name)
{
    auto start = page.find(".Sh " + name + "\n");
    if (start == std::string::npos)
        return "";
    return page.substr(start, page.find("\n.Sh ", start + 1) - start);
}

// Where the reader of a pipe has gone, teller ends by SIGPIPE unless it is ignored (the dialogue tests show both).
TEST(Documentation, ManualPageSaysHowAClosedPipeEndsTheRun)
{
    std::string page = Contents("man/teller.1");
    std::string exitStatus = ManualSection(page, "EXIT STATUS");
    EXPECT_NE(exitStatus.find("SIGPIPE"), std::string::npos) << "EXIT STATUS does not name SIGPIPE:\n" << exitStatus;
    EXPECT_NE(exitStatus.find("ignored: then it exits 1"), std::string::npos) << exitStatus;
    std::string diagnostics = ManualSection(page, "DIAGNOSTICS");
    auto outputFailed = diagnostics.find("Error: the output could not be written.");
    EXPECT_NE(diagnostics.find("SIGPIPE", outputFailed), std::string::npos)
        << "DIAGNOSTICS does not say when a closed pipe gives \"the output could not be written\":\n"
        << diagnostics;
}

// The files that the README, PACKAGING.md and CONTRIBUTING.md tell a reader to install,
// unpack or check are named with the version that the build gives them, the
// one in CMakeLists.txt.
TEST(Documentation, NamesFilesWithTheProgramsVersion)
{
    std::smatch project;
    std::string build = Contents("CMakeLists.txt");
    ASSERT_TRUE(std::regex_search(build, project, std::regex(R"(project\(teller VERSION ([0-9.]+))")));
    const std::string version = project[1];
    const std::regex named(R"(teller[-_]v?([0-9]+(\.[0-9]+)+))");
    for (const char* file : {"README.md", "PACKAGING.md", "CONTRIBUTING.md"}) {
        std::string text = Contents(file);
        ASSERT_FALSE(text.empty()) << "cannot read " << file;
        for (std::sregex_iterator at(text.begin(), text.end(), named), end; at != end; ++at) {
            auto line = std::count(text.begin(), text.begin() + at->position(), '\n') + 1;
            EXPECT_EQ((*at)[1], version) << file << ":" << line << " names " << at->str() << ", not version "
                                         << version;
        }
    }
}

}  // namespace
