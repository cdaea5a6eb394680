/*
 * Checks the conversion between UTF-16 and UTF-8 in both directions with one table of pairs, then
 * checks byte strings that must be refused. Lone surrogates are part of the first table: they
 * become three bytes each and come back unchanged, which strict UTF-8 would not allow.
 */
#include <gtest/gtest.h>

#include "wide_text.h"

namespace mirtel::test {
namespace {

struct RoundTrip {
    const char* Name;
    std::wstring Wide;
    std::string Utf8;
};

class WideTextRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(WideTextRoundTrip, EachFormGivesTheOther)
{
    EXPECT_EQ(Utf8FromWide(GetParam().Wide), GetParam().Utf8);
    // The result is an optional, and an empty optional equals no string, so even the "Empty" pair
    // demands a value.
    EXPECT_EQ(WideFromUtf8(GetParam().Utf8), GetParam().Wide);
}

// The pair D842 DFB7 is U+20BB7 and takes four bytes, while the lone D800 takes the three bytes ED
// A0 80. The "b" is a literal of its own because it would otherwise be read as another digit of
// the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Strings, WideTextRoundTrip,
    ::testing::Values(RoundTrip{"Empty", L"", ""},
                      RoundTrip{"Ascii", L"C:\\Windows\\Media\\chimes.wav", "C:\\Windows\\Media\\chimes.wav"},
                      RoundTrip{"Japanese", L"C:\\\u6642\u5831\\\u30c1\u30e3\u30a4\u30e0.wav",
                                "C:\\\xe6\x99\x82\xe5\xa0\xb1\\\xe3\x83\x81\xe3\x83\xa3\xe3\x82\xa4\xe3\x83\xa0.wav"},
                      RoundTrip{"HalfWidthKana", L"\uff83\uff9e\uff70\uff80", "\xef\xbe\x83\xef\xbe\x9e\xef\xbd\xb0\xef\xbe\x80"},
                      RoundTrip{"SurrogatePair", L"\xd842\xdfb7.wav", "\xf0\xa0\xae\xb7.wav"},
                      RoundTrip{"LoneLead", L"a\xd800" L"b", "a\xed\xa0\x80" "b"},
                      RoundTrip{"LoneTrailAtStart", L"\xdc00z", "\xed\xb0\x80z"},
                      RoundTrip{"LeadAtEnd", L"x\xdbff", "x\xed\xaf\xbf"},
                      RoundTrip{"EmbeddedZero", std::wstring(L"a\0b", 3), std::string("a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.Name); });

class WideTextRefused : public ::testing::TestWithParam<std::string> {};

TEST_P(WideTextRefused, HasNoUtf16Form)
{
    EXPECT_FALSE(WideFromUtf8(GetParam()).has_value());
}

// The last entry is refused although each half alone is accepted: the pair already has a four-byte
// form, and a second spelling would not survive a round trip.
INSTANTIATE_TEST_SUITE_P(Bytes, WideTextRefused,
                         ::testing::Values(std::string("\xff"),                      // never in UTF-8
                                           std::string("\x82\xa0"),                  // code page 932
                                           std::string("\xc0\xaf"),                  // overlong '/'
                                           std::string("\xe3\x81"),                  // cut short
                                           std::string("\xf4\x90\x80\x80"),          // past U+10FFFF
                                           std::string("\xed\xa0\x80\xed\xb0\x80")));  // a pair, split

}  // namespace
}  // namespace mirtel::test
