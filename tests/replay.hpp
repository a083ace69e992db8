// Seeds for the generated tests, and inputs printed so that a failure can be replayed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>

// A new seed each run finds new cases; TELLER_SEED=N replays run N.
inline std::uint64_t TestSeed()
{
    if (const char* seed = std::getenv("TELLER_SEED"))
        return std::strtoull(seed, nullptr, 10);
    return std::random_device{}();
}

// The command that runs the failing case again with the same cases.
inline std::string Replay(std::uint64_t seed)
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return "replay with TELLER_SEED=" + std::to_string(seed) +
           " teller_tests --gtest_filter=" + test->test_suite_name() + "." + test->name();
}

// The generated tests run their cases in shards, each a ctest case of its own
// with a seed of its own, so that ctest runs them side by side: under an
// emulator, where every start of teller is slow, one long case would hold the
// whole run up.
class Shard : public testing::TestWithParam<int> {};

// The bytes as a C string literal, so that blanks, line ends and control bytes all show.
inline std::string Escaped(std::string_view bytes)
{
    std::string text = "\"";
    for (unsigned char byte : bytes) {
        if (byte == '\n')
            text += "\\n";
        else if (byte == '"' || byte == '\\')
            text += {'\\', static_cast<char>(byte)};
        else if (byte >= 0x20 && byte < 0x7f)
            text += static_cast<char>(byte);
        else {
            char hex[8];
            std::snprintf(hex, sizeof hex, R"(\x%02x"")", byte);
            text += hex;
        }
    }
    return text + "\"";
}
