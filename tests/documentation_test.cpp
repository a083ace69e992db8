// The README and the manual page quote the program: its error lines, a whole
// session as a terminal shows it, and how it ends at a closed pipe. A change
// to what teller writes must change them too.
#include "dialogue.hpp"
#include "teller_process.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string Contents(const std::string& name)
{
    std::ifstream file(std::string(TELLER_SOURCE_DIR "/") + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Line ends as the documents write them, whatever the platform's.
std::string WithLineFeeds(std::string text)
{
    for (auto at = text.find('\r'); at != std::string::npos; at = text.find('\r', at))
        text.erase(at, 1);
    return text;
}

// What a terminal shows of a run of teller in which the two amounts are typed,
// each on its own line: the program's output with the typed lines echoed.
std::string Session(const std::string& balance, const std::string& deposit)
{
    Outcome run = RunTeller(balance + "\n" + deposit + "\n");
    std::string shown = WithLineFeeds(run.out);
    std::string balancePrompt = WithLineFeeds(kBalancePrompt);
    std::string depositPrompt = WithLineFeeds(kDepositPrompt);
    auto afterDepositPrompt = shown.find(depositPrompt) + depositPrompt.size();
    shown.insert(afterDepositPrompt, deposit + "\n");
    shown.insert(shown.find(balancePrompt) + balancePrompt.size(), balance + "\n");
    return shown;
}

struct Document {
    const char* name;
    const char* file;
    // The session the document shows.
    const char* balance;
    const char* deposit;
};

void PrintTo(const Document& document, std::ostream* os)
{
    *os << document.file;
}

class DocumentationTest : public testing::TestWithParam<Document> {
protected:
    std::string text = Contents(GetParam().file);
};

TEST_P(DocumentationTest, QuotesEveryErrorLineAsTheProgramWritesIt)
{
    ASSERT_FALSE(text.empty()) << "cannot read " << GetParam().file;
    for (const std::string& error : kErrors) {
        std::string line = WithLineFeeds(error);
        line.pop_back();  // its line end
        EXPECT_NE(text.find(line), std::string::npos) << GetParam().file << " does not quote: " << line;
    }
}

TEST_P(DocumentationTest, ShowsASessionAsTheProgramWritesIt)
{
    std::string session = Session(GetParam().balance, GetParam().deposit);
    EXPECT_NE(text.find(session), std::string::npos) << GetParam().file << " does not show this session:\n" << session;
}

const Document kDocuments[] = {
    {"Readme", "README.md", "100", "50.25"},
    {"ManualPage", "man/teller.1", "100", "-120"},
};

INSTANTIATE_TEST_SUITE_P(Teller, DocumentationTest, testing::ValuesIn(kDocuments),
                         [](const auto& info) { return std::string(info.param.name); });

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

}  // namespace
