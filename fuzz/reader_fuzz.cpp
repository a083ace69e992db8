// teller's reader against GCC's library's `>> double` on the same bytes: two
// amounts, each followed by ignore(1), as the dialogue reads them. Any
// difference in a value's bits, the stream's state or its position aborts,
// but the one that teller means: beyond a double's range it holds HUGE_VAL
// of its sign where GCC's library stores the largest double, both with failbit.
#include "reader_fuzz.hpp"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

// The reader as teller has it; its main is not this program's.
#define main TellerMain
#include "../src/teller.cpp"
#undef main

namespace {

// Each step as text: after an extraction the value, in hexadecimal so that
// every bit shows, then the state and the position; after ignore(1), the
// state and the position.
template <class Extract>
std::string Steps(const std::string& bytes, Extract extract)
{
    std::istringstream in(bytes);
    std::string steps;
    const auto said = [&](const char* format, auto... values) {
        char text[96];
        std::snprintf(text, sizeof text, format, values...);
        steps += text;
    };
    const auto position = [&] {
        return static_cast<long long>(in.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in));
    };
    for (int amount = 0; amount < 2; ++amount) {
        double value = 42.0;  // what a read that takes nothing leaves
        extract(in, value);
        said("%a state %d at %lld; ", value, static_cast<int>(in.rdstate()), position());
        in.ignore(1);
        said("ignored: state %d at %lld; ", static_cast<int>(in.rdstate()), position());
    }
    return steps;
}

}  // namespace

std::string TellersSteps(const std::string& bytes)
{
    return Steps(bytes, [](std::istream& in, double& value) { in >> Amount{value}; });
}

// The reference is GCC's library's reading: built with libc++, this file
// gives teller's steps alone, which the replay holds to those with GCC's.
#ifdef __GLIBCXX__
namespace {

// The input as a line can show it, cut at 80 bytes: the file that libFuzzer writes holds it all.
std::string Shown(const std::string& bytes)
{
    std::string shown;
    for (const unsigned char c : bytes.substr(0, 80)) {
        if (c >= ' ' && c < 0x7f && c != '\\') {
            shown += static_cast<char>(c);
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
        shown += escaped;
    }
    return bytes.size() > 80 ? shown + "... (" + std::to_string(bytes.size()) + " bytes)" : shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string tellers = TellersSteps(bytes);
    const std::string gccs = Steps(bytes, [](std::istream& in, double& value) {
        in >> value;
        if (in.fail() && std::fabs(value) == DBL_MAX)
            value = std::copysign(HUGE_VAL, value);
    });
    if (tellers != gccs) {
        std::fprintf(stderr, "reader_fuzz: error: teller's reader and GCC's differ on \"%s\": teller's %s GCC's %s\n",
                     Shown(bytes).c_str(), tellers.c_str(), gccs.c_str());
        std::abort();
    }
    return 0;
}
#endif
