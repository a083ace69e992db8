#pragma once

#include <string>

// What teller's reader makes of the bytes, step by step, as text.
std::string TellersSteps(const std::string& bytes);
