#include "font_choice.h"

#include <algorithm>

namespace mirtel {

namespace {

using TChain = std::vector<std::vector<std::string>>;

// Face names are matched as the system matches them: ASCII letters in either case.
bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// The Japanese faces that Windows 10 and 11 install with every language, then those that come
// with the Japanese supplemental fonts. Japanese names in UTF-8: ＭＳ Ｐゴシック, ＭＳ ゴシック,
// ＭＳ Ｐ明朝, ＭＳ 明朝, 游明朝.
const std::vector<std::string> YuGothicUi{"Yu Gothic UI"};
const std::vector<std::string> MeiryoUi{"Meiryo UI"};
const std::vector<std::string> UiGothic{"MS UI Gothic"};
const std::vector<std::string> PGothic{"\xef\xbc\xad\xef\xbc\xb3 \xef\xbc\xb0\xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf",
                                       "MS PGothic"};
const std::vector<std::string> Gothic{"\xef\xbc\xad\xef\xbc\xb3 \xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf",
                                      "MS Gothic"};
const std::vector<std::string> PMincho{"\xef\xbc\xad\xef\xbc\xb3 \xef\xbc\xb0\xe6\x98\x8e\xe6\x9c\x9d", "MS PMincho"};
const std::vector<std::string> Mincho{"\xef\xbc\xad\xef\xbc\xb3 \xe6\x98\x8e\xe6\x9c\x9d", "MS Mincho"};
const std::vector<std::string> YuMincho{"\xe6\xb8\xb8\xe6\x98\x8e\xe6\x9c\x9d", "Yu Mincho"};
const std::vector<std::string> System{"System"};

}  // namespace

const TChain& TFontChoice::Chain(TRole role)
{
    static const TChain gothic{PGothic, YuGothicUi, MeiryoUi, UiGothic, Gothic};
    // A Mincho face keeps the design's look where there is one; a Gothic one is better than none.
    static const TChain mincho{PMincho, Mincho, YuMincho, YuGothicUi, MeiryoUi, UiGothic, Gothic};
    static const TChain uiGothic{UiGothic, YuGothicUi, MeiryoUi, PGothic, Gothic};
    static const TChain display{System, UiGothic, YuGothicUi, MeiryoUi, PGothic, Gothic};
    switch (role) {
    case TRole::Gothic: return gothic;
    case TRole::Mincho: return mincho;
    case TRole::UiGothic: return uiGothic;
    case TRole::Display: break;
    }
    return display;
}

std::string TFontChoice::Choose(TRole role, const std::vector<TInstalledFace>& installed, const std::string& messageFace)
{
    const TChain& chain = Chain(role);
    for (const auto& names : chain)
        for (const std::string& name : names)
            for (const TInstalledFace& face : installed)
                if (face.Scalable && SameName(face.Name, name))
                    return face.Name;
    // A face of another maker that has the Japanese texts is better than a message face that
    // may draw them as empty boxes.
    // A proportional one keeps the design's captions within their controls.
    for (bool proportional : {true, false})
        for (const TInstalledFace& face : installed)
            if (face.Scalable && face.Japanese && face.Proportional == proportional)
                return face.Name;
    return messageFace.empty() ? chain.front().front() : messageFace;
}

}  // namespace mirtel
