/*
 * Checks the line TPlatformNotice::Line gives for a Qt platform string: empty for none and for
 * xcb, otherwise one line with the plugin's name and what is lost on it.
 */
#include <gtest/gtest.h>

#include "platform_notice.h"

namespace mirtel::test {
namespace {

struct Case {
    const char* Name;
    const char* Platform;
    // The plugin the line names; nullptr when there is no line.
    const char* Named;
};

class PlatformNotice : public testing::TestWithParam<Case> {};

TEST_P(PlatformNotice, SaysWhatIsLostOffX11)
{
    const std::string line = TPlatformNotice::Line(GetParam().Platform);
    // Returning here keeps the null Named out of the string built below.
    if (!GetParam().Named) {
        EXPECT_EQ(line, "");
        return;
    }
    EXPECT_EQ(line.rfind(std::string("mirtel: Qt platform \"") + GetParam().Named + "\": ", 0), 0u) << line;
    for (const char* lost : {"place its window", "stay on top", "keep off the taskbar"})
        EXPECT_NE(line.find(lost), std::string::npos) << lost;
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

// The plugin's name ends at a colon (options) or a semicolon (list), and the first in a list
// decides: "wayland;xcb" gives a line for wayland, "xcb;wayland" gives none.
INSTANTIATE_TEST_SUITE_P(Platforms, PlatformNotice,
                         testing::Values(Case{"none", "", nullptr}, Case{"xcb", "xcb", nullptr},
                                         Case{"xcb_with_options", "xcb:nomitshm", nullptr},
                                         Case{"xcb_first_of_a_list", "xcb;wayland", nullptr},
                                         Case{"wayland", "wayland", "wayland"},
                                         Case{"wayland_first_of_a_list", "wayland;xcb", "wayland"},
                                         Case{"with_options", "offscreen:fontengine=freetype", "offscreen"}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace mirtel::test
