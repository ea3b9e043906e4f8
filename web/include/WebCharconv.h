// The floating-point conversions of <charconv> that emscripten's C++ library (libc++ 13) lacks, with the
// standard's results: to_chars writes the shortest digits that read back as the same value (fixed or general
// form) or the digits asked for, from_chars reads a plain decimal number (no leading blanks or '+', as the
// standard asks). web/include/charconv makes them std::to_chars and std::from_chars in the browser build;
// natively they build beside the real ones, which the unit test compares them with.
#pragma once
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace bubble_web {

template <class T>
T ReadBack(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return static_cast<T>(std::strtod(text, nullptr));
}

// The fewest digits that read back as the same value, in one form: "%.*f" counts the decimals, "%.*e" the
// significant digits after the first (17 always do; 1074 decimals reach the smallest double).
template <class T>
void FewestDigits(char (&text)[1200], T value, char form) {
    const char pattern[] = {'%', '.', '*', form, '\0'};
    for (int digits = 0; digits <= (form == 'f' ? 1100 : 17); ++digits) {
        std::snprintf(text, sizeof text, pattern, digits, static_cast<double>(value));
        if (ReadBack<T>(text) == value) return;
    }
}

// The shortest form: fixed, scientific or general as asked, or with no format the shorter of fixed and
// scientific (fixed when they tie).
template <class T>
std::to_chars_result Shortest(char* first, char* last, T value, std::chars_format format, bool plain) {
    char text[1200];
    if (!std::isfinite(value)) {
        std::snprintf(text, sizeof text, "%s", std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf"));
    } else if (plain) {
        char scientific[1200];
        FewestDigits(text, value, 'f');
        FewestDigits(scientific, value, 'e');
        if (std::strlen(scientific) < std::strlen(text)) std::memcpy(text, scientific, sizeof text);
    } else if (format == std::chars_format::general) {  // as %g chooses with its default precision, 6
        FewestDigits(text, value, 'e');
        const int exponent = std::atoi(std::strchr(text, 'e') + 1);
        if (exponent >= -4 && exponent < 6) FewestDigits(text, value, 'f');
    } else {
        FewestDigits(text, value, format == std::chars_format::fixed ? 'f' : 'e');
    }
    const std::size_t n = std::strlen(text);
    if (static_cast<std::size_t>(last - first) < n) return {last, std::errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, std::errc()};
}

// How many characters from `text` on make a number as from_chars reads it: an optional '-', then
// digits with an optional point and exponent, "inf", "infinity", "nan" or "nan(...)"; 0 when none.
inline std::size_t NumberLength(const char* text, std::size_t size) {
    std::size_t i = 0;
    if (i < size && text[i] == '-') ++i;
    const auto word = [&](const char* w, std::size_t at) {
        const std::size_t n = std::strlen(w);
        if (size - at < n) return false;
        for (std::size_t k = 0; k < n; ++k)
            if ((text[at + k] | 0x20) != w[k]) return false;
        return true;
    };
    if (word("infinity", i)) return i + 8;
    if (word("inf", i)) return i + 3;
    if (word("nan", i)) {
        std::size_t j = i + 3;
        if (j < size && text[j] == '(') {
            std::size_t k = j + 1;
            while (k < size && (std::isalnum(static_cast<unsigned char>(text[k])) || text[k] == '_')) ++k;
            if (k < size && text[k] == ')') j = k + 1;
        }
        return j;
    }
    const auto digits = [&](std::size_t at) {
        while (at < size && text[at] >= '0' && text[at] <= '9') ++at;
        return at;
    };
    const std::size_t whole = digits(i);
    std::size_t end = whole;
    if (end < size && text[end] == '.') end = digits(end + 1);
    if (end - i < 1 || (whole == i && end == whole + 1)) return 0;  // no digit at all
    if (end < size && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t e = end + 1;
        if (e < size && (text[e] == '+' || text[e] == '-')) ++e;
        if (digits(e) > e) end = digits(e);
    }
    return end;
}

// Reads a number as from_chars does in the general format; out of range only when the value overflows
// or underflows to zero (a subnormal value is in range).
template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
    const std::size_t n = NumberLength(first, static_cast<std::size_t>(last - first));
    if (n == 0) return {first, std::errc::invalid_argument};
    const std::string text(first, n);  // strtod needs the end marked
    errno = 0;
    T read;
    if constexpr (std::is_same_v<T, float>)
        read = std::strtof(text.c_str(), nullptr);
    else
        read = static_cast<T>(std::strtod(text.c_str(), nullptr));
    if (errno == ERANGE && (std::isinf(read) || read == T(0))) return {first + n, std::errc::result_out_of_range};
    value = read;
    return {first + n, std::errc()};
}

template <class T>
std::to_chars_result WithPrecision(char* first, char* last, T value, std::chars_format format, int precision) {
    char text[1200];
    const char* pattern = format == std::chars_format::fixed        ? "%.*f"
                          : format == std::chars_format::scientific ? "%.*e"
                                                                    : "%.*g";
    const int n = std::snprintf(text, sizeof text, pattern, precision, static_cast<double>(value));
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof text || last - first < n)
        return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(n));
    return {first + n, std::errc()};
}

}  // namespace bubble_web
