#pragma once

#include <string_view>

#include "platform/profile.h"

namespace fonts {

// setup.cfg's switch for the font page's special panel: [FONT] FONT_PANEL above 0.
inline constexpr std::string_view kFontSection = "FONT";
inline constexpr std::string_view kFontPanelKey = "FONT_PANEL";

inline bool FontPanelShown(const platform::Profile& settings)
{
    return settings.ReadInt(kFontSection, kFontPanelKey, 0) > 0;
}

}  // namespace fonts
