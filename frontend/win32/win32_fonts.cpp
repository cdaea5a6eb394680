/*
 * Lists the installed font faces, picks one for each role and makes fonts from the picks.
 * Installed gathers the families from GDI, sorts them and appends the registry's substitute names;
 * the constructor passes that list and the system's message font to TFontChoice once, and Make
 * later only reads the stored names.
 */
#include "win32_fonts.h"

#include <windows.h>

#include <algorithm>

#include "wide_text.h"
#include "win32_dpi.h"

namespace mirtel {

namespace {

// GDI calls this once for each family and character set, so a name can come several times. A face
// reported first for Western and then for Shift-JIS text stays one entry, with Japanese turned
// true by the second call. Returning TRUE keeps the enumeration going.
int CALLBACK AddFamily(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM found)
{
    auto& faces = *reinterpret_cast<std::vector<TInstalledFace>*>(found);
    // The faces named with "@" are the same faces turned for vertical text.
    if (font->lfFaceName[0] == L'@')
        return TRUE;
    const std::string name = Utf8FromWide(font->lfFaceName);
    const bool scalable = (type & RASTER_FONTTYPE) == 0;
    const bool japanese = font->lfCharSet == SHIFTJIS_CHARSET;
    // The flag's name says the opposite of what it means: set, the pitch is variable.
    const bool proportional = (metrics->tmPitchAndFamily & TMPF_FIXED_PITCH) != 0;
    const auto same = std::find_if(faces.begin(), faces.end(), [&](const TInstalledFace& f) { return f.Name == name; });
    if (same == faces.end()) {
        faces.push_back({name, scalable, japanese, proportional});
    } else {
        same->Scalable = same->Scalable || scalable;
        same->Japanese = same->Japanese || japanese;
    }
    return TRUE;
}

// A font substitute's name may carry a character set after a comma.
std::wstring FaceOf(const std::wstring& entry) { return entry.substr(0, entry.find(L',')); }

void AddSubstitutes(std::vector<TInstalledFace>& faces)
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes", 0,
                      KEY_READ, &key) != ERROR_SUCCESS)
        return;
    // Only the faces present before the loop count as targets, so a substitute never resolves
    // through another substitute.
    const std::size_t families = faces.size();
    for (DWORD i = 0;; ++i) {
        wchar_t name[LF_FACESIZE * 2] = {};
        wchar_t target[LF_FACESIZE * 2] = {};
        DWORD nameLength = LF_FACESIZE * 2;
        // The last character is held back and stays zero, since registry data need not end in a
        // null.
        DWORD targetBytes = sizeof target - sizeof(wchar_t);
        DWORD type = 0;
        const LONG read =
            RegEnumValueW(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(target), &targetBytes);
        if (read == ERROR_NO_MORE_ITEMS)
            break;
        if (read != ERROR_SUCCESS || type != REG_SZ)
            continue;
        // With "Arial Baltic,186" standing for "Arial,186", Arial Baltic is added with Arial's
        // flags, provided Arial is installed.
        const std::string to = Utf8FromWide(FaceOf(target));
        const auto installed = std::find_if(faces.begin(), faces.begin() + static_cast<std::ptrdiff_t>(families),
                                            [&](const TInstalledFace& f) { return f.Name == to; });
        if (installed != faces.begin() + static_cast<std::ptrdiff_t>(families))
            faces.push_back({Utf8FromWide(FaceOf(name)), installed->Scalable, installed->Japanese,
                             installed->Proportional});
    }
    RegCloseKey(key);
}

}  // namespace

std::vector<TInstalledFace> TWin32Fonts::Installed()
{
    std::vector<TInstalledFace> faces;
    const HDC screen = GetDC(nullptr);
    LOGFONTW any{};
    // DEFAULT_CHARSET with an empty face name asks for all families in all their character sets.
    any.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(screen, &any, &AddFamily, reinterpret_cast<LPARAM>(&faces), 0);
    ReleaseDC(nullptr, screen);
    // In the order of their names, so that the same system always gives the same stand-in.
    std::sort(faces.begin(), faces.end(), [](const TInstalledFace& a, const TInstalledFace& b) { return a.Name < b.Name; });
    AddSubstitutes(faces);
    return faces;
}

TWin32Fonts::TWin32Fonts()
{
    const std::vector<TInstalledFace> installed = Installed();
    NONCLIENTMETRICSW metrics;
    const std::string message =
        TWin32Dpi::NonClientMetrics(metrics, TWin32Dpi::Designed) ? Utf8FromWide(metrics.lfMessageFont.lfFaceName) : "";
    for (TRole role : {TRole::Gothic, TRole::Mincho, TRole::UiGothic, TRole::Display})
        Faces[static_cast<std::size_t>(role)] =
            WideFromUtf8(TFontChoice::Choose(role, installed, message)).value_or(L"");
}

// The minus sign makes pixels the height of the characters and not of the whole cell. The size is
// used as given, so it must already be scaled. The handle is not kept here: the caller has to free
// it with DeleteObject.
HFONT TWin32Fonts::Make(TRole role, int pixels, bool bold) const
{
    return CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       Face(role).c_str());
}

}  // namespace mirtel
