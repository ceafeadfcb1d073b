// Numbers as text: printf's %.<precision>g, byte for byte, without printf's cost.
#pragma once
#include <cstddef>
#include <string>

// Longest text hostFormatGeneral writes (%.17g of a negative subnormal with its exponent).
constexpr std::size_t kHostNumberTextMax = 32;

// Writes %.<precision>g of `value` (C locale) to `out`, which holds kHostNumberTextMax chars,
// and answers the length; no terminating zero. precision 1 to 17.
std::size_t hostFormatGeneral(char* out, double value, int precision);
std::string hostGeneralText(double value, int precision);
void hostAppendGeneral(std::string& text, double value, int precision);
