/*
 * Checks which font face is chosen for a role, given the installed faces and the system's message
 * face. A table of cases runs Choose and compares the name it returns; a separate test pins the
 * head of each role's chain. Together the rows fix the order of fallback: the role's chain, then a
 * proportional Japanese face, then a fixed-pitch one, then the message face, and last the designed
 * name.
 */
#include <gtest/gtest.h>

#include "font_choice.h"

namespace mirtel {
namespace {

using TRole = TFontChoice::TRole;

// ＭＳ Ｐゴシック and ＭＳ Ｐ明朝 as a Japanese system reports them.
const std::string PGothicJa = "\xef\xbc\xad\xef\xbc\xb3 \xef\xbc\xb0\xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf";
const std::string PMinchoJa = "\xef\xbc\xad\xef\xbc\xb3 \xef\xbc\xb0\xe6\x98\x8e\xe6\x9c\x9d";

// One row of the table. Name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct ChoiceCase {
    const char* Name;
    TRole Role;
    std::vector<TInstalledFace> Installed;
    std::string MessageFace;
    std::string Chosen;
};

// GoogleTest finds this by the argument's namespace and prints a row by its name instead of
// dumping the bytes of the struct.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.Name; }

class FontChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(FontChoice, TakesTheFirstInstalledFaceOfItsChain)
{
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(TFontChoice::Choose(c.Role, c.Installed, c.MessageFace), c.Chosen);
}

// The designed faces appear here under their Japanese names only, so a match on the English MS
// PGothic could not pass these rows. The false marks System as a bitmap face.
const std::vector<TInstalledFace> JapaneseWindows{
    {PGothicJa}, {PMinchoJa}, {"MS UI Gothic"}, {"Yu Gothic UI"}, {"Meiryo UI"}, {"System", false}, {"Segoe UI"}};
// Windows 10 in English without the Japanese supplemental fonts.
const std::vector<TInstalledFace> EnglishWindows{
    {"Segoe UI"}, {"MS Gothic"}, {"MS PGothic"}, {"MS UI Gothic"}, {"Yu Gothic UI"}, {"System", false}};
// Nothing here is marked Japanese or can serve the Gothic role, which leaves the message face.
const std::vector<TInstalledFace> NoJapaneseFace{{"Tahoma"}, {"System", false}, {"Courier", false}};
// Wine with the host's IPA fonts and none of Windows' own.
const std::vector<TInstalledFace> OtherJapanese{{"Tahoma"},
                                               {"IPAGothic", true, true, false},
                                               {"IPAMincho", true, true, false},
                                               {"IPAPGothic", true, true, true},
                                               {"Bitmap Gothic", false, true}};

// The order of the chain decides, not that of the installed list: EnglishWindows lists MS Gothic
// before Yu Gothic UI, yet Mincho gets Yu Gothic UI. Past the chain, pitch decides: OtherJapanese
// lists the fixed-pitch IPAGothic and IPAMincho first, but IPAPGothic is taken. With no faces and
// an empty message face, Mincho still gets a name, PMinchoJa.
INSTANTIATE_TEST_SUITE_P(
    Table, FontChoice,
    ::testing::Values(
        ChoiceCase{"JapaneseGothic", TRole::Gothic, JapaneseWindows, "Meiryo UI", PGothicJa},
        ChoiceCase{"JapaneseMincho", TRole::Mincho, JapaneseWindows, "Meiryo UI", PMinchoJa},
        ChoiceCase{"JapaneseUiGothic", TRole::UiGothic, JapaneseWindows, "Meiryo UI", "MS UI Gothic"},
        // The bitmap System face cannot be drawn as large as fits.
        ChoiceCase{"JapaneseDisplaySkipsBitmapSystem", TRole::Display, JapaneseWindows, "Meiryo UI", "MS UI Gothic"},
        ChoiceCase{"ScalableSystemIsTaken", TRole::Display, {{"MS UI Gothic"}, {"System"}}, "", "System"},
        // The English name of the designed face, as an English system reports it.
        ChoiceCase{"EnglishGothic", TRole::Gothic, EnglishWindows, "Segoe UI", "MS PGothic"},
        ChoiceCase{"EnglishMinchoFallsToYuGothicUi", TRole::Mincho, EnglishWindows, "Segoe UI", "Yu Gothic UI"},
        ChoiceCase{"MeiryoUiAfterYuGothicUi", TRole::Mincho, {{"Meiryo UI"}, {"MS Gothic"}}, "Segoe UI", "Meiryo UI"},
        ChoiceCase{"MsGothicLastOfTheChain", TRole::Gothic, {{"Arial"}, {"MS Gothic"}}, "Segoe UI", "MS Gothic"},
        ChoiceCase{"YuMinchoBeforeAnyGothic", TRole::Mincho, {{"Yu Gothic UI"}, {"Yu Mincho"}}, "", "Yu Mincho"},
        // Names are matched in either case, and the installed spelling is the one asked for.
        ChoiceCase{"CaseOfTheSystemsName", TRole::UiGothic, {{"ms ui gothic"}}, "", "ms ui gothic"},
        ChoiceCase{"NoneInstalledGivesTheMessageFace", TRole::Gothic, NoJapaneseFace, "Tahoma", "Tahoma"},
        ChoiceCase{"ProportionalJapaneseFaceBeforeTheMessageFace", TRole::Mincho, OtherJapanese, "MS Shell Dlg",
                   "IPAPGothic"},
        ChoiceCase{"FixedPitchJapaneseFaceWhenNoOther", TRole::Gothic, {{"Tahoma"}, {"IPAGothic", true, true, false}},
                   "MS Shell Dlg", "IPAGothic"},
        ChoiceCase{"TheChainBeforeAnyJapaneseFace", TRole::Display,
                   {{"IPAGothic", true, true}, {"Meiryo UI", true, true}}, "", "Meiryo UI"},
        ChoiceCase{"ABitmapJapaneseFaceIsNotTaken", TRole::Gothic, {{"Bitmap Gothic", false, true}}, "Tahoma", "Tahoma"},
        ChoiceCase{"NothingKnownGivesTheDesignedName", TRole::Mincho, {}, "", PMinchoJa},
        ChoiceCase{"BitmapOnlyIsNotInstalled", TRole::UiGothic, {{"MS UI Gothic", false}}, "Tahoma", "Tahoma"}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.Name); });

// The first front is the chain's leading entry, the second the first name within it. For Gothic
// and Mincho that must be the Japanese spelling, even though EnglishGothic above accepts the
// English one.
TEST(FontChoice, EveryChainStartsWithTheDesignedFace)
{
    EXPECT_EQ(TFontChoice::Chain(TRole::Gothic).front().front(), PGothicJa);
    EXPECT_EQ(TFontChoice::Chain(TRole::Mincho).front().front(), PMinchoJa);
    EXPECT_EQ(TFontChoice::Chain(TRole::UiGothic).front().front(), "MS UI Gothic");
    EXPECT_EQ(TFontChoice::Chain(TRole::Display).front().front(), "System");
}

}  // namespace
}  // namespace mirtel
