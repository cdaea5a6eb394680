#pragma once

#include <array>
#include <string>

namespace mirtel {

// Every text of the clock's windows that the user reads, in UTF-8, as both front ends show it.
struct TUserTexts {
    // The main window.
    static constexpr const char* ClockCaption = "時計";
    // SpeedButton4 while the stopwatch runs, SpeedButton5 while a lap is held or can be.
    static constexpr const char* StopwatchStart = "start";
    static constexpr const char* StopwatchStop = "stop";
    static constexpr const char* StopwatchReset = "reset";
    static constexpr const char* StopwatchLap = "rap";
    static constexpr std::array<const char*, 5> SpeedButtonCaptions{"1", "2", "3", StopwatchStart, StopwatchReset};
    static constexpr const char* Panel2Idle = "00:00:00";

    // The popup menu.
    static constexpr const char* MenuSettings = "設定";
    static constexpr const char* MenuWindows = "Windows";
    static constexpr const char* MenuPowerOff = "終了";
    static constexpr const char* MenuReboot = "再起動";
    static constexpr const char* MenuLogOff = "ログオフ";
    static constexpr const char* MenuQuit = "終了";
    static constexpr const char* QuestionPowerOff = "終了しますか？";
    static constexpr const char* QuestionReboot = "再起動しますか？";
    static constexpr const char* QuestionLogOff = "ログオフしますか？";
    static constexpr const char* ConfirmationCaption = "確認";
    static constexpr const char* ConfirmationYes = "はい(&Y)";
    static constexpr const char* ConfirmationNo = "いいえ(&N)";

    // The settings dialog.
    static constexpr const char* DialogCaption = "設定";
    static constexpr std::array<const char*, 5> PageCaptions{"ＷａｖｅＦｉｌｅ", "時報／タイマー",
                                                             "カウントダウンタイマー", "オプション",
                                                             "Ｖｅｒｓｉｏｎ"};
    static constexpr std::array<const char*, 8> SoundRows{"００分時報", "１５分時報", "３０分時報", "４５分時報",
                                                          "タイマー１", "タイマー２", "タイマー３",
                                                          "カウントダウンタイマー"};
    // The captions of the dialog's controls, by the controls' names ("Button1", "Label10").
    struct TControlText {
        const char* Control;
        const char* Text;
    };
    static const std::array<TControlText, 41>& DialogControls();
    // The caption of the click-to-hide box, split where its seconds field stands over it.
    static constexpr const char* HideCaptionBefore = "左クリックで";
    static constexpr const char* HideCaptionGap = "　　　　　";
    static constexpr const char* HideCaptionAfter = "秒間消える";
    // The sound file dialog's one filter: what it is called and the names it takes.
    static constexpr const char* WavFilterName = "ＷＡＶファイル";
    static constexpr const char* WavFilterPattern = "*.wav";
    // Where the clock's messages come from, in their caption bar.
    static constexpr const char* MessageCaption = "MIRTEL";

    // The help file as start-up names it, and the manual that stands for it on this system.
    static constexpr const char* HelpFile = "Razeror.hlp";
    // The bare file name of the manual for a help file named at start-up: its folder dropped,
    // its last extension made ".html".
    static std::string ManualOf(const std::string& helpFile);
    static std::string ManualMissing(const std::string& manual);
    static std::string NoHelpViewer(const std::string& where);
};

}  // namespace mirtel
