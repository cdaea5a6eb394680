/*
 * Tests registry export files, the text conversions under them and the settings store working on a
 * real file. The first part parses, changes and serializes TRegFile in memory, with TTextCodec
 * checked by tables of its own. The StoreFile fixture then runs TSettingsStore over
 * TRegFileBackend in a temporary folder and compares the values loaded, the notices and the bytes
 * on disk. The last part disturbs the store with spoilt files, links, held locks, rival writers,
 * killed processes and refused writes. TakeNotices hands over what was told since the last call,
 * so the order of those calls matters.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "reg_file.h"
#include "reg_file_backend.h"
#include "registry.h"
#include "settings_store.h"
#include "store_fakes.h"
#include "text_codec.h"

#ifndef MIRTEL_FIXTURES
#error "MIRTEL_FIXTURES must name the fixture folder"
#endif

namespace mirtel::test {
namespace {

// Full path of the key the store works on. The files built by hand below use it too, so that the
// store finds their values.
const std::string Key = "HKEY_CURRENT_USER\\Software\\Kelo\\MIRTEL";

// Gives an empty string when the file cannot be opened, since no characters are copied then. A
// test that needs the file to exist has to check that apart.
std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file when
// this returns. An existing file is cut to nothing first; a missing folder is not made.
void WriteAll(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

// UTF-16, low byte first, for ASCII text only: "[K" becomes 5B 00 4B 00. Japanese text has to be
// given as bytes or go through TTextCodec, because each input byte becomes a unit of its own here.
std::string Utf16(const std::string& ascii)
{
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// A file of each form with one key, as the registry editor or the clock wrote it.
const std::string NewFile;
const std::string AsciiCrlf = "REGEDIT4\r\n\r\n[" + Key + "]\r\n\"Jiho\"=dword:00000001\r\n\r\n";
// The REGEDIT4 header over UTF-8 text with bare line feeds, so the header alone does not tell the
// encoding.
const std::string Utf8 = "REGEDIT4\n\n[" + Key + "]\n\"Sound2\"=\"D:\\\\音\\\\時報.wav\"\n";
// 95 5C is 表 in code page 932. Its second byte equals the backslash, so a reader that takes single
// bytes would see the start of an escape there.
const std::string Cp932 = "REGEDIT4\r\n\r\n[" + Key + "]\r\n\"Sound1\"=\"D:\\\\\x95\x5C.wav\"\r\n\r\n";
// The mark FF FE stands outside Utf16(), which would put a zero after each of its bytes.
const std::string Unicode = "\xFF\xFE" + Utf16("Windows Registry Editor Version 5.00\r\n\r\n[" + Key + "]\r\n");

// Stands for "no file yet" when the text is empty, because Parse refuses an empty text. When
// parsing fails, the test is marked failed with the line and cause, and an empty file is returned
// so that the caller can go on without an exception from std::get.
TRegFile ParseOk(const std::string& text)
{
    if (text.empty())
        return TRegFile();
    auto parsed = TRegFile::Parse(text);
    if (auto* e = std::get_if<TRegFile::TParseError>(&parsed))
        ADD_FAILURE() << "line " << e->Line << ": " << e->What;
    return std::get_if<TRegFile>(&parsed) ? std::get<TRegFile>(parsed) : TRegFile();
}

// Values that are hard to write as text: quotes, a final backslash, line breaks, bytes that are no
// UTF-8, a dword of two bytes, a type without a name here, and the empty name. Where data holds
// NULs the length is given, as a plain literal would end at the first one; 朝, NUL, 表示, NUL, NUL
// make 3 + 1 + 6 + 1 + 1 = 12 bytes.
const std::vector<std::pair<std::string, TRegValue>>& AllKindsOfValues()
{
    static const std::vector<std::pair<std::string, TRegValue>> values = {
        {"Plain", {TRegType::String, "/home/me/chimes/half.wav"}},
        {"Quotes", {TRegType::String, "a \"b\" \\c\\"}},
        {"Empty", {TRegType::String, ""}},
        {"NewLine", {TRegType::String, "/tmp/a\r\nb.wav"}},
        {"Japanese", {TRegType::String, "D:\\音\\アラーム \"朝\".wav"}},
        {"TrailBytes", {TRegType::String, "C:\\表示\\ソフト\\能\\"}},
        {"Latin1Bytes", {TRegType::String, "/home/me/caf\xE9.wav"}},
        {"Emoji", {TRegType::String, "🌏"}},
        {"Zero", {TRegType::String, std::string("a\0b", 3)}},
        {"Expand", {TRegType::ExpandString, std::string("%USERPROFILE%\\音\\時報.wav\0", 29)}},
        {"Multi", {TRegType::MultiString, std::string("朝\0表示\0\0", 12)}},
        {"Dword", RecordingRegistry::Dword(-2)},
        {"Short", {TRegType::Dword, "\x01\x02"}},
        {"Binary", {TRegType::Binary, std::string(100, '\xAB')}},
        {"Qword", {TRegType{0xb}, "12345678"}},
        {"日本語の名前", {TRegType::String, "x"}},
        {"Line\nin name", {TRegType::String, "y"}},
        {"", {TRegType::String, "default"}},
    };
    return values;
}

class RegFileRoundTrip : public ::testing::TestWithParam<std::string> {};

// Whatever form the file was read in and whatever form it is written in.
TEST_P(RegFileRoundTrip, KeepsValuesTypesAndNames)
{
    TRegFile file = ParseOk(GetParam());
    file.CreateKey(Key);
    // The Japanese key name puts text outside ASCII into each form, so the files that began as
    // plain ASCII are tested with it too.
    file.CreateKey(Key + "\\日本語キー");
    for (const auto& [n, v] : AllKindsOfValues()) {
        TRegFile::SetValue(*file.FindKey(Key), n, v);
        TRegFile::SetValue(*file.FindKey(Key + "\\日本語キー"), n, v);
    }
    const TRegFile back = ParseOk(file.Serialize());
    ASSERT_EQ(back.Keys().size(), file.Keys().size());
    // Keys are compared by position, so their order has to survive the round trip along with paths
    // and values.
    for (std::size_t k = 0; k < back.Keys().size(); ++k) {
        EXPECT_EQ(back.Keys()[k].Path, file.Keys()[k].Path);
        EXPECT_EQ(back.Keys()[k].Values, file.Keys()[k].Values);
    }
}

TEST_P(RegFileRoundTrip, KeepsAnyBytes)
{
    // The fixed seed makes a failure repeat. The bytes run from 1 to 255, so names get no NUL;
    // data gets its NULs from the separate choice below.
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> byte(1, 255), length(0, 12);
    TRegFile file = ParseOk(GetParam());
    // For a file that already has the key, CreateKey hands back that key, which is why one key is
    // expected at the end in each form.
    TRegFile::TKey& key = file.CreateKey(Key);
    for (int i = 0; i < 3000; ++i) {
        // The number in front keeps the names apart, whatever random bytes follow. Without it two
        // equal names would overwrite each other.
        std::string name = std::to_string(i) + "-", data;
        for (int n = length(random); n > 0; --n)
            name += static_cast<char>(byte(random));
        // Up to 12 bytes, possibly none. About half of them are NUL, in single places and in runs,
        // where the string types keep their separators and ends.
        for (int n = length(random); n > 0; --n)
            data += static_cast<char>(byte(random) % 2 ? byte(random) : 0);
        // The three text types take turns: 0 is a string, 1 an expandable string, 2 a
        // multi-string, then 3 a string again.
        TRegFile::SetValue(key, name, {i % 3 == 0 ? TRegType::String : i % 3 == 1 ? TRegType::ExpandString : TRegType::MultiString, data});
    }
    const TRegFile back = ParseOk(file.Serialize());
    ASSERT_EQ(back.Keys().size(), 1u);
    EXPECT_EQ(back.Keys()[0].Values, file.Keys()[0].Values);
}

// In the order of the values in the instantiation below, which picks a name by index. A form added
// there needs its name at the same place here, or the index runs past the end.
const char* const FormNames[] = {"New", "AsciiCrlf", "Utf8", "Cp932", "Unicode"};

INSTANTIATE_TEST_SUITE_P(Forms, RegFileRoundTrip, ::testing::Values(NewFile, AsciiCrlf, Utf8, Cp932, Unicode),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names may hold letters, digits and underscores only, so the
                             // file contents cannot serve as names.
                             return std::string(FormNames[info.index]);
                         });

// One text written into one kind of file. Starts and Holds are raw bytes, so a UTF-16 result is
// compared as it lies in the file, and Written is the format that a new parse of those bytes must
// report.
struct FormCase {
    const char* Name;
    const std::string* Read;
    std::string Sound;  // written as Sound1
    std::string Starts; // what the written file starts with
    TRegFile::TFormat Written;
    std::string Holds;  // bytes the written file holds
};

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.Name; }

class RegFileForm : public ::testing::TestWithParam<FormCase> {};

// Writes the sound into the file as read, then looks at the bytes and parses them again. The
// second parse matters because a form may look right and still read back as another text or
// another format.
TEST_P(RegFileForm, IsTheOneReadWhileItHoldsTheText)
{
    const FormCase& c = GetParam();
    TRegFile file = ParseOk(*c.Read);
    TRegFile::SetValue(file.CreateKey(Key), "Sound1", {TRegType::String, c.Sound});
    const std::string bytes = file.Serialize();
    // Searching backwards from position 0 can match at the start only, so this is a test for a
    // prefix.
    EXPECT_EQ(bytes.rfind(c.Starts, 0), 0u);
    EXPECT_NE(bytes.find(c.Holds), std::string::npos);
    const TRegFile back = ParseOk(bytes);
    EXPECT_EQ(back.Format(), c.Written);
    EXPECT_EQ(TRegFile::FindValue(back.Keys()[0], "Sound1")->Data, c.Sound);
}

// Mark, header and the opening bracket of the first key, which the cases written as version 5
// share.
const std::string Bom5 = "\xFF\xFE" + Utf16("Windows Registry Editor Version 5.00\r\n\r\n[");

// Plain ASCII leaves the REGEDIT4 files read as ASCII or code page 932 in their form; text that
// the form cannot hold moves the file to version 5 in UTF-16. In NewJapanese the four bytes 42 66
// 31 58 are 時 (U+6642) and 報 (U+5831), low byte first. In Cp932TrailByteLast the file holds 95 5C
// and then the closing quote, so the 5C must not be taken as escaping that quote.
INSTANTIATE_TEST_SUITE_P(
    Table, RegFileForm,
    ::testing::Values(
        FormCase{"NewAscii", &NewFile, "/home/me/a.wav", "REGEDIT4\n\n[", TRegFile::TFormat::Regedit4,
                 "\"Sound1\"=\"/home/me/a.wav\"\n"},
        FormCase{"NewEmpty", &NewFile, "", "REGEDIT4\n\n[", TRegFile::TFormat::Regedit4, "\"Sound1\"=\"\"\n"},
        FormCase{"NewJapanese", &NewFile, "/home/me/時報.wav", Bom5, TRegFile::TFormat::Regedit5,
                 Utf16("\"Sound1\"=\"/home/me/") + "\x42\x66\x31\x58" + Utf16(".wav\"\r\n")},
        FormCase{"AsciiCrlfStays", &AsciiCrlf, "C:\\a.wav", "REGEDIT4\r\n\r\n[", TRegFile::TFormat::Regedit4,
                 "\"Sound1\"=\"C:\\\\a.wav\"\r\n\r\n"},
        FormCase{"AsciiCrlfJapanese", &AsciiCrlf, "C:\\朝.wav", Bom5, TRegFile::TFormat::Regedit5,
                 "\x1D\x67" + Utf16(".wav\"\r\n\r\n")},
        FormCase{"Utf8BecomesUnicode", &Utf8, "C:\\a.wav", Bom5, TRegFile::TFormat::Regedit5, Utf16("C:\\\\a.wav")},
        FormCase{"Cp932Stays", &Cp932, "D:\\音\\アラーム \"朝\" 表.wav", "REGEDIT4\r\n\r\n[", TRegFile::TFormat::Regedit4Cp932,
                 "\"Sound1\"=\"D:\\\\\x89\xB9\\\\\x83\x41\x83\x89\x81\x5B\x83\x80 \\\"\x92\xA9\\\" \x95\x5C.wav\"\r\n\r\n"},
        FormCase{"Cp932TrailByteLast", &Cp932, "C:\\表", "REGEDIT4\r\n", TRegFile::TFormat::Regedit4Cp932,
                 "\"Sound1\"=\"C:\\\\\x95\x5C\"\r\n"},
        FormCase{"Cp932CannotHoldLatin1", &Cp932, "C:\\café.wav", Bom5, TRegFile::TFormat::Regedit5,
                 Utf16("C:\\\\caf") + std::string("\xE9\0", 2) + Utf16(".wav")},
        FormCase{"Cp932CannotHoldEmoji", &Cp932, "🌏", Bom5, TRegFile::TFormat::Regedit5, "\x3C\xD8\x0F\xDF"},
        // A byte that is no character goes back as it came, unless it would read as one.
        FormCase{"Cp932KeepsAStrayByte", &Cp932, "/home/me/caf\xE9.wav", "REGEDIT4\r\n", TRegFile::TFormat::Regedit4Cp932,
                 "caf\xE9.wav"},
        FormCase{"Cp932CannotHoldAStrayByteBeforeALetter", &Cp932, "/home/me/caf\xE9" "a.wav", Bom5,
                 TRegFile::TFormat::Regedit5, Utf16("caf") + "\xE9\xDC" + Utf16("a.wav")},
        // A string in hex in a file otherwise all ASCII would read back as its bytes.
        FormCase{"Cp932HexStringInAnAsciiFile", &Cp932, "表\n", Bom5, TRegFile::TFormat::Regedit5,
                 Utf16("\"Sound1\"=hex(1):")},
        FormCase{"UnicodeStays", &Unicode, "a", Bom5, TRegFile::TFormat::Regedit5, Utf16("\"Sound1\"=\"a\"\r\n")}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.Name); });

// Pins where long hex values break. Numbers are separated by commas, a broken line ends in a
// backslash, and the next one starts with two spaces.
TEST(RegFile, HexLinesWrapAsTheRegistryEditorWrapsThem)
{
    TRegFile file = ParseOk(Unicode);
    TRegFile::SetValue(*file.FindKey(Key), "Str with long name to see wrapping of lines in the export",
                       {TRegType::Binary, std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f"
                                                "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f", 32)});
    TRegFile::SetValue(*file.FindKey(Key), "展開", {TRegType::ExpandString, std::string("%USERPROFILE%\0", 14)});
    std::string text;
    // The two bytes cut off are the mark, which is no part of the text compared below.
    ASSERT_TRUE(TTextCodec::FromUtf16Le(file.Serialize().substr(2), text));
    // The quoted name has 59 characters, "=hex:" 5, five bytes take 15 and the backslash 1,
    // together 80. The next line holds 25 bytes, 2 + 75 + 1 = 78, because one more would make 81.
    EXPECT_NE(text.find("\"Str with long name to see wrapping of lines in the export\"=hex:00,01,02,03,04,\\\r\n"
                        "  05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,19,1a,1b,1c,1d,\\\r\n"
                        "  1e,1f\r\n"),
              std::string::npos)
        << text;
    // In a version 5 file the data of an expandable string is its UTF-16 form: the 14 characters,
    // with the NUL, become 28 bytes, 22 on the first line and 6 on the second. Width counts
    // characters, so 展開 counts as two.
    EXPECT_NE(text.find("\"展開\"=hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,49,00,4c,00,\\\r\n"
                        "  45,00,25,00,00,00\r\n"),
              std::string::npos)
        << text;
}

// Written is apart from Cp932 because some characters have two codes there: ED 40 reads as 纊,
// which is written back as FA 5C.
struct Codec {
    const char* Name;
    std::string Cp932;
    std::string Text;     // UTF-8, or bytes kept as they are
    std::string Written;  // what the text gives back in code page 932
};

void PrintTo(const Codec& c, std::ostream* os) { *os << c.Name; }

class TextCodecCp932 : public ::testing::TestWithParam<Codec> {};

TEST_P(TextCodecCp932, ReadsAndWrites)
{
    EXPECT_EQ(TTextCodec::FromCp932(GetParam().Cp932), GetParam().Text);
    std::string written;
    ASSERT_TRUE(TTextCodec::ToCp932(GetParam().Text, written));
    EXPECT_EQ(written, GetParam().Written);
    // And every string goes through UTF-16 and back unchanged.
    std::string back;
    ASSERT_TRUE(TTextCodec::FromUtf16Le(TTextCodec::ToUtf16Le(GetParam().Text), back));
    EXPECT_EQ(back, GetParam().Text);
}

// UnmappedPairKeepsItsLead reads 85 40, a pair without a character: 85 stays as a stray byte and
// 40 is read on its own as "@". LeadAtTheEnd has a lead byte with nothing after it, which is kept
// the same way. UserDefined maps F0 40 to U+E000, the bytes EE 80 80 in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Table, TextCodecCp932,
    ::testing::Values(Codec{"TrailBytes", "\x95\x5C\x83\x5C\x94\x5C\\", "表ソ能\\", "\x95\x5C\x83\x5C\x94\x5C\\"},
                      Codec{"Asa", "\"\x92\xA9\"", "\"朝\"", "\"\x92\xA9\""},
                      Codec{"HalfWidthKana", "\xB1\xDF", "ｱﾟ", "\xB1\xDF"},
                      Codec{"Yen", "\x5C\x7E\x81\x8F", "\\~￥", "\x5C\x7E\x81\x8F"},
                      // NEC's selection of IBM's kanji reads as the kanji, which Windows writes with IBM's code.
                      Codec{"NecSelected", "\xED\x40", "纊", "\xFA\x5C"},
                      Codec{"NecRow13", "\x87\x90", "≒", "\x81\xE0"},
                      Codec{"UserDefined", "\xF0\x40", "\xEE\x80\x80", "\xF0\x40"},
                      Codec{"UnmappedPairKeepsItsLead", "\x85\x40", "\x85@", "\x85@"},
                      Codec{"LeadAtTheEnd", "a\x81", "a\x81", "a\x81"}),
    [](const ::testing::TestParamInfo<Codec>& info) { return std::string(info.param.Name); });

TEST(TextCodec, RefusesWhatCodePage932CannotHold)
{
    // The last text is the three-byte form of the lone surrogate U+D800, which is no character in
    // any code page.
    for (const std::string text : {"é", "🌏", "한", "\xED\xA0\x80"}) {
        std::string bytes;
        EXPECT_FALSE(TTextCodec::ToCp932(text, bytes)) << text;
    }
}

TEST(TextCodec, Utf16KeepsLoneSurrogatesAndStrayBytes)
{
    // Units low byte first: D800 with an ordinary "a" after it, so it has no partner, and then the
    // pair D83C DF0F, which is 🌏. The length is given because the first string holds NULs.
    const std::string lone("\x00\xD8" "a\x00", 4), pair = "\x3C\xD8\x0F\xDF";
    std::string text;
    ASSERT_TRUE(TTextCodec::FromUtf16Le(lone, text));
    // A lone surrogate becomes the three bytes its number would have in UTF-8, here ED A0 80, so
    // it can be turned back into the same unit.
    EXPECT_EQ(text, "\xED\xA0\x80" "a");
    EXPECT_EQ(TTextCodec::ToUtf16Le(text), lone);
    text.clear();
    ASSERT_TRUE(TTextCodec::FromUtf16Le(pair, text));
    EXPECT_EQ(text, "🌏");
    // The stray byte E9 becomes the unit DCE9, written as E9 DC. An odd count of bytes, as in
    // "abc" below, cannot be whole units and is refused.
    EXPECT_EQ(TTextCodec::ToUtf16Le("\xE9"), "\xE9\xDC");
    EXPECT_FALSE(TTextCodec::FromUtf16Le("abc", text));
    EXPECT_TRUE(TTextCodec::IsUtf8("時報"));
    EXPECT_FALSE(TTextCodec::IsUtf8("\x8E\x9E\x95\xF1"));
    // The form kept for a lone surrogate does not count as UTF-8, so IsUtf8 is stricter than what
    // the conversions accept.
    EXPECT_FALSE(TTextCodec::IsUtf8("\xED\xA0\x80"));
}

using TBadBytes = TTextCodec::TBadBytes;

// Units without a value means that ToUtf16 must return false, which differs from an empty result.
struct BadByteCase {
    const char* Name;
    std::string Utf8;
    TBadBytes Rule;
    std::optional<std::u16string> Units;  // nothing: the text has no UTF-16 form under the rule
};

void PrintTo(const BadByteCase& c, std::ostream* os) { *os << c.Name; }

class TextCodecRule : public ::testing::TestWithParam<BadByteCase> {};

// Each rule gives every text one UTF-16 form that comes back as the same bytes; Replace gives
// text that is only shown, so what comes back is well-formed.
TEST_P(TextCodecRule, ChoosesWhatABadByteBecomes)
{
    const BadByteCase& c = GetParam();
    std::u16string units;
    const bool converted = TTextCodec::ToUtf16(c.Utf8, c.Rule, units);
    ASSERT_EQ(converted, c.Units.has_value());
    if (!converted)
        return;
    EXPECT_EQ(units, *c.Units);
    const std::string back = TTextCodec::FromUtf16(units, c.Rule);
    // Replacing loses the bad bytes, so the way back is compared with the printable form of the
    // text; the other two rules must give the very bytes that went in.
    if (c.Rule == TBadBytes::Replace) {
        EXPECT_TRUE(TTextCodec::IsUtf8(back));
        EXPECT_EQ(back, TTextCodec::Printable(c.Utf8));
    } else {
        EXPECT_EQ(back, c.Utf8);
    }
}

// The three-byte forms of U+D800, U+DC00 and U+DC80. The last lies in the range that Keep uses for
// stray bytes, where the byte 80 becomes the unit DC80.
const std::string LoneHigh = "\xED\xA0\x80", LoneLow = "\xED\xB0\x80", KeptForm = "\xED\xB2\x80";

// HighBeforeKeptByte shows why a high surrogate cannot always stay one unit under Keep: FF becomes
// DCFF, a low surrogate, and D800 DCFF would read as one character. The high one is therefore kept
// as its three bytes, DCED DCA0 DC80. CutShortReplace gives one U+FFFD for each of the two bytes
// of the unfinished character.
INSTANTIATE_TEST_SUITE_P(
    Table, TextCodecRule,
    ::testing::Values(
        BadByteCase{"JapaneseKeep", "時報.wav", TBadBytes::Keep, u"時報.wav"},
        BadByteCase{"JapaneseRefuse", "時報.wav", TBadBytes::Refuse, u"時報.wav"},
        BadByteCase{"EmojiReplace", "🌏", TBadBytes::Replace, u"\xD83C\xDF0F"},
        BadByteCase{"StrayKeep", "caf\xE9", TBadBytes::Keep, u"caf\xDCE9"},
        BadByteCase{"StrayRefuse", "caf\xE9", TBadBytes::Refuse, std::nullopt},
        BadByteCase{"StrayReplace", "caf\xE9", TBadBytes::Replace, u"caf" u"\xFFFD"},
        BadByteCase{"OverlongKeep", "\xC0\xAF", TBadBytes::Keep, u"\xDCC0\xDCAF"},
        BadByteCase{"OverlongRefuse", "\xC0\xAF", TBadBytes::Refuse, std::nullopt},
        BadByteCase{"CutShortReplace", "\xE3\x81", TBadBytes::Replace, u"\xFFFD\xFFFD"},
        BadByteCase{"LoneHighKeep", LoneHigh + "a", TBadBytes::Keep, u"\xD800" u"a"},
        BadByteCase{"LoneHighRefuse", LoneHigh + "a", TBadBytes::Refuse, u"\xD800" u"a"},
        BadByteCase{"LoneHighReplace", LoneHigh + "a", TBadBytes::Replace, u"\xFFFD\xFFFD\xFFFD" u"a"},
        // U+DC80..U+DCFF stand for kept bytes: their three-byte form is three kept bytes.
        BadByteCase{"KeptFormKeep", KeptForm, TBadBytes::Keep, u"\xDCED\xDCB2\xDC80"},
        BadByteCase{"KeptFormRefuse", KeptForm, TBadBytes::Refuse, u"\xDC80"},
        // A pair written as two lone surrogates would read back as the one character.
        BadByteCase{"SplitPairKeep", LoneHigh + LoneLow, TBadBytes::Keep, u"\xDCED\xDCA0\xDC80\xDC00"},
        BadByteCase{"SplitPairRefuse", LoneHigh + LoneLow, TBadBytes::Refuse, std::nullopt},
        BadByteCase{"HighBeforeKeptByte", LoneHigh + "\xFF", TBadBytes::Keep, u"\xDCED\xDCA0\xDC80\xDCFF"},
        BadByteCase{"EmbeddedZero", std::string("a\0b", 3), TBadBytes::Refuse, std::u16string(u"a\0b", 3)}),
    [](const ::testing::TestParamInfo<BadByteCase>& info) { return std::string(info.param.Name); });

TEST(TextCodec, LoneSurrogatesFromUtf16FollowTheRule)
{
    // One unit, three results: Keep takes DC80 as the stray byte 80, Refuse as a lone surrogate
    // with its three-byte form, and Replace gives U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(TTextCodec::FromUtf16(u"\xDC80", TBadBytes::Keep), "\x80");
    EXPECT_EQ(TTextCodec::FromUtf16(u"\xDC80", TBadBytes::Refuse), KeptForm);
    EXPECT_EQ(TTextCodec::FromUtf16(u"\xDC80", TBadBytes::Replace), "\xEF\xBF\xBD");
    // DBFF is a high surrogate outside the range of the kept bytes, so Keep writes its three-byte
    // form. The next line has a true pair, U+20BB7, which no rule needs to touch.
    EXPECT_EQ(TTextCodec::FromUtf16(u"x\xDBFF", TBadBytes::Keep), "x\xED\xAF\xBF");
    EXPECT_EQ(TTextCodec::FromUtf16(u"\xD842\xDFB7", TBadBytes::Replace), "\xF0\xA0\xAE\xB7");
}

TEST(RegFile, NamesIgnoreCaseAndParentsExist)
{
    // One digit is enough for a dword here; 1 is stored as four bytes, lowest first: 01 00 00 00.
    TRegFile file = ParseOk("REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Kelo\\MIRTEL]\n\"Jiho\"=dword:1\n");
    EXPECT_TRUE(file.HasKey("hkey_current_user\\software\\kelo\\mirtel"));
    EXPECT_TRUE(file.HasKey("HKEY_CURRENT_USER\\Software\\Kelo"));
    // A parent counts by whole path parts: "Kelo" exists because a key lies below it, while "Kel"
    // is merely the start of a name.
    EXPECT_FALSE(file.HasKey("HKEY_CURRENT_USER\\Software\\Kel"));
    EXPECT_EQ(TRegFile::FindValue(*file.FindKey(Key), "JIHO")->Data, std::string("\1\0\0\0", 4));
}

// Files that are no registry export at all.
class RegFileNotAnExport : public ::testing::TestWithParam<std::pair<std::string, std::size_t>> {};

// Parse gives an error instead of a file only when the whole text is refused. Single bad lines are
// collected in Unread() and leave the rest readable.
TEST_P(RegFileNotAnExport, IsRefusedNamingTheLine)
{
    auto parsed = TRegFile::Parse(GetParam().first);
    ASSERT_TRUE(std::holds_alternative<TRegFile::TParseError>(parsed));
    const auto& e = std::get<TRegFile::TParseError>(parsed);
    EXPECT_EQ(e.Line, GetParam().second) << e.What;
    EXPECT_FALSE(e.What.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, RegFileNotAnExport,
                         ::testing::Values(std::pair<std::string, std::size_t>{"", 0},
                                           std::pair<std::string, std::size_t>{"hello\n", 1},
                                           std::pair<std::string, std::size_t>{"\n\nREGEDIT5\n", 3},
                                           std::pair<std::string, std::size_t>{std::string(64, '\0'), 0},
                                           std::pair<std::string, std::size_t>{
                                               "REGEDIT4\n[K]\n\"a\"=\"" + std::string(TRegFile::MaxFileSize, 'x') + "\"\n", 0}));

struct BadFile {
    const char* Text;
    std::size_t Line;
};

void PrintTo(const BadFile& b, std::ostream* os) { *os << "line " << b.Line; }

class RegFileBad : public ::testing::TestWithParam<BadFile> {};

std::string LineOf(const std::string& text, std::size_t line)
{
    std::istringstream in(text);
    std::string l;
    for (std::size_t n = 0; n < line; ++n)
        std::getline(in, l);
    return l;
}

// A line that does not parse is left out and named, with its text; the file is read all the
// same.
TEST_P(RegFileBad, NamesTheLineAtFault)
{
    const TRegFile file = ParseOk(GetParam().Text);
    ASSERT_EQ(file.Unread().size(), 1u);
    const auto& e = file.Unread()[0];
    EXPECT_EQ(e.Line, GetParam().Line) << e.What;
    EXPECT_FALSE(e.What.empty());
    EXPECT_EQ(e.Text, LineOf(GetParam().Text, e.Line));
    // What is written holds none of it, and reads back whole.
    EXPECT_TRUE(ParseOk(file.Serialize()).Unread().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, RegFileBad,
    ::testing::Values(BadFile{"REGEDIT4\n\"a\"=dword:1\n", 2},
                      BadFile{"REGEDIT4\n[K]\n\"a\"=hex:0g\n", 3},
                      BadFile{"REGEDIT4\n[K]\n\"a\"=hex:01,\n", 3},
                      BadFile{"REGEDIT4\n[K]\n\"a\"=hex:01,\\\n", 3},
                      BadFile{"REGEDIT4\n[K]\n\"a\"=hex:01,\\\n  02,zz\n", 4},
                      BadFile{"REGEDIT4\n[K]\n\"a\"=hex(zz):01,\\\n  02,03\n", 3},
                      BadFile{"REGEDIT4\n[K]\n\"a\\\"=\"x\"\n", 3},
                      BadFile{"REGEDIT4\n[K]\n\"a\"=\"x\n", 3},
                      BadFile{"REGEDIT4\n[K]\n\"a\"=\"x\" y\n", 3},
                      BadFile{"REGEDIT4\n[K]\n\"a\"=dword:123456789\n", 3},
                      BadFile{"REGEDIT4\n[K]\n\"a\"=-\n", 3}, BadFile{"REGEDIT4\n[-K]\n", 2},
                      BadFile{"REGEDIT4\n[K\n", 2},
                      BadFile{"Windows Registry Editor Version 5.00\n[K]\n\"a\"=hex(1):41,00,42\n", 3}));

// A typo in a hand edit costs its own line only: every other line, also in the same key and
// after it, is read, and the lines continued from a bad one are passed over with it.
TEST(RegFile, ReadsEveryLineAroundTheBadOnes)
{
    const std::string text = "REGEDIT4\n\n[" + Key + "]\n"
                             "\"Jiho\"=dword:00000002\n"
                             "\"H1\"=dword:0000000g\n"
                             "\"Sound1\"=\"/home/me/a.wav\n"
                             "\"Bin\"=hex:01,zz,\\\n  03,04,\\\n  05\n"
                             "\"M1\"=dword:0000001e\n"
                             "[" + Key + "\\Broken\n"
                             "\"Lost\"=dword:00000001\n"
                             "[" + Key + "]\n"
                             "\"S1\"=dword:0000000f\n";
    const TRegFile file = ParseOk(text);
    std::vector<std::size_t> lines;
    for (const auto& e : file.Unread())
        lines.push_back(e.Line);
    EXPECT_EQ(lines, (std::vector<std::size_t>{5, 6, 7, 11, 12}));
    TRegFile copy = file;
    const TRegFile::TKey* key = copy.FindKey(Key);
    ASSERT_NE(key, nullptr);
    std::vector<std::string> names;
    for (const auto& [name, value] : key->Values)
        names.push_back(name);
    // "Lost" must not turn up here: values after an unreadable key line may not slip into the key
    // before it.
    EXPECT_EQ(names, (std::vector<std::string>{"Jiho", "M1", "S1"}));
    EXPECT_EQ(TRegFile::FindValue(*key, "M1")->Data, std::string("\x1e\0\0\0", 4));
}

// The settings as the clock writes them, in each form a stray byte or another program may
// leave them in.
std::string SettingsText(const char* header)
{
    return std::string(header) + "\r\n\r\n[" + Key + "]\r\n\"Jiho\"=dword:00000002\r\n\"Sound1\"=\"D:\\\\音\\\\時報.wav\"\r\n";
}

// Adds no byte order mark, so a case that wants one puts it in front itself.
std::string Utf16Le(const std::string& text) { return TTextCodec::ToUtf16Le(text); }

// Swaps the two bytes of each unit. The bound i + 1 keeps a last odd byte from being swapped with
// something past the end.
std::string Utf16Be(const std::string& text)
{
    std::string bytes = Utf16Le(text);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}

const std::string Version5 = SettingsText("Windows Registry Editor Version 5.00");

struct StrayBytes {
    const char* Name;
    std::string Bytes;
    bool SoundRead;       // Sound1 is read; otherwise its line is named
    const char* Cause;    // what the note must say
};

void PrintTo(const StrayBytes& c, std::ostream* os) { *os << c.Name; }

class RegFileStrayBytes : public ::testing::TestWithParam<StrayBytes> {};

// Whatever the stray bytes are, "Jiho" is read and one note tells the cause. A run of NULs gives a
// single note with its length and not one for each byte.
TEST_P(RegFileStrayBytes, ReadWhatCanBeReadAndNameTheCause)
{
    const StrayBytes& c = GetParam();
    const TRegFile file = ParseOk(c.Bytes);
    TRegFile copy = file;
    const TRegFile::TKey* key = copy.FindKey(Key);
    ASSERT_NE(key, nullptr);
    ASSERT_NE(TRegFile::FindValue(*key, "Jiho"), nullptr);
    EXPECT_EQ(TRegFile::FindValue(*key, "Jiho")->Data, std::string("\2\0\0\0", 4));
    const TRegValue* sound = TRegFile::FindValue(*key, "Sound1");
    if (c.SoundRead) {
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->Data, "D:\\音\\時報.wav");
    } else {
        EXPECT_EQ(sound, nullptr);
    }
    ASSERT_EQ(file.Unread().size(), 1u);
    EXPECT_NE(file.Unread()[0].What.find(c.Cause), std::string::npos) << file.Unread()[0].What;
    EXPECT_EQ(file.Unread()[0].Line == 0, c.SoundRead);
    // Written back in a form that reads whole.
    const TRegFile back = ParseOk(file.Serialize());
    EXPECT_TRUE(back.Unread().empty());
    // Writing drops the stray bytes but none of the values that were read.
    EXPECT_EQ(back.Keys()[0].Values, file.Keys()[0].Values);
}

// NulPadding appends 4096 NULs, and the note must give that number. Three NULs behind UTF-16 text
// are an odd count, one unit and a half, and are still told as padding with all 3 counted. In the
// forms without a mark the byte order has to come from the text itself.
INSTANTIATE_TEST_SUITE_P(
    Table, RegFileStrayBytes,
    ::testing::Values(
        StrayBytes{"NulInAString",
                   "REGEDIT4\r\n\r\n[" + Key + "]\r\n\"Jiho\"=dword:00000002\r\n\"Sound1\"=\"D:\\\\" + std::string("\0", 1) +
                       "音.wav\"\r\n",
                   false, "NUL バイトがあります"},
        StrayBytes{"NulPadding", SettingsText("REGEDIT4") + std::string(4096, '\0'), true, "NUL バイトが 4096 個"},
        StrayBytes{"Utf16OddLength", "\xFF\xFE" + Utf16Le(Version5) + "x", true, "奇数"},
        StrayBytes{"Utf16NulPadding", "\xFF\xFE" + Utf16Le(Version5) + std::string(3, '\0'), true, "NUL バイトが 3 個"},
        StrayBytes{"Utf16WithoutMark", Utf16Le(Version5), true, "バイト順マーク (BOM) のない UTF-16"},
        StrayBytes{"Utf16BigEndian", "\xFE\xFF" + Utf16Be(Version5), true, "ビッグエンディアン"},
        StrayBytes{"Utf16BigEndianWithoutMark", Utf16Be(Version5), true, "バイト順マーク (BOM) のない UTF-16"}),
    [](const ::testing::TestParamInfo<StrayBytes>& info) { return std::string(info.param.Name); });

// A store on a file of its own for each test. Dir must be declared before Backend, as File() reads
// it while Backend is being made, and Backend before Store, which works on it. Neither the file
// nor its folder exists until a test or the store makes them.
class StoreFile : public ::testing::Test {
protected:
    std::filesystem::path File() const { return Dir.Path / "mirtel" / "registry.reg"; }

    // copy_file throws when the target exists, so a test that installs several fixtures removes
    // the file in between.
    void Install(const char* fixture)
    {
        std::filesystem::create_directories(File().parent_path());
        std::filesystem::copy_file(std::filesystem::path(MIRTEL_FIXTURES) / fixture, File());
    }

    TempFolder Dir;
    TRegFileBackend Backend{File()};
    TSettingsStore Store{Backend};
    FakeWindow Window;
    FakeDialog Dialog;
};

TEST_F(StoreFile, FirstRunThenFirstSave)
{
    TClockSettings live;
    Store.LoadAtStartup(live, Window);
    EXPECT_TRUE(Store.TakeNotices().empty());
    EXPECT_EQ(live, FirstRunDefaults);
    std::string text = ReadAll(File());
    // Counting "=" counts values, since no name or text here contains one. The first start writes
    // 27; the eight sounds are added by the first save from the dialog, which gives the 35 below.
    EXPECT_EQ(std::count(text.begin(), text.end(), '='), 27);
    // The window's first place in hex: 1e1 is 481 and f3 is 243.
    EXPECT_NE(text.find("[" + Key + "]\n\"Jiho\"=dword:00000000\n\"Top\"=dword:000001e1\n\"Left\"=dword:000000f3\n"),
              std::string::npos);

    Dialog.Sounds[ssChime30] = "/home/me/chimes/half.wav";
    Store.SaveDialogValues(Dialog, Window);
    text = ReadAll(File());
    EXPECT_EQ(std::count(text.begin(), text.end(), '='), 35);
    // An unset sound is written as an empty string, not left out.
    EXPECT_NE(text.find("\"Sound1\"=\"\"\n"), std::string::npos);
    EXPECT_NE(text.find("\"Sound3\"=\"/home/me/chimes/half.wav\"\n"), std::string::npos);
    Store.ReloadSettings(live);
    EXPECT_EQ(live.Sounds[ssChime00], "");
    EXPECT_EQ(live.Sounds[ssChime30], "/home/me/chimes/half.wav");
    // The temporary file of the save must not stay behind.
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".new"));
}

TEST_F(StoreFile, WindowsExportsLoad)
{
    for (const char* fixture : {"regedit4_crlf.reg", "regedit4_cp932.reg", "regedit5_utf16.reg"}) {
        SCOPED_TRACE(fixture);
        // Each fixture starts from no file, or copy_file in Install would throw on the second
        // round.
        std::filesystem::remove(File());
        Install(fixture);
        TClockSettings live;
        Store.LoadAtStartup(live, Window);
        EXPECT_TRUE(Store.TakeNotices().empty());
        // The same settings are stored in all three fixtures, so these checks are shared; the
        // sounds differ, as each file tests characters of its own encoding. The -200 shows that a
        // dword is read back as a signed number.
        EXPECT_EQ(Window.TopValue, 100);
        EXPECT_EQ(Window.LeftValue, -200);
        EXPECT_EQ(live.ChimeMode, cmHalfHourly);
        EXPECT_EQ(live.Alarms[0], (TDailyAlarm{7, 30, 0, true}));
        EXPECT_EQ(live.Alarms[2], (TDailyAlarm{23, 59, 59, true}));
        EXPECT_EQ(live.Countdowns[1], (TCountdownPreset{0, 45}));
        EXPECT_EQ(live.HideSeconds, 3);
        EXPECT_TRUE(live.StayOnTop && !live.FixedPosition && live.NoExitConfirmation &&
                    live.HideOnClick && live.FourDigitYear);
        if (std::string(fixture) == "regedit4_crlf.reg") {
            EXPECT_EQ(live.Sounds[ssChime00], "C:\\WINDOWS\\Media\\時報.wav");
            EXPECT_EQ(live.Sounds[ssChime30], "C:\\say \"half\".wav");
            EXPECT_EQ(live.Sounds[ssTimer1], std::string("%USERPROFILE%\\alarm.wav"));
            EXPECT_EQ(live.Sounds[ssCountdown], "C:\\end.wav");
        } else if (std::string(fixture) == "regedit4_cp932.reg") {
            // 表, ソ and 能 end in the byte of the backslash, which the export leaves as it is.
            EXPECT_EQ(live.Sounds[ssChime00], "C:\\表示\\ソフト\\能.wav");
            EXPECT_EQ(live.Sounds[ssChime30], "D:\\表\\時報.wav");
        } else {
            EXPECT_EQ(live.Sounds[ssChime00], "D:\\音\\時報.wav");
            EXPECT_EQ(live.Sounds[ssChime30], "%USERPROFILE%\\サウンド\\三十分.wav");
        }
        // A save keeps the other key and the form of the file.
        const std::string before = ReadAll(File());
        // Saving the position rewrites the whole file, so it shows whether the rest is kept.
        Store.SaveWindowPosition(Window);
        const std::string text = ReadAll(File());
        // Ten bytes reach past the start of the header, "REGEDIT4" with its line end or the mark
        // with four UTF-16 characters, enough to show that the form did not change.
        EXPECT_EQ(text.substr(0, 10), before.substr(0, 10));
        const TSoundPaths sounds = live.Sounds;
        Store.ReloadSettings(live);
        EXPECT_EQ(live.HideSeconds, 3);
        EXPECT_EQ(live.Sounds, sounds);
        EXPECT_EQ(ParseOk(text).Keys().size(), ParseOk(before).Keys().size());
    }
}

class StoreFileUnchanged : public StoreFile, public ::testing::WithParamInterface<const char*> {};

// "保存終了" with what the dialog loaded: the file is the same to the byte.
TEST_P(StoreFileUnchanged, SaveWritesTheSameBytes)
{
    // An empty parameter means no fixture: the clock makes the file itself, with one first start
    // and one save from the dialog.
    if (GetParam()[0]) {
        Install(GetParam());
    } else {
        TClockSettings live;
        Store.LoadAtStartup(live, Window);
        Dialog.Sounds[ssChime30] = "/home/me/chimes/half.wav";
        Store.SaveDialogValues(Dialog, Window);
    }
    const std::string before = ReadAll(File());
    TClockSettings live;
    Store.LoadAtStartup(live, Window);
    // A new dialog, filled from the file alone. The fixture's Dialog still holds what was set
    // above and would hide a value that was not loaded.
    FakeDialog dialog;
    Store.LoadDialogValues(dialog);
    Store.SaveDialogValues(dialog, Window);
    EXPECT_TRUE(Store.TakeNotices().empty());
    EXPECT_EQ(ReadAll(File()), before);
}

// Picked by index, in the order of the values below; the empty parameter could not be a test name.
const char* const UnchangedNames[] = {"ClocksOwnAscii", "Cp932", "Unicode"};

INSTANTIATE_TEST_SUITE_P(Forms, StoreFileUnchanged, ::testing::Values("", "regedit4_cp932_ja.reg", "regedit5_wine_ja.reg"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(UnchangedNames[info.index]);
                         });

// The two fixtures differ in the list they store. The data holds a NUL after each entry and one
// more at the end, so its length is given below: 3+1+6+1+3+1+3+1+1 = 20 bytes with 能, 16 without
// it.
struct JapaneseExport {
    const char* Fixture;
    TRegFile::TFormat Format;
    std::string Multi;  // the multi-string under 日本語キー
};

void PrintTo(const JapaneseExport& e, std::ostream* os) { *os << e.Fixture; }

class StoreFileJapanese : public StoreFile, public ::testing::WithParamInterface<JapaneseExport> {};

TEST_P(StoreFileJapanese, ReadsAndKeepsTheTextInItsForm)
{
    Install(GetParam().Fixture);
    TClockSettings live;
    Store.LoadAtStartup(live, Window);
    EXPECT_TRUE(live.FourDigitYear);
    EXPECT_EQ(live.Sounds[ssChime00], "C:\\Windows\\Media\\時報.wav");
    EXPECT_EQ(live.Sounds[ssChime15], "");
    EXPECT_EQ(live.Sounds[ssChime30], "%USERPROFILE%\\サウンド\\三十分.wav");
    EXPECT_EQ(live.Sounds[ssChime45], "C:\\表示\\ソフト\\能.wav");
    EXPECT_EQ(live.Sounds[ssTimer1], "D:\\音\\アラーム \"朝\".wav");

    // Another path with 朝 before a quote, as the dialog hands it over.
    FakeDialog dialog;
    Store.LoadDialogValues(dialog);
    // A quote right after 朝, then 表 and a final backslash. In code page 932 表 ends in the byte of
    // the backslash, so this tests escaping just before a quote and at the end of a string.
    dialog.Sounds[ssTimer2] = "C:\\朝\"\\表\\";
    Store.SaveDialogValues(dialog, Window);
    TRegFile file = ParseOk(ReadAll(File()));
    EXPECT_EQ(file.Format(), GetParam().Format);
    Store.ReloadSettings(live);
    EXPECT_EQ(live.Sounds[ssTimer1], "D:\\音\\アラーム \"朝\".wav");
    EXPECT_EQ(live.Sounds[ssTimer2], "C:\\朝\"\\表\\");

    // The clock does not use this key, so a save must carry it through with its name, its types
    // and the order of its bytes. The empty name below asks for the key's default value.
    const TRegFile::TKey* key = file.FindKey(Key + "\\日本語キー");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->Path, Key + "\\日本語キー");
    EXPECT_EQ(*TRegFile::FindValue(*key, "展開"), (TRegValue{TRegType::ExpandString, std::string("%USERPROFILE%\\音\\時報.wav\0", 29)}));
    EXPECT_EQ(*TRegFile::FindValue(*key, "一覧"), (TRegValue{TRegType::MultiString, GetParam().Multi}));
    EXPECT_EQ(*TRegFile::FindValue(*key, ""), (TRegValue{TRegType::String, "既定"}));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, StoreFileJapanese,
    ::testing::Values(JapaneseExport{"regedit4_cp932_ja.reg", TRegFile::TFormat::Regedit4Cp932,
                                     std::string("朝\0表示\0ソ\0能\0\0", 20)},
                      JapaneseExport{"regedit5_wine_ja.reg", TRegFile::TFormat::Regedit5,
                                     std::string("朝\0表示\0ソ\0\0", 16)}),
    [](const ::testing::TestParamInfo<JapaneseExport>& info) {
        return std::string(info.index == 0 ? "Cp932" : "Unicode");
    });

struct Unreadable {
    const char* Name;
    std::string Bytes;
    const char* Why;  // what the notice must say of it
};

void PrintTo(const Unreadable& u, std::ostream* os) { *os << u.Name; }

class StoreFileUnreadable : public StoreFile, public ::testing::WithParamInterface<Unreadable> {};

// A file that is refused as a whole is renamed, told about once and replaced by the first-run
// defaults. The notice must name both the file and the place it went to, or the user could not
// find the old settings.
TEST_P(StoreFileUnreadable, IsMovedAsideNeverOverwritten)
{
    std::filesystem::create_directories(File().parent_path());
    const std::string& garbage = GetParam().Bytes;
    WriteAll(File(), garbage);

    TClockSettings live;
    Store.LoadAtStartup(live, Window);
    const std::vector<std::string> notices = Store.TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(File().string()), std::string::npos);
    EXPECT_NE(notices[0].find(GetParam().Why), std::string::npos) << notices[0];

    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(File().parent_path()))
        if (entry.path().filename().string().rfind("registry.reg.unreadable-", 0) == 0)
            aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(notices[0].find(aside[0].string()), std::string::npos);
    // Compared inside EXPECT_TRUE, so a failure does not print both texts, which run to 17 MiB in
    // one case.
    EXPECT_TRUE(ReadAll(aside[0]) == garbage);
    // Then on as on a first start.
    EXPECT_EQ(live, FirstRunDefaults);
    EXPECT_NE(ReadAll(File()).find("\"Top\"=dword:000001e1"), std::string::npos);
}

// HugeLine is well formed but has more than 17 << 20 = 17825792 bytes, over the reading limit of
// 16777216. Its size alone makes it unreadable.
INSTANTIATE_TEST_SUITE_P(
    Table, StoreFileUnreadable,
    ::testing::Values(
        Unreadable{"OnlyNulBytes", std::string(4096, '\0'), "NUL バイトしかありません"},
        Unreadable{"Utf16WithoutHeader", Utf16Le("hello\r\n"), "REGEDIT4"},
        Unreadable{"HugeLine", "REGEDIT4\n[K]\n\"a\"=\"" + std::string(17 << 20, 'x') + "\"\n", "大きすぎます"},
        Unreadable{"NoHeader", "[" + Key + "]\n", "REGEDIT4"}),
    [](const ::testing::TestParamInfo<Unreadable>& info) { return std::string(info.param.Name); });

// Finds copies by the start of their name, as what follows the hyphen is not known beforehand. The
// order of the result is whatever the folder gives.
std::vector<std::filesystem::path> KeptAside(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("registry.reg.unreadable-", 0) == 0)
            aside.push_back(entry.path());
    return aside;
}

// Spoil gets the clock's own text, so the damage is the one difference from a good file.
struct PartlyRead {
    const char* Name;
    // The clock's own file made into the one the user has.
    std::function<std::string(const std::string&)> Spoil;
    const char* Told;  // what the notice must say
};

void PrintTo(const PartlyRead& c, std::ostream* os) { *os << c.Name; }

// Replaces the eight characters of the first header, which text must start with. The UTF-16 cases
// need it, since that form goes with the version 5 header.
std::string AsVersion5(const std::string& text)
{
    return "Windows Registry Editor Version 5.00" + text.substr(std::string("REGEDIT4").size());
}

class StoreFilePartlyRead : public StoreFile, public ::testing::WithParamInterface<PartlyRead> {};

// A file the store can read in part is read in part, told once, and kept as it was beside the
// file that the first save writes.
TEST_P(StoreFilePartlyRead, IsReadToldOnceAndKeptBeforeTheFirstSave)
{
    TClockSettings live;
    Store.LoadAtStartup(live, Window);
    std::string text = ReadAll(File());
    const std::size_t jiho = text.find("\"Jiho\"=dword:00000000");
    ASSERT_NE(jiho, std::string::npos);
    // The 21 characters are the name in quotes (6), "=dword:" (7) and eight digits. The value 2
    // differs from the first-run 0, so a later 2 proves that the file was read and not replaced by
    // defaults.
    text.replace(jiho, 21, "\"Jiho\"=dword:00000002");
    const std::string spoilt = GetParam().Spoil(text);
    WriteAll(File(), spoilt);

    live = TClockSettings();
    Store.LoadAtStartup(live, Window);
    EXPECT_EQ(live.ChimeMode, 2);
    EXPECT_EQ(live.Countdowns[0].Minutes, FirstRunDefaults.Countdowns[0].Minutes);
    std::vector<std::string> notices = Store.TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(File().string()), std::string::npos);
    EXPECT_NE(notices[0].find(GetParam().Told), std::string::npos) << notices[0];
    // Loading alone changes nothing on disk: the spoilt file stays in place, and no copy is made
    // before something is to be written.
    EXPECT_TRUE(ReadAll(File()) == spoilt);
    EXPECT_TRUE(KeptAside(File().parent_path()).empty());

    // Told once: the dialog's reads find the same file.
    Store.LoadDialogValues(Dialog);
    Store.ReloadSettings(live);
    EXPECT_TRUE(Store.TakeNotices().empty());
    EXPECT_EQ(Dialog.Chime, 2);

    // The first save would lose what could not be read, so the file is set aside first and the
    // notice says where.
    Store.SaveDialogValues(Dialog, Window);
    notices = Store.TakeNotices();
    const std::vector<std::filesystem::path> aside = KeptAside(File().parent_path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadAll(aside[0]) == spoilt);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(aside[0].string()), std::string::npos) << notices[0];
    const TRegFile saved = ParseOk(ReadAll(File()));
    EXPECT_TRUE(saved.Unread().empty());
    TRegFile copy = saved;
    EXPECT_EQ(TRegFile::FindValue(*copy.FindKey(Key), "Jiho")->Data, std::string("\2\0\0\0", 4));

    // The file now reads whole: nothing more is kept or told.
    Store.SaveDialogValues(Dialog, Window);
    EXPECT_TRUE(Store.TakeNotices().empty());
    EXPECT_EQ(KeptAside(File().parent_path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoreFilePartlyRead,
    ::testing::Values(
        PartlyRead{"TypoInAHandEdit", [](const std::string& t) { return t + "\"Sound1\"=\"/home/me/a.wav\n"; },
                   "31 行目「\"Sound1\"=\"/home/me/a.wav」: 引用符が閉じていません"},
        PartlyRead{"NulInAString",
                   [](const std::string& t) { return t + "\"Sound1\"=\"/home/" + std::string(1, '\0') + "a.wav\"\n"; },
                   "31 行目「\"Sound1\"=\"/home/<NUL>a.wav\"」: NUL バイトがあります"},
        PartlyRead{"StrayBytesInALine", [](const std::string& t) { return t + "\"Sound1\"=\xE9\xFF\n"; },
                   "31 行目「\"Sound1\"=\xEF\xBF\xBD"},
        PartlyRead{"NulPadding", [](const std::string& t) { return t + std::string(512, '\0'); }, "NUL バイトが 512 個"},
        PartlyRead{"Utf16WithoutMark", [](const std::string& t) { return Utf16Le(AsVersion5(t)); }, "BOM"},
        PartlyRead{"Utf16BigEndian", [](const std::string& t) { return "\xFE\xFF" + Utf16Be(AsVersion5(t)); },
                   "ビッグエンディアン"},
        PartlyRead{"Utf16OddLength", [](const std::string& t) { return "\xFF\xFE" + Utf16Le(AsVersion5(t)) + "x"; },
                   "奇数"}),
    [](const ::testing::TestParamInfo<PartlyRead>& info) { return std::string(info.param.Name); });

// The key's own line spoilt: its values belong to no key, so the start writes the first-run
// defaults, and the file as it was is kept before that write.
TEST_F(StoreFile, SpoiltKeyLineKeepsTheFileBeforeTheFirstRunWrite)
{
    TClockSettings live;
    Store.LoadAtStartup(live, Window);
    std::string text = ReadAll(File());
    const std::size_t bracket = text.find(Key + "]");
    ASSERT_NE(bracket, std::string::npos);
    // Removes the closing bracket alone. The line no longer parses as a key, and the 27 values
    // under it have no key to go to.
    text.erase(bracket + Key.size(), 1);
    WriteAll(File(), text);

    live = TClockSettings();
    Store.LoadAtStartup(live, Window);
    EXPECT_EQ(live, FirstRunDefaults);
    const std::vector<std::string> notices = Store.TakeNotices();
    // The first notice tells what could not be read, the second where the old file was kept.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0].find("3 行目「[" + Key + "」: キーの行が不正です"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("4 行目「\"Jiho\"=dword:00000000」: 読めないキーの行の下にあります"), std::string::npos)
        << notices[0];
    // The key line and its 27 values make 28 unread lines. The notice ends with "18 more", so it
    // lists ten of them.
    EXPECT_NE(notices[0].find("・ほか 18 件"), std::string::npos) << notices[0];
    const std::vector<std::filesystem::path> aside = KeptAside(File().parent_path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadAll(aside[0]) == text);
    EXPECT_NE(notices[1].find(aside[0].string()), std::string::npos) << notices[1];
    EXPECT_TRUE(ParseOk(ReadAll(File())).Unread().empty());
}

TEST_F(StoreFile, FifoIsMovedAsideWithoutWaitingForAWriter)
{
    std::filesystem::create_directories(File().parent_path());
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // does so here.
    ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
    // Only a guard: a load that waits for a writer would wait forever.
    alarm(60);
    TClockSettings live;
    Store.LoadAtStartup(live, Window);
    alarm(0);
    const std::vector<std::string> notices = Store.TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("通常のファイルではありません"), std::string::npos) << notices[0];
    EXPECT_EQ(live, FirstRunDefaults);
    // symlink_status looks at the name itself, so a link to a regular file would not pass. The
    // FIFO must be gone from this name and a real file stand in its place.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(File())));
    int fifos = 0;
    for (const auto& entry : std::filesystem::directory_iterator(File().parent_path()))
        fifos += entry.is_fifo() && entry.path().filename().string().rfind("registry.reg.unreadable-", 0) == 0;
    EXPECT_EQ(fifos, 1);
}

// Which file a save has to replace, and with which permissions the result must end up.
struct FileKind {
    const char* Name;
    bool Linked;  // registry.reg is a relative symbolic link to a file in another folder
    std::filesystem::perms Mode;
};

void PrintTo(const FileKind& k, std::ostream* os) { *os << k.Name; }

class StoreFileKinds : public StoreFile, public ::testing::WithParamInterface<FileKind> {};

TEST_P(StoreFileKinds, SaveReplacesTheNamedFileAndKeepsItsMode)
{
    const FileKind& kind = GetParam();
    const std::filesystem::path target = kind.Linked ? Dir.Path / "dotfiles" / "registry.reg" : File();
    std::filesystem::create_directories(File().parent_path());
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(std::filesystem::path(MIRTEL_FIXTURES) / "regedit4_crlf.reg", target);
    // The link's text is resolved from the folder the link is in, so ../dotfiles leads from mirtel
    // to the folder beside it.
    if (kind.Linked)
        std::filesystem::create_symlink("../dotfiles/registry.reg", File());
    std::filesystem::permissions(target, kind.Mode);

    TClockSettings live;
    Store.LoadAtStartup(live, Window);
    EXPECT_EQ(live.HideSeconds, 3);
    // Set after the load, which fills in the window's position. 321 is 141 in hex, as looked for
    // below.
    Window.TopValue = 321;
    Store.SaveWindowPosition(Window);

    // Renaming a new file over the link would turn it into a plain file and leave the target with
    // the old settings. The link must survive and the target hold the new value.
    EXPECT_EQ(std::filesystem::is_symlink(File()), kind.Linked);
    EXPECT_NE(ReadAll(target).find("\"Top\"=dword:00000141"), std::string::npos);
    EXPECT_EQ(std::filesystem::status(target).permissions(), kind.Mode);
    // Both folders are searched, as the temporary file might lie beside the link or beside the
    // target. Apart from the lock file, nothing but .reg files may remain.
    for (const auto& folder : {File().parent_path(), target.parent_path()})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(entry.path().extension(), entry.path().filename() == "registry.reg.lock" ? ".lock" : ".reg")
                << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoreFileKinds,
    ::testing::Values(FileKind{"Plain0644", false, std::filesystem::perms(0644)},
                      FileKind{"Plain0600", false, std::filesystem::perms(0600)},
                      FileKind{"Linked0644", true, std::filesystem::perms(0644)},
                      FileKind{"Linked0640", true, std::filesystem::perms(0640)}),
    [](const ::testing::TestParamInfo<FileKind>& info) { return std::string(info.param.Name); });

TEST_F(StoreFile, ReadOnlyFileIsReadButNeverReplaced)
{
    Install("regedit4_crlf.reg");
    // Replacing a file by renaming needs rights on the folder, not on the file, so mode 0444 alone
    // would not stop a save. The refusal has to come from the store.
    std::filesystem::permissions(File(), std::filesystem::perms(0444));
    const std::string before = ReadAll(File());

    TClockSettings live;
    Store.LoadAtStartup(live, Window);
    EXPECT_TRUE(Store.TakeNotices().empty());
    EXPECT_EQ(live.HideSeconds, 3);
    EXPECT_EQ(Window.TopValue, 100);
    const std::string why = "\n設定ファイル '" + File().string() +
                            "' に保存できません（読み取り専用のファイルです）。元のファイルはそのまま残っています。";
    try {
        Store.SaveWindowPosition(Window);
        ADD_FAILURE() << "the save went through";
    } catch (const TStoreError& e) {
        // The message starts with the value at which the save stopped: "Top" is the first one of a
        // position save, "Sound1" the first of a save from the dialog.
        EXPECT_EQ(e.what(), "'Top' の設定に失敗しました" + why);
    }
    try {
        Store.SaveDialogValues(Dialog, Window);
        ADD_FAILURE() << "the save went through";
    } catch (const TStoreError& e) {
        EXPECT_EQ(e.what(), "'Sound1' の設定に失敗しました" + why);
    }
    EXPECT_EQ(ReadAll(File()), before);
    EXPECT_EQ(std::filesystem::status(File()).permissions(), std::filesystem::perms(0444));
    Store.ReloadSettings(live);
    EXPECT_EQ(live.HideSeconds, 3);
}

TEST_F(StoreFile, KeyRemovedWhileRunning)
{
    TClockSettings live;
    Store.LoadAtStartup(live, Window);
    std::filesystem::remove(File());
    // Returns the message of a TStoreError, or an empty string when nothing is thrown. Any other
    // exception goes through and fails the test.
    const auto error = [](const std::function<void()>& op) {
        try {
            op();
        } catch (const TStoreError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    const std::string why = "\n設定ファイル '" + File().string() +
                            "' がないため保存できません。何も保存されていません。キーは次に時計を起動したときに初期設定で作られます。";
    // The loads read each value on their own and note each fault.
    EXPECT_EQ(error([&] { Store.LoadDialogValues(Dialog); }), "");
    const std::vector<TReadFault> faults = Store.TakeUntoldFaults();
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults.front().Message, "'Jiho' の取得に失敗しました");
    EXPECT_EQ(error([&] { Store.SaveDialogValues(Dialog, Window); }), "'Sound1' の設定に失敗しました" + why);
    EXPECT_EQ(error([&] { Store.ReloadSettings(live); }), "");
    EXPECT_EQ(error([&] { Store.SaveWindowPosition(Window); }), "'Top' の設定に失敗しました" + why);
    EXPECT_FALSE(std::filesystem::exists(File()));
    // Only a start makes the key again.
    Store.LoadAtStartup(live, Window);
    EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST_F(StoreFile, DefaultFileFollowsXdgConfigHome)
{
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because the pointer from getenv may become invalid with the next setenv.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", Dir.Path.c_str(), 1);
    EXPECT_EQ(TRegFileBackend::DefaultFile(), File());
    // A relative path does not count, and the default falls back to .config under HOME, which must
    // therefore be set where this test runs.
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ(TRegFileBackend::DefaultFile(),
              std::filesystem::path(std::getenv("HOME")) / ".config/mirtel/registry.reg");
    // The environment belongs to the whole process, so the old state, set or unset, is put back
    // for the tests that follow.
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST_F(StoreFile, TwoWritersLoseNothing)
{
    TClockSettings live;
    Store.LoadAtStartup(live, Window);
    // Each thread has a backend of its own, so the two meet in the file alone, as two programs
    // would. Opening and closing the key for each value makes 200 separate changes to the file per
    // thread.
    const auto writer = [this](const std::string& prefix) {
        TRegFileBackend backend(File());
        for (int i = 0; i < 200; ++i) {
            TRegistry reg(backend);
            reg.OpenKey(TSettingsStore::KeyPath, false);
            reg.WriteInteger(prefix + std::to_string(i), i);
            reg.CloseKey();
        }
    };
    std::thread a(writer, "A");
    std::thread b(writer, "B");
    a.join();
    b.join();
    TRegFile file = ParseOk(ReadAll(File()));
    // The 27 values of the first start and 200 from each writer. If both read the same state and
    // then wrote, the later one would drop the other's value and the count would be lower.
    EXPECT_EQ(file.FindKey(Key)->Values.size(), 27u + 400u);
}

// The state that save number i leaves: every value says i.
void FillDialog(FakeDialog& dialog, FakeWindow& window, int i)
{
    for (int slot = 0; slot < 8; ++slot)
        dialog.Sounds[slot] = "/sounds/" + std::to_string(i) + "-" + std::to_string(slot) + ".wav";
    dialog.Chime = i % 4;
    // i has to fit into 16 bits, or the cast would change it; the callers stay below 30000.
    dialog.Positions.fill(static_cast<std::int16_t>(i));
    // Check c is bit c of i: for i = 5, checks 0 and 2 are on.
    for (int c = 0; c < 8; ++c)
        dialog.Checks[c] = (i >> c) & 1;
    // The position carries i as well, with Left as its negative, so a reader can take i from Top
    // and work out the other values.
    window.TopValue = i;
    window.LeftValue = -i;
}

TEST_F(StoreFile, KilledWhileSavingLeavesOneWholeState)
{
    TClockSettings live;
    Store.LoadAtStartup(live, Window);
    std::mt19937 random(20261216);
    for (int round = 0; round < 300; ++round) {
        // The child sends one byte here after each finished save, which lets the parent count
        // saves without sharing memory.
        int progress[2];
        ASSERT_EQ(pipe(progress), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(progress[0]);
            TRegFileBackend backend(File());
            TSettingsStore store(backend);
            FakeDialog dialog;
            FakeWindow window;
            for (int i = 1;; ++i) {
                // Numbers differ from save to save, so a mix of two states shows. The remainder
                // keeps them within the 16 bits of the positions.
                FillDialog(dialog, window, (round * 1000 + i) % 30000);
                store.SaveDialogValues(dialog, window);
                if (write(progress[1], "x", 1) != 1)
                    _exit(1);
            }
        }
        // With the parent's copy of the writing end closed, a child that dies early makes the read
        // below return 0 and the test fail, where it would otherwise wait forever.
        close(progress[1]);
        // Let a random number of saves finish, then kill somewhere inside the next one.
        const int saves = std::uniform_int_distribution<int>(1, 4)(random);
        char byte;
        // At least one save has finished after this loop, so the file holds a state of FillDialog
        // and not the first-run defaults.
        for (int s = 0; s < saves; ++s)
            ASSERT_EQ(read(progress[0], &byte, 1), 1);
        // SIGKILL cannot be caught, so the child gets no chance to tidy up. Waiting for its end
        // before the file is read makes sure that it no longer writes or holds the lock.
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(progress[0]);

        FakeDialog loaded;
        FakeWindow window;
        // Made anew for each round, as a clock started after the crash would do; nothing is
        // remembered from before.
        TRegFileBackend backend(File());
        TSettingsStore store(backend);
        ASSERT_NO_THROW(store.LoadDialogValues(loaded)) << "round " << round;
        ASSERT_TRUE(store.TakeNotices().empty()) << "round " << round;
        store.LoadAtStartup(live, window);
        FakeDialog expected;
        FakeWindow expectedWindow;
        // The kill may fall before or after the new file takes its place, so either state is
        // right. The expected values are worked out from the Top that was found, and all others
        // have to match it.
        FillDialog(expected, expectedWindow, window.TopValue);
        ASSERT_EQ(loaded.Sounds, expected.Sounds) << "round " << round;
        ASSERT_EQ(loaded.Positions, expected.Positions);
        ASSERT_EQ(loaded.Checks, expected.Checks);
        ASSERT_EQ(window.LeftValue, -window.TopValue);
    }
}

// A registry file that dawdles a while after each key test, as a clock does that the system
// schedules late: the pause is work, not time, and differs from round to round.
class DawdlingBackend : public TRegFileBackend {
public:
    DawdlingBackend(const std::filesystem::path& file, unsigned spins) : TRegFileBackend(file), Spins(spins) {}
    bool KeyExists(const std::string& path) override
    {
        // The test comes first and the delay after it, which widens the gap between learning that
        // the key is missing and acting on it. That gap is where another clock can get in.
        const bool exists = TRegFileBackend::KeyExists(path);
        // volatile keeps the compiler from dropping the loop, whose result nobody uses.
        volatile unsigned sink = 0;
        for (unsigned i = 0; i < Spins; ++i)
            sink = i;
        return exists;
    }

private:
    unsigned Spins;
};

// Two clocks started at the same moment on an empty folder: the first saves its dialog, the
// second only its position. Whatever the order, the dialog's save is in the file at the end:
// first-run defaults written by the second clock after that save would undo it.
TEST_F(StoreFile, TwoClocksStartingTogetherLoseNoSave)
{
    // A memory file system where there is one: the race is in the locking, not in the disk.
    const std::filesystem::path shm = "/dev/shm";
    const TempFolder memory(access(shm.c_str(), W_OK) == 0 ? shm : std::filesystem::temp_directory_path());
    const std::filesystem::path file = memory.Path / "mirtel" / "registry.reg";
    constexpr int Rounds = 3000;

    // Two clocks, each started afresh for every round by a byte on its pipe.
    int go[2][2];
    // go carries the start signal to a clock and done its result back; each clock has its own pair
    // of pipes.
    int done[2][2];
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        ASSERT_EQ(pipe(go[c]), 0);
        ASSERT_EQ(pipe(done[c]), 0);
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            // Only the parent may hold a pipe's other end, or the clock never sees the end.
            for (int d = 0; d <= c; ++d) {
                close(go[d][1]);
                close(done[d][0]);
            }
            // Different seeds, so that the two clocks do not dawdle equally long in each round.
            std::mt19937 random(20261216 + c);
            char byte;
            // Ends when the parent closes its side, since read then returns 0. This is how the
            // clocks learn that the rounds are over.
            while (read(go[c][0], &byte, 1) == 1) {
                DawdlingBackend backend(file, std::uniform_int_distribution<unsigned>(0, 4000000)(random));
                TSettingsStore store(backend);
                FakeDialog dialog;
                FakeWindow window;
                TClockSettings live;
                // "k" reports a round without an error, "e" one in which the store threw. The
                // parent needs a byte in either case, or it would wait forever.
                char result = 'k';
                try {
                    store.LoadAtStartup(live, window);
                    // Clock 0 writes state 1 and clock 1 writes state 2, so the file shows which
                    // of them saved last.
                    FillDialog(dialog, window, 1 + c);
                    if (c == 0)
                        store.SaveDialogValues(dialog, window);
                    else
                        store.SaveWindowPosition(window);
                } catch (const TStoreError&) {
                    result = 'e';
                }
                if (write(done[c][1], &result, 1) != 1)
                    _exit(1);
            }
            // _exit ends the copy of the test process without running its exit handlers or the
            // fixture's destructors, which belong to the parent.
            _exit(0);
        }
        close(go[c][0]);
        close(done[c][1]);
    }

    int lost = 0;
    std::string firstLoss;
    for (int round = 0; round < Rounds; ++round) {
        // Both clocks have answered by now, so neither is still using the folder that is removed
        // here.
        std::filesystem::remove_all(file.parent_path());
        for (int c = 0; c < 2; ++c)
            ASSERT_EQ(write(go[c][1], "g", 1), 1);
        // Both answers are awaited before the file is read, so the checks see the final state.
        for (int c = 0; c < 2; ++c) {
            char result = 0;
            ASSERT_EQ(read(done[c][0], &result, 1), 1);
            ASSERT_EQ(result, 'k') << "round " << round << ": a store operation failed";
        }

        TRegFileBackend backend(file);
        TSettingsStore store(backend);
        FakeDialog loaded;
        FakeWindow window;
        TClockSettings live;
        // Loaded before the start below, because a start writes the defaults when the key is
        // missing and could cover up a loss.
        ASSERT_NO_THROW(store.LoadDialogValues(loaded)) << "round " << round;
        ASSERT_NO_THROW(store.LoadAtStartup(live, window)) << "round " << round;
        FakeDialog expected;
        FakeWindow expectedWindow;
        FillDialog(expected, expectedWindow, 1);
        // Top may be 1 or 2, as either clock may save its position last, and Left must go with it.
        // The dialog's values must be those of state 1, because clock 1 never saves a dialog.
        const bool whole = (window.TopValue == 1 || window.TopValue == 2) && window.LeftValue == -window.TopValue &&
                           loaded.Sounds == expected.Sounds && loaded.Chime == expected.Chime &&
                           loaded.Positions == expected.Positions && loaded.Checks == expected.Checks;
        // lost is raised only for a round that is not whole, and the comparison with 0 keeps the
        // text of the first such round.
        if (!whole && lost++ == 0)
            firstLoss = "round " + std::to_string(round) + ": Top " + std::to_string(window.TopValue) + ", Hide " +
                        std::to_string(loaded.Positions[15]) + ", Sound1 " + loaded.Sounds[0];
    }
    // Closing the pipes ends the loops of the clocks; waiting for them without closing first would
    // never return.
    for (int c = 0; c < 2; ++c) {
        close(go[c][1]);
        close(done[c][0]);
        int status = 0;
        EXPECT_EQ(waitpid(children[c], &status, 0), children[c]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(lost, 0) << "of " << Rounds << " rounds; the first: " << firstLoss;
}

// Over is the number of bytes by which the written file would pass MaxFileSize; 0 is the largest
// size still allowed.
struct LimitCase {
    const char* Name;
    long Over;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.Name; }

class StoreAtTheLimit : public StoreFile, public ::testing::WithParamInterface<LimitCase> {};

// Whatever the store writes, it reads back: a file of exactly the reading limit is written and
// read; one byte more is refused with the file's name and the old file kept.
TEST_P(StoreAtTheLimit, WritesOnlyWhatItReadsBack)
{
    TClockSettings live;
    Store.LoadAtStartup(live, Window);
    const std::string before = ReadAll(File());
    TRegFile contents = ParseOk(before);
    // A first padding of 1000 measures the size of everything else. Each further "x" adds one
    // byte, so if the file came to 2000 bytes, the padding for the limit itself would be 1000 +
    // 16777216 - 2000 = 16776216.
    TRegFile::SetValue(*contents.FindKey(Key), "Pad", {TRegType::String, std::string(1000, 'x')});
    const long size = static_cast<long>(contents.Serialize().size());
    const std::string pad(static_cast<std::size_t>(1000 + static_cast<long>(TRegFile::MaxFileSize) + GetParam().Over - size),
                          'x');
    TRegFile::SetValue(*contents.FindKey(Key), "Pad", {TRegType::String, pad});
    // Makes sure that the sum came out to the byte before the store is tried.
    ASSERT_EQ(static_cast<long>(contents.Serialize().size()), static_cast<long>(TRegFile::MaxFileSize) + GetParam().Over);

    const std::string error = ErrorOf([&] {
        TRegistry reg(Backend);
        reg.OpenKey(TSettingsStore::KeyPath, false);
        reg.WriteString("Pad", pad);
        reg.CloseKey();
    });
    if (GetParam().Over <= 0) {
        EXPECT_EQ(error, "");
        EXPECT_EQ(std::filesystem::file_size(File()), TRegFile::MaxFileSize + GetParam().Over);
    } else {
        EXPECT_NE(error.find(File().string()), std::string::npos) << error;
        EXPECT_NE(error.find("上限 16777216 バイト"), std::string::npos) << error;
        EXPECT_NE(error.find("元のファイルはそのまま残っています"), std::string::npos) << error;
        // The size is a matter of the whole file, so the message names the file and the limit but
        // not the value that happened to be written.
        EXPECT_EQ(error.find("'Pad'"), std::string::npos) << error;
        EXPECT_EQ(ReadAll(File()), before);
    }
    TClockSettings again;
    // In all cases the file must still be readable and the settings unchanged, whether the big
    // value was taken or refused.
    Store.LoadAtStartup(again, Window);
    EXPECT_TRUE(Store.TakeNotices().empty());
    EXPECT_EQ(again, live);
    TRegistry reg(Backend);
    reg.OpenKey(TSettingsStore::KeyPath, false);
    // After a refusal the value does not exist, and reading it gives an empty string.
    EXPECT_EQ(reg.ReadString("Pad").size(), GetParam().Over <= 0 ? pad.size() : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, StoreAtTheLimit,
                         ::testing::Values(LimitCase{"AtTheLimit", 0}, LimitCase{"OneByteOver", 1},
                                           LimitCase{"FarOver", 4096}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Someone else holding the lock keeps neither the start nor a save waiting past the patience
// given; the save says who is in the way and what was kept.
// A save that makes the file too large names no value: none of the 35 was kept.
TEST_F(StoreFile, OversizeSaveSaysWhatHappenedAndWhatWasKept)
{
    TClockSettings live;
    Store.LoadAtStartup(live, Window);
    const std::string before = ReadAll(File());
    // This one sound is as long as the whole file may be, so with the header and the other values
    // the limit is passed.
    Dialog.Sounds[0] = std::string(TRegFile::MaxFileSize, 'x');
    const std::string error = ErrorOf([&] { Store.SaveDialogValues(Dialog, Window); });
    // Only the start is compared: the rest of the bracket gives details that this test leaves
    // open.
    EXPECT_EQ(error.rfind("設定ファイル '" + File().string() + "' に保存できません（ファイルが大きくなりすぎます", 0), 0u)
        << error;
    EXPECT_NE(error.find("元のファイルはそのまま残っています"), std::string::npos) << error;
    EXPECT_EQ(error.find("Sound1"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(File()), before);
}

// The first start could not make the file while another program held its lock; later saves,
// which do not make the key, say why they fail and what happens next.
TEST_F(StoreFile, SaveAfterAFirstStartUnderAHeldLockSaysWhy)
{
    // No start has run yet, so the folder for the lock file has to be made here.
    std::filesystem::create_directories(File().parent_path());
    const int held = ::open((File().string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    // An flock lock belongs to one opening of the file. The store opens the lock file for itself
    // and is shut out, although both are in the same process, so this descriptor can stand for
    // another program.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // With no patience at all the first try decides, which keeps the test quick and independent of
    // timing.
    TRegFileBackend impatient(File(), std::chrono::milliseconds(0));
    TSettingsStore store(impatient);
    TClockSettings live;
    // Here a start does fail on a held lock, because it has to write the first file. With a file
    // already present it goes through, as the next test shows.
    const std::string started = ErrorOf([&] { store.LoadAtStartup(live, Window); });
    EXPECT_NE(started.find("を使用中です"), std::string::npos) << started;
    ::close(held);

    // Done twice with the lock released: the reason given must be the missing file, not the lock,
    // and must stay the same from save to save.
    for (int save = 0; save < 2; ++save) {
        const std::string saved = ErrorOf([&] { store.SaveDialogValues(Dialog, Window); });
        EXPECT_EQ(saved, "'Sound1' の設定に失敗しました\n設定ファイル '" + File().string() +
                             "' がないため保存できません。何も保存されていません。キーは次に時計を起動したときに初期設定で作られます。");
    }
    EXPECT_FALSE(std::filesystem::exists(File()));
    // A new start makes the key, after which saving works again.
    store.LoadAtStartup(live, Window);
    EXPECT_EQ(ErrorOf([&] { store.SaveDialogValues(Dialog, Window); }), "");
}

TEST_F(StoreFile, HeldLockDelaysNeitherStartNorSave)
{
    TClockSettings live;
    Store.LoadAtStartup(live, Window);
    const std::string before = ReadAll(File());
    // Opened without O_CREAT: the start above must have left the lock file behind.
    const int held = ::open((File().string() + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::atomic<bool> done{false};
    std::atomic<bool> released{false};
    // Guards against a store that waits without end. After 10000 sleeps of a millisecond it gives
    // up the lock, so a store that is stuck goes on and the test fails on released instead of
    // hanging.
    std::thread watchdog([&] {
        for (int i = 0; i < 10000 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!done) {
            released = true;
            ::flock(held, LOCK_UN);
        }
    });

    TRegFileBackend impatient(File(), std::chrono::milliseconds(0));
    TSettingsStore store(impatient);
    FakeWindow window;
    TClockSettings again;
    const std::string started = ErrorOf([&] { store.LoadAtStartup(again, window); });
    // Changed after the load, so the save would have something new to write if it got the lock.
    window.TopValue = 7;
    const std::string saved = ErrorOf([&] { store.SaveWindowPosition(window); });
    // Told to stop and joined before the descriptor is closed, because the thread may still use
    // it.
    done = true;
    watchdog.join();
    ::close(held);

    EXPECT_FALSE(released) << "the store waited for the lock";
    EXPECT_EQ(started, "");
    EXPECT_EQ(again, live);
    EXPECT_EQ(window.TopValue, 7);
    EXPECT_NE(saved.find("'Top' の設定に失敗しました\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find(File().string() + ".lock' を使用中です"), std::string::npos) << saved;
    EXPECT_NE(saved.find("元のファイルはそのまま残っています"), std::string::npos) << saved;
    EXPECT_EQ(ReadAll(File()), before);
}

// Suffix says whose place is taken: ".new" is the temporary file, ".lock" the lock. Make puts
// something there that the store cannot use as such.
struct LeftoverCase {
    const char* Name;
    const char* Suffix;
    void (*Make)(const std::filesystem::path&);
};

void PrintTo(const LeftoverCase& c, std::ostream* os) { *os << c.Name; }

class StoreLeftovers : public StoreFile, public ::testing::WithParamInterface<LeftoverCase> {};

// A leftover in the place of the temporary file or of the lock, of whatever kind, is moved out
// of the way, told about, and the save goes through.
TEST_P(StoreLeftovers, AreMovedOutOfTheWay)
{
    TClockSettings live;
    Store.LoadAtStartup(live, Window);
    // Throws away what the start may have told, so the count below covers the save alone.
    Store.TakeNotices();
    const std::filesystem::path leftover = File().string() + GetParam().Suffix;
    // The start has left a real lock file, which must go before Make can put something else under
    // its name.
    std::filesystem::remove(leftover);
    GetParam().Make(leftover);

    Window.TopValue = 321;
    EXPECT_EQ(ErrorOf([&] { Store.SaveWindowPosition(Window); }), "");
    EXPECT_NE(ReadAll(File()).find("\"Top\"=dword:00000141"), std::string::npos);
    const std::vector<std::string> notices = Store.TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("'" + leftover.string() + "'"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find(leftover.string() + ".leftover-"), std::string::npos) << notices[0];
    std::size_t moved = 0;
    // Counts the entries that bear the new name. A leftover is moved and kept, not deleted, since
    // it may be something of the user's.
    for (const auto& entry : std::filesystem::directory_iterator(File().parent_path()))
        moved += entry.path().string().rfind(leftover.string() + ".leftover-", 0) == 0;
    EXPECT_EQ(moved, 1u);
    // And the next save finds nothing in its way.
    Window.TopValue = 322;
    EXPECT_EQ(ErrorOf([&] { Store.SaveWindowPosition(Window); }), "");
    EXPECT_TRUE(Store.TakeNotices().empty());
}

// The folder in the place of the temporary file has a file in it, so a plain remove would fail on
// it. The two links point to a path that does not exist and to a name in the same folder; the
// store has to judge the link itself and not what it leads to.
INSTANTIATE_TEST_SUITE_P(
    Table, StoreLeftovers,
    ::testing::Values(
        LeftoverCase{"TempFolder", ".new",
                     [](const std::filesystem::path& p) {
                         std::filesystem::create_directory(p);
                         std::ofstream(p / "kept") << "x";
                     }},
        LeftoverCase{"DanglingLockLink", ".lock",
                     [](const std::filesystem::path& p) { std::filesystem::create_symlink("/nonexistent/x/y", p); }},
        LeftoverCase{"LockLinkElsewhere", ".lock",
                     [](const std::filesystem::path& p) {
                         std::filesystem::create_symlink(p.parent_path() / "elsewhere", p);
                     }},
        LeftoverCase{"LockFolder", ".lock", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        LeftoverCase{"LockFifo", ".lock", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// A write the system refuses names the file, the cause in the system's words and what was
// kept. A file size limit stands in for a full disk.
TEST_F(StoreFile, RefusedWriteNamesFileCauseAndWhatWasKept)
{
    TClockSettings live;
    Store.LoadAtStartup(live, Window);
    const std::string before = ReadAll(File());
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the size limit sends SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with EFBIG and the store can report it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again. 64 bytes are fewer than
    // the settings need, so the write cannot complete.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Window.TopValue = 5;
    const std::string error = ErrorOf([&] { Store.SaveWindowPosition(Window); });
    // Limit and handler are put back before the checks, as they hold for the whole process and
    // would also hit files written by the test framework or later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // Neither Top nor anything else was kept: the message is the file's, not the first value's.
    EXPECT_EQ(error, "設定ファイル '" + File().string() + "' に保存できません（" +
                         std::strerror(EFBIG) + "）。元のファイルはそのまま残っています。");
    EXPECT_EQ(ReadAll(File()), before);
    // The part of the temporary file written before the refusal must have been removed.
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".new"));
}

}  // namespace
}  // namespace mirtel::test
