#include "user_texts.h"

namespace mirtel {

std::string TUserTexts::ManualOf(const std::string& helpFile)
{
    std::string name = helpFile.substr(helpFile.find_last_of("/\\") + 1);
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
