/*
 * Renders a preview PNG of a sign's program. SentState rebuilds the panel state that a send leaves
 * behind, and SignPreview draws its first frame, loading the fonts only once.
 */
#include "fleet/sign_preview.h"

#include <algorithm>

#include "display/panel_model.h"
#include "panel_files/led_png.h"
#include "protocol/content/inst_options.h"

namespace fleet {

display::PanelState SentState(const std::vector<std::uint8_t>& instData)
{
    namespace content = protocol::content;
    display::PanelState state;
    // Data shorter than the options gives a state with no program and no play table.
    if (instData.size() < content::kInstOptionBytes) return state;
    const content::InstOptions options = content::ReadInstOptions(instData);
    // The alias length is clamped to the bytes left, so an oversized one makes the text empty
    // instead of reaching past the end.
    const std::size_t textAt =
        content::kInstOptionBytes +
        std::min<std::size_t>(options.aliasLength, instData.size() - content::kInstOptionBytes);
    display::ProgramView program;
    program.text = display::SharedBytes(instData.begin() + static_cast<long>(textAt), instData.end());
    program.options.assign(instData.begin() + content::kInstKeptFrom,
                           instData.begin() + content::kInstKeptEnd);
    state.programs[options.startFileId] = std::move(program);
    state.ramTable = display::TableView{{options.startFileId}, 0, 0};
    return state;
}

SignPreview::SignPreview(display::Vocabulary vocabulary, panel_files::PanelFontFiles files)
    : vocabulary_(std::move(vocabulary)), files_(std::move(files))
{
}

SignPreview::Png SignPreview::Draw(int width, int height, const std::vector<std::uint8_t>& instData)
{
    // call_once loads the fonts once across the HTTP threads. A failure is kept too, so every
    // later call returns the same error without trying again.
    std::call_once(loaded_, [this] { fonts_ = panel_files::LoadPanelFonts(files_, fontError_); });
    if (!fonts_) return {{}, fontError_};
    const display::PanelModel model(width, height, vocabulary_, fonts_);
    const std::vector<std::uint8_t> png =
        panel_files::LedFramePng(model.Render(SentState(instData), 0).frame);
    return {std::string(png.begin(), png.end()), {}};
}

}  // namespace fleet
