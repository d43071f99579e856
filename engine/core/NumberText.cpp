/*
 * Turns floats and doubles into text and back through one template pair, Shortest and Parse, with
 * thin overloads on top. Which branch is compiled depends on whether the library has to_chars and
 * from_chars for floating point; both must give the same results to callers, so a change to one
 * belongs in the other too.
 */
#include "engine/core/NumberText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace zk {

namespace {

#if __cpp_lib_to_chars >= 201611L
constexpr bool kLibraryHasFloatChars = true;
#else
constexpr bool kLibraryHasFloatChars = false;
#endif

template <class T>
T ReadBack(const char* text) {
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <class T>
std::string Shortest(T value) {
    char buffer[40];
    if constexpr (kLibraryHasFloatChars) {
        // to_chars writes no terminator, so the string is cut at result.ptr.
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    } else {
        // 9 digits always bring back the same float and 17 the same double. The loop stops at the
        // first count that does: 0.1f already reads back from "0.1" at one digit.
        constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
        for (int digits = 1; digits <= kMaxDigits; ++digits) {
            std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
            if (ReadBack<T>(buffer) == value) break;
        }
        return buffer;
    }
}

template <class T>
size_t Parse(std::string_view text, T& out) {
    if constexpr (kLibraryHasFloatChars) {
        auto r = std::from_chars(text.data(), text.data() + text.size(), out);
        // The count lets callers go on after the number: "12px" gives 2. With 0, out is left
        // untouched.
        return r.ec == std::errc() ? static_cast<size_t>(r.ptr - text.data()) : 0;
    } else {
        // Only the characters a decimal number can have, so strtod neither
        // skips spaces nor reads hex or a '+' that from_chars would refuse.
        if (text.empty() || text.front() == '+') return 0;
        size_t n = 0;
        // At most 63 characters, which leaves room for the terminator strtod needs. The scan may
        // take too much: "1-2" copies three characters, but strtod stops after the first and 1 is
        // returned.
        while (n < text.size() && n < 63 &&
               std::string_view("0123456789+-.eE").find(text[n]) != std::string_view::npos)
            ++n;
        char buffer[64];
        text.copy(buffer, n);
        buffer[n] = '\0';
        char* end = nullptr;
        const double v = std::strtod(buffer, &end);
        if (end == buffer) return 0;
        out = static_cast<T>(v);
        // Read again as a float, since going through double could round twice.
        if constexpr (sizeof(T) == sizeof(float)) out = std::strtof(buffer, nullptr);
        return static_cast<size_t>(end - buffer);
    }
}

}  // namespace

std::string ShortestText(double value) {
    return Shortest(value);
}

std::string ShortestText(float value) {
    return Shortest(value);
}

std::string FixedText(double value, int decimals) {
    char buffer[384];  // room for the largest double in fixed notation
    int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

size_t ParseNumber(std::string_view text, double& out) {
    return Parse(text, out);
}

size_t ParseNumber(std::string_view text, float& out) {
    return Parse(text, out);
}

}  // namespace zk
