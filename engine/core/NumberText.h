#pragma once
// Numbers to text and back, the same on every platform: the shortest text
// that reads back as the same number (for records and messages people read),
// fixed decimals, and parsing that takes no locale, no leading sign '+' and
// no spaces. std::to_chars and std::from_chars do this where the C++ library
// has them for floating point; the browser build's libc++ does not, and
// there snprintf and strtod (locale-free in that build) stand in.
#include <string>
#include <string_view>

namespace zk {

std::string ShortestText(double value);
std::string ShortestText(float value);
/// value with exactly `decimals` digits after the point ("%.*f").
std::string FixedText(double value, int decimals);

/// Reads a number at the start of text; the count of characters read, 0 if
/// there is none (like std::from_chars, general format).
size_t ParseNumber(std::string_view text, double& out);
size_t ParseNumber(std::string_view text, float& out);

}  // namespace zk
