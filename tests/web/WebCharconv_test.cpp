// The browser build's floating-point to_chars/from_chars (web/include/WebCharconv.h) against the real
// ones of the native C++ library: the same text, the same end, the same error, the same value.
#include "web/include/WebCharconv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

template <class T>
std::vector<T> Values() {
    using L = std::numeric_limits<T>;
    // Several values sit on the edges where the form changes: in general form 0.0001 and 123456
    // stay fixed, while 1e-5 and 1234567 turn scientific. The limits give the longest texts, and
    // infinities take the non-finite branch.
    return {T(0),        -T(0),        T(1),         T(10),           T(12300),      T(223.5),  T(0.1),
            T(1) / T(3), T(-41.5),     T(1e-7),      T(123456789),    T(1e20),       T(1e-20),  T(5e-5),
            T(0.0001),   T(100000),    T(1e16),      L::max(),        L::lowest(),   L::min(),  L::denorm_min(),
            L::epsilon(), L::infinity(), -L::infinity(), T(2.5e-3),  T(99.95),     T(7),  T(1234567), T(123456), T(0.00012345), T(1e-5)};
}

// Compares one conversion of the stand-in with the real one; `what` names it in a failure.
template <class Real, class Ours>
void SameText(Real real, Ours ours, const std::string& what) {
    // Large enough for the longest fixed text here, the smallest double with its hundreds of
    // leading zeros.
    char a[1200], b[1200];
    const auto ra = real(a, a + sizeof a);
    const auto rb = ours(b, b + sizeof b);
    // A mismatch ends only this comparison; the caller's loops go on with the next value.
    ASSERT_EQ(ra.ec, rb.ec) << what;
    // The text is compared only on success, and up to ptr, since to_chars writes no terminating
    // zero.
    if (ra.ec == std::errc()) {
        EXPECT_EQ(std::string(a, ra.ptr), std::string(b, rb.ptr)) << what;
    }
}

template <class T>
void ToCharsLikeTheLibrary(const char* type) {
    for (const T v : Values<T>()) {
        const std::string what = std::string(type) + " " + std::to_string(v);
        // The overload without a format corresponds to plain = true, where the format argument is
        // not looked at. The shorter form wins: 100000 becomes "1e+05" (5 characters against 6),
        // while 12300 stays fixed.
        SameText([v](char* f, char* l) { return std::to_chars(f, l, v); },
                 [v](char* f, char* l) { return bubble_web::Shortest(f, l, v, std::chars_format::general, true); },
                 what + " shortest");
        for (const auto format : {std::chars_format::fixed, std::chars_format::scientific, std::chars_format::general}) {
            SameText([=](char* f, char* l) { return std::to_chars(f, l, v, format); },
                     [=](char* f, char* l) { return bubble_web::Shortest(f, l, v, format, false); },
                     what + " shortest format " + std::to_string(static_cast<int>(format)));
        }
        // In general form the precision counts significant digits and 0 acts as 1, so 223.5 gives
        // "2e+02"; in fixed form it counts decimals.
        for (const int precision : {0, 1, 3, 9}) {
            for (const auto format : {std::chars_format::fixed, std::chars_format::scientific,
                                      std::chars_format::general}) {
                SameText([=](char* f, char* l) { return std::to_chars(f, l, v, format, precision); },
                         [=](char* f, char* l) { return bubble_web::WithPrecision(f, l, v, format, precision); },
                         what + " precision " + std::to_string(precision) + " format " +
                             std::to_string(static_cast<int>(format)));
            }
        }
    }
}

// Both types are needed because the digit search reads back in the type itself: 0.1f is done at
// "0.1", though its value widened to double would need many more digits.
TEST(WebCharconv, ToCharsWritesWhatTheLibraryWrites) {
    ToCharsLikeTheLibrary<float>("float");
    ToCharsLikeTheLibrary<double>("double");
}

TEST(WebCharconv, ToCharsRefusesTooSmallABuffer) {
    char text[4];
    // "223.5" needs five characters and the buffer has four.
    EXPECT_EQ(bubble_web::Shortest(text, text + sizeof text, 223.5, std::chars_format::fixed, false).ec, std::errc::value_too_large);
    // "12.5" fills the buffer exactly, which must succeed because no room is needed for a
    // terminator.
    EXPECT_EQ(bubble_web::Shortest(text, text + sizeof text, 12.5, std::chars_format::fixed, false).ec, std::errc());
    // Three decimals make "1.000", again one character too long.
    EXPECT_EQ(bubble_web::WithPrecision(text, text + sizeof text, 1.0, std::chars_format::fixed, 3).ec,
              std::errc::value_too_large);
}

template <class T>
void FromCharsLikeTheLibrary(const char* type) {
    // Covers partial reads ("12abc" stops after 2 characters, "1e+" after 1, "0x10" after the 0),
    // refused starts (blank, tab, '+') and range limits that depend on the type: 1e39 overflows a
    // float but not a double.
    for (const std::string text : {"0", "-0", "1", "12.5", "-41.5", "0.1", ".5", "5.", "1e3", "1E-3", "2.5e+2",
                                   "12abc", "3.0.1", "1e", "1e+", "-", "", " 1", "+1", "\t1", "abc", "0x10",
                                   "inf", "-infinity", "nan", "1e999", "-1e999", "1e-999", "1e39", "1e-50",
                                   "340282346638528859811704183484516925440", "4.9e-324", "007", "1_000"}) {
        const std::string what = std::string(type) + " \"" + text + "\"";
        // No text in the list reads as -7, so a conversion that reports success without storing
        // its result shows up.
        T real = T(-7), ours = T(-7);
        const auto a = std::from_chars(text.data(), text.data() + text.size(), real);
        const auto b = bubble_web::Read(text.data(), text.data() + text.size(), ours);
        EXPECT_EQ(a.ec, b.ec) << what;
        // The end is checked on failure too: invalid text leaves it at the start, while an
        // out-of-range number such as "1e999" is still consumed whole.
        EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << what;
        if (a.ec == std::errc()) {
            // NaN never equals itself, so it needs its own check.
            if (std::isnan(real)) {
                EXPECT_TRUE(std::isnan(ours)) << what;
            } else {
                EXPECT_EQ(real, ours) << what;
            }
        }
    }
}

TEST(WebCharconv, FromCharsReadsWhatTheLibraryReads) {
    FromCharsLikeTheLibrary<float>("float");
    FromCharsLikeTheLibrary<double>("double");
}

}  // namespace
