#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "display/panel_fonts.h"
#include "display/panel_state.h"
#include "display/vocabulary.h"
#include "panel_files/panel_files.h"

namespace fleet {

// The sign's state once it has taken a send: the program of the INST data under the
// fleet's file id, playing alone from the RAM play table since virtual time 0.
display::PanelState SentState(const std::vector<std::uint8_t>& instData);

// What a sign should show, one pixel per LED: the panel model's frame at the start of
// the program, as the PNG signsim's panel draws. The glyph fonts are read on the first
// preview, so a server that is never asked for one never reads them.
class SignPreview {
public:
    explicit SignPreview(display::Vocabulary vocabulary, panel_files::PanelFontFiles files = {});

    struct Png {
        std::string bytes;
        std::string error;  // the font that could not be read
    };
    Png Draw(int width, int height, const std::vector<std::uint8_t>& instData);

private:
    display::Vocabulary vocabulary_;
    panel_files::PanelFontFiles files_;
    std::once_flag loaded_;
    std::shared_ptr<const display::PanelFonts> fonts_;
    std::string fontError_;
};

}  // namespace fleet
