/*
 * Holds the settings dialog's captions in a fixed table and builds the help texts from names given
 * at run time.
 */
#include "user_texts.h"

namespace mirtel {

const std::array<TUserTexts::TControlText, 41>& TUserTexts::DialogControls()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good. A new row needs the count raised here, in the return type and in the header; a count
    // larger than the rows leaves null pointers at the end.
    static const std::array<TControlText, 41> Controls{{
        {"Button1", "保存終了"},
        {"Button2", "変更破棄"},
        {"Button3", "Ｈｅｌｐ"},
        {"Button4", "設定"},
        {"Button5", "Ｔｅｓｔ"},
        {"Button6", "設定解除"},
        {"RadioGroup1", "時報の設定"},
        {"RadioButton1", "なし"},
        {"RadioButton2", "一時間毎"},
        {"RadioButton3", "三十分毎"},
        {"RadioButton4", "十五分毎"},
        {"CheckBox1", "タイマー１"},
        {"CheckBox2", "タイマー２"},
        {"CheckBox3", "タイマー３"},
        {"Label1", "時"},
        {"Label2", "分"},
        {"Label3", "秒"},
        {"Label4", "時"},
        {"Label5", "分"},
        {"Label6", "秒"},
        {"Label7", "時"},
        {"Label8", "分"},
        {"Label9", "秒"},
        {"Label10", "カウントダウンタイマー１"},
        {"Label11", "分"},
        {"Label12", "秒"},
        {"Label13", "カウントダウンタイマー２"},
        {"Label14", "分"},
        {"Label15", "秒"},
        {"Label16", "カウントダウンタイマー３"},
        {"Label17", "分"},
        {"Label18", "秒"},
        {"CheckBox4", "常に前面表示"},
        {"CheckBox5", "現在位置で固定"},
        {"CheckBox6", "Windows 終了確認メッセージを出さない"},
        {"CheckBox7", "左クリックで　　　　　秒間消える"},
        {"CheckBox8", "西暦を４桁で表示"},
        {"Label19", "MIRTEL 時計"},
        {"Label20", "Ｖｅｒ　０．３"},
        {"Label21", "作成: MIRTEL の開発者たち"},
        {"Label22", "ご意見・不具合はプロジェクトの課題管理へ"},
    }};
    return Controls;
}

std::string TUserTexts::ManualOf(const std::string& helpFile)
{
    // With no separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // kept.
    std::string name = helpFile.substr(helpFile.find_last_of("/\\") + 1);
    // The folder is already gone, so a dot in its name cannot be taken for the extension.
    // "a.b.hlp" becomes "a.b.html"; a name without a dot just gains ".html".
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return name + ".html";
}

std::string TUserTexts::ManualMissing(const std::string& manual)
{
    return "ヘルプファイル " + manual + " が見つかりません。";
}

std::string TUserTexts::NoHelpViewer(const std::string& where)
{
    return "ヘルプを表示するプログラム（Web ブラウザー）が見つかりませんでした。\n"
           "ヘルプファイルは次の場所にあります。ブラウザーで開いてください。\n" +
           where;
}

}  // namespace mirtel
