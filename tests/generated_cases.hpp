// Seeds for the generated tests, and inputs printed so that a failure can be replayed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

// How far from zero amounts and their sums are shown to the exact cent: 10^13
// dollars, as the manual page says.
inline constexpr std::int64_t kExactCents = 1'000'000'000'000'000;

// A new seed each run finds new cases; TELLER_SEED=N replays run N.
inline std::uint64_t TestSeed()
{
    if (const char* seed = std::getenv("TELLER_SEED"))
        return std::strtoull(seed, nullptr, 10);
    return std::random_device{}();
}

// The cases of one shard of run `seed`: each shard draws cases of its own.
inline std::mt19937_64 ShardCases(std::uint64_t seed, int shard)
{
    std::seed_seq mixed{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                        static_cast<std::uint32_t>(shard)};
    return std::mt19937_64(mixed);
}

// The command that runs the failing case again with the same cases: this
// very program, wherever the build put it.
inline std::string Replay(std::uint64_t seed)
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::error_code unknown;
    std::string program = std::filesystem::read_symlink("/proc/self/exe", unknown).string();
    if (unknown)
        program = "./teller_tests";
    return "replay with TELLER_SEED=" + std::to_string(seed) + " " + program +
           " --gtest_filter=" + test->test_suite_name() + "." + test->name();
}

// How many cases a shard draws, `native` where teller runs natively: under an
// emulator every start of teller is slow, so a generated test draws a fifth as
// many there, while every table runs whole.
inline int CasesPerShard(int native)
{
    return std::string_view(TELLER_LAUNCHER).empty() ? native : native / 5;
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
