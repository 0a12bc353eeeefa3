#include "fleet/sign_preview.h"

#include "display/panel_model.h"
#include "panel_files/led_png.h"
#include "protocol/words.h"

namespace fleet {
namespace {

// An INST's data: 33 bytes of header (the alias's length at 13, the alias and text's
// at 31), the alias, the text.
constexpr std::size_t kInstHeader = 33;

}  // namespace

display::PanelState SentState(const std::vector<std::uint8_t>& instData)
{
    display::PanelState state;
    if (instData.size() < kInstHeader) return state;
    const std::size_t textAt =
        kInstHeader + std::min<std::size_t>(instData[13], instData.size() - kInstHeader);
    display::ProgramView program;
    program.text = display::SharedBytes(instData.begin() + static_cast<long>(textAt), instData.end());
    program.options.assign(instData.begin() + 3, instData.begin() + 31);
    state.programs[protocol::WordAt(instData, 1)] = std::move(program);
    state.ramTable = display::TableView{{protocol::WordAt(instData, 1)}, 0, 0};
    return state;
}

SignPreview::SignPreview(display::Vocabulary vocabulary, panel_files::PanelFontFiles files)
    : vocabulary_(std::move(vocabulary)), files_(std::move(files))
{
}

SignPreview::Png SignPreview::Draw(int width, int height, const std::vector<std::uint8_t>& instData)
{
    std::call_once(loaded_, [this] { fonts_ = panel_files::LoadPanelFonts(files_, fontError_); });
    if (!fonts_) return {{}, fontError_};
    const display::PanelModel model(width, height, vocabulary_, fonts_);
    const std::vector<std::uint8_t> png =
        panel_files::LedFramePng(model.Render(SentState(instData), 0).frame);
    return {std::string(png.begin(), png.end()), {}};
}

}  // namespace fleet
