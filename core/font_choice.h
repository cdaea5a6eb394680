#pragma once

#include <string>
#include <vector>

namespace mirtel {

// A face family the system has, under the name it reports (UTF-8).
struct TInstalledFace {
    std::string Name;
    // Outline faces scale to any size; a bitmap face comes in the sizes it was drawn in only.
    bool Scalable = true;
    // It has the Japanese character set.
    bool Japanese = false;
    // Its letters have widths of their own, as the design's faces' do.
    bool Proportional = true;
};

// Which face stands in for each face of the design. The designed face is taken where the
// system has it; otherwise the first installed face of a chain that Windows 10 and 11 ship,
// then any installed face with the Japanese character set, and last the system's message face. Only faces that scale count: the windows follow each
// monitor's DPI, and the date and time are drawn as large as fits. A face counts under its
// Japanese or its English name, as the system reports one or the other by its language.
class TFontChoice {
public:
    enum class TRole {
        // "ＭＳ Ｐゴシック": the windows' own face.
        Gothic,
        // "ＭＳ Ｐ明朝": the buttons and the dialog's controls.
        Mincho,
        // "MS UI Gothic".
        UiGothic,
        // "System": the date, the time and the panels, bold.
        Display,
    };

    // Each step of the chain is one face under its names; the designed face first.
    static const std::vector<std::vector<std::string>>& Chain(TRole role);

    // The name to ask for, as the system reports it; or, when no face of the chain is installed,
    // the first Japanese face in the order given, a proportional one before others, then
    // messageFace, then the designed face's name.
    static std::string Choose(TRole role, const std::vector<TInstalledFace>& installed, const std::string& messageFace);
};

}  // namespace mirtel
