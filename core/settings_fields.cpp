/*
 * Holds the table that ties each setting to its stored name, its accessors in TClockSettings, its
 * limits and its dialog control, and answers the dialog's lookups from it. Each lookup scans the
 * constant rows from the top, so row order decides the order of the results of EnablingBoxes and
 * FieldsEnabledBy, while PageTabOrder sorts by the tab places in the rows. An up-down has no row
 * of its own: it shares that of the edit field with the same number.
 */
#include "settings_fields.h"

#include <algorithm>

namespace mirtel {

namespace {

using C = TDialogControl;

// Expands to two arguments, the getter and the setter; the setter passes the value through narrow
// before it is stored. The lambdas capture nothing, which lets them stand in a constexpr table.
#define MIRTEL_GET_SET(member, narrow)                                                       \
    [](const TClockSettings& s) -> std::int32_t { return static_cast<std::int32_t>(s.member); }, \
        [](TClockSettings& s, std::int32_t v) { s.member = narrow(v); }

// The -1 after the accessors is the sound slot, which only the sound rows have.
#define MIRTEL_CHIME(name, member, screen, page, tab)                                        \
    TSettingsField{name, TSettingsField::Chime, MIRTEL_GET_SET(member, NarrowToByte), -1, cmNone, 0, 3, false, 0, \
                   false, C{C::RadioGroup, 1}, 0, screen, page, tab, 0}

// One row serves two controls, so it takes two tab places: tab for the edit field and upDownTab
// for the up-down, both numbered n.
#define MIRTEL_NUMBER(name, member, first, min, max, typed, arrows, n, enabledBy, screen, page, tab, upDownTab) \
    TSettingsField{name, TSettingsField::Number, MIRTEL_GET_SET(member, NarrowToByte), -1, first, min, max, true, \
                   typed, arrows, C{C::Edit, n}, enabledBy, screen, page, tab, upDownTab}

// The first-run value is 0, so the model's constructor leaves these boxes unchecked.
#define MIRTEL_FLAG(name, member, n, screen, page, tab)                                       \
    TSettingsField{name, TSettingsField::Flag, MIRTEL_GET_SET(member, NarrowToFlag), -1, 0, 0, 1, false, 0, false, \
                   C{C::CheckBox, n}, 0, screen, page, tab, 0}

// The accessors are null because a sound is a path kept by slot, so Kind must be checked before
// either is called.
#define MIRTEL_SOUND(name, slot, screen)                                                      \
    TSettingsField{name, TSettingsField::Sound, nullptr, nullptr, slot, 0, 0, 0, false, 0, false,    \
                   C{C::ListBox, 1}, 0, screen, pgWaveFile, 0, 0}

// The Tab order as designed: on the alarms' page the chime choice, the nine edit fields, their
// nine up-downs, then the three alarm boxes; on the countdowns' page the six up-downs before the
// six edit fields; on the options' page the hide field and its up-down after the box whose
// caption holds them.
constexpr std::array<TSettingsField, SettingsFieldCount> Fields{{
    MIRTEL_CHIME("Jiho", ChimeMode, "時報の設定", pgJihoTimer, 1),
    MIRTEL_NUMBER("H1", Alarms[0].Hour, 0, 0, 23, 2, false, 1, 1, "タイマー１ 時", pgJihoTimer, 2, 11),
    MIRTEL_NUMBER("M1", Alarms[0].Minute, 0, 0, 59, 2, false, 2, 1, "タイマー１ 分", pgJihoTimer, 3, 12),
    MIRTEL_NUMBER("S1", Alarms[0].Second, 0, 0, 59, 2, false, 3, 1, "タイマー１ 秒", pgJihoTimer, 4, 13),
    MIRTEL_NUMBER("H2", Alarms[1].Hour, 0, 0, 23, 2, false, 4, 2, "タイマー２ 時", pgJihoTimer, 5, 14),
    MIRTEL_NUMBER("M2", Alarms[1].Minute, 0, 0, 59, 2, false, 5, 2, "タイマー２ 分", pgJihoTimer, 6, 15),
    MIRTEL_NUMBER("S2", Alarms[1].Second, 0, 0, 59, 2, false, 6, 2, "タイマー２ 秒", pgJihoTimer, 7, 16),
    MIRTEL_NUMBER("H3", Alarms[2].Hour, 0, 0, 23, 2, false, 7, 3, "タイマー３ 時", pgJihoTimer, 8, 17),
    MIRTEL_NUMBER("M3", Alarms[2].Minute, 0, 0, 59, 2, false, 8, 3, "タイマー３ 分", pgJihoTimer, 9, 18),
    MIRTEL_NUMBER("S3", Alarms[2].Second, 0, 0, 59, 2, false, 9, 3, "タイマー３ 秒", pgJihoTimer, 10, 19),
    MIRTEL_NUMBER("DM1", Countdowns[0].Minutes, 3, 0, 59, 2, false, 10, 0, "カウントダウンタイマー１ 分", pgCountdown, 7, 1),
    MIRTEL_NUMBER("DS1", Countdowns[0].Seconds, 0, 0, 59, 2, false, 11, 0, "カウントダウンタイマー１ 秒", pgCountdown, 8, 2),
    MIRTEL_NUMBER("DM2", Countdowns[1].Minutes, 5, 0, 59, 2, false, 12, 0, "カウントダウンタイマー２ 分", pgCountdown, 9, 3),
    MIRTEL_NUMBER("DS2", Countdowns[1].Seconds, 0, 0, 59, 2, false, 13, 0, "カウントダウンタイマー２ 秒", pgCountdown, 10, 4),
    MIRTEL_NUMBER("DM3", Countdowns[2].Minutes, 10, 0, 59, 2, false, 14, 0, "カウントダウンタイマー３ 分", pgCountdown, 11, 5),
    MIRTEL_NUMBER("DS3", Countdowns[2].Seconds, 0, 0, 59, 2, false, 15, 0, "カウントダウンタイマー３ 秒", pgCountdown, 12, 6),
    MIRTEL_NUMBER("Hide", HideSeconds, 5, 1, 10, 0, true, 16, 7, "消えるまでの秒数", pgOption, 5, 6),
    MIRTEL_FLAG("Timer1", Alarms[0].Enabled, 1, "タイマー１", pgJihoTimer, 20),
    MIRTEL_FLAG("Timer2", Alarms[1].Enabled, 2, "タイマー２", pgJihoTimer, 21),
    MIRTEL_FLAG("Timer3", Alarms[2].Enabled, 3, "タイマー３", pgJihoTimer, 22),
    MIRTEL_FLAG("Option1", StayOnTop, 4, "常に前面表示", pgOption, 1),
    MIRTEL_FLAG("Option2", FixedPosition, 5, "現在位置で固定", pgOption, 2),
    MIRTEL_FLAG("Option3", NoExitConfirmation, 6, "Windows 終了確認メッセージを出さない", pgOption, 3),
    MIRTEL_FLAG("Option4", HideOnClick, 7, "左クリックで　　　　　秒間消える", pgOption, 4),
    MIRTEL_FLAG("Option5", FourDigitYear, 8, "西暦を４桁で表示", pgOption, 7),
    MIRTEL_SOUND("Sound1", ssChime00, "００分時報"),
    MIRTEL_SOUND("Sound2", ssChime15, "１５分時報"),
    MIRTEL_SOUND("Sound3", ssChime30, "３０分時報"),
    MIRTEL_SOUND("Sound4", ssChime45, "４５分時報"),
    MIRTEL_SOUND("Sound5", ssTimer1, "タイマー１"),
    MIRTEL_SOUND("Sound6", ssTimer2, "タイマー２"),
    MIRTEL_SOUND("Sound7", ssTimer3, "タイマー３"),
    MIRTEL_SOUND("Sound8", ssCountdown, "カウントダウンタイマー"),
}};

#undef MIRTEL_GET_SET
#undef MIRTEL_CHIME
#undef MIRTEL_NUMBER
#undef MIRTEL_FLAG
#undef MIRTEL_SOUND

// The controls that edit no setting, with their places in the Tab order of their page.
struct TOtherControl {
    TDialogControl Control;
    TDialogPage Page;
    int TabPlace;
};
// The list box gets its place here, once. The eight sound rows all name it but carry tab place 0;
// with a place of their own they would put it in the order eight times.
constexpr TOtherControl OtherControls[] = {
    {{C::ListBox, 1}, pgWaveFile, 1},
    {{C::Button, 4}, pgWaveFile, 2},
    {{C::Button, 5}, pgWaveFile, 3},
    {{C::Button, 6}, pgWaveFile, 4},
};

}  // namespace

const std::array<TSettingsField, SettingsFieldCount>& SettingsFields() { return Fields; }

const TSettingsField* FieldOfControl(TDialogControl control)
{
    // {UpDown, 5} becomes {Edit, 5} and finds the M2 row. The parameter is a copy, so the caller's
    // control keeps its kind.
    if (control.Kind == C::UpDown)
        control.Kind = C::Edit;
    // Sound rows are passed over: all of them carry ListBox 1, and the first would answer for the
    // whole list.
    for (const TSettingsField& f : Fields)
        if (f.Kind != TSettingsField::Sound && f.Control == control)
            return &f;
    // Null for the list box, the buttons and any number without a row; callers that dereference
    // the result must ask for a control the table has.
    return nullptr;
}

const TSettingsField& SoundField(int slot)
{
    for (const TSettingsField& f : Fields)
        if (f.Kind == TSettingsField::Sound && f.Slot == slot)
            return f;
    // A slot that no row has gets the last row, Sound8, so the reference stays valid. The order of
    // the table matters here: the last row must remain a sound row.
    return Fields.back();
}

const char* SoundValueName(int slot) { return SoundField(slot).RegistryName; }

std::vector<TDialogControl> PageTabOrder(TDialogPage page)
{
    std::vector<std::pair<int, TDialogControl>> placed;
    for (const TSettingsField& f : Fields) {
        if (f.Page != page)
            continue;
        // Place 0 keeps a control out of the Tab order.
        if (f.TabPlace > 0)
            placed.emplace_back(f.TabPlace, f.Control);
        // A number row gives two entries. DM1 puts edit field 10 at place 7 and up-down 10 at
        // place 1, so after sorting the countdown page's six up-downs come before its edit fields.
        if (f.UpDownTabPlace > 0)
            placed.emplace_back(f.UpDownTabPlace, TDialogControl{C::UpDown, f.Control.Number});
    }
    for (const TOtherControl& other : OtherControls)
        if (other.Page == page)
            placed.emplace_back(other.TabPlace, other.Control);
    // Only the place is compared, so gaps between places do no harm and equal places would keep
    // the order in which they were gathered.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TDialogControl> order;
    for (const auto& [place, control] : placed)
        order.push_back(control);
    return order;
}

std::vector<TDialogControl> DialogTabOrder(TDialogPage page)
{
    // These four come first whatever the page, which is why the places in the table start from 1
    // on each page. A page without entries yields just these four.
    std::vector<TDialogControl> order{{C::Button, 1}, {C::Button, 2}, {C::Button, 3}, {C::PageControl, 1}};
    for (const TDialogControl& control : PageTabOrder(page))
        order.push_back(control);
    return order;
}

std::vector<int> EnablingBoxes()
{
    std::vector<int> boxes;
    // Each box is listed once, where it first appears: three rows each name boxes 1, 2 and 3 and
    // one names 7, giving 1, 2, 3, 7.
    for (const TSettingsField& f : Fields)
        if (f.EnabledBy && std::find(boxes.begin(), boxes.end(), f.EnabledBy) == boxes.end())
            boxes.push_back(f.EnabledBy);
    return boxes;
}

std::vector<int> FieldsEnabledBy(int checkBox)
{
    std::vector<int> fields;
    // Box 0 must give nothing: it marks rows that no box governs, and without the test it would
    // match them all, flags and sounds included. Box 1 gives 1, 2, 3 and box 7 gives 16, numbers
    // that hold for the edit fields and their up-downs alike.
    for (const TSettingsField& f : Fields)
        if (checkBox && f.EnabledBy == checkBox)
            fields.push_back(f.Control.Number);
    return fields;
}

}  // namespace mirtel
