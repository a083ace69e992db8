// Reads every file in the folders named, in the order of their names, and
// writes a line for each: its name and teller's reading of it, step by step.
// Built with each C++ library, the two must write the same lines.
#include "reader_fuzz.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i)
        for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end(), [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
    for (const auto& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        std::cout << input.filename().string() << ": " << TellersSteps(bytes) << '\n';
    }
    return std::cout.flush() ? 0 : 1;
}
