// The manual page and the README quote the error lines; a changed message
// must change them too. The dialogue tests hold these texts to the program.
#include "dialogue.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

class DocumentationTest : public testing::TestWithParam<const char*> {};

TEST_P(DocumentationTest, QuotesEveryErrorLineAsTheProgramWritesIt)
{
    std::ifstream file(std::string(TELLER_SOURCE_DIR "/") + GetParam());
    ASSERT_TRUE(file) << "cannot open " << GetParam();
    std::stringstream text;
    text << file.rdbuf();

    for (const std::string& error : {kBalanceUnreadable, kDepositUnreadable, kTooLarge, kOutputFailed}) {
        std::string line = error.substr(0, error.find_first_of("\r\n"));  // without its line end
        EXPECT_NE(text.str().find(line), std::string::npos) << GetParam() << " does not quote: " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Teller, DocumentationTest, testing::Values("README.md", "man/teller.1"),
                         [](const auto& info) { return info.index == 0 ? "Readme" : "ManualPage"; });

}  // namespace
