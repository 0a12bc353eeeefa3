/*
 * Builds the shared inputs for the panel tests: the INST option bytes and text programs in the
 * form the sign receives them, a panel model built on the default vocabulary and fonts that are
 * loaded once, and a text form of rendered frames that is compared against golden grids.
 */
#include "tests/sim/display/panel_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "protocol/content/inst_options.h"
#include "sim/panel/panel_files.h"

namespace paneltest {

std::vector<std::uint8_t> InstOptions(const TextOptions& o)
{
    protocol::content::InstOptions options;
    options.seconds = static_cast<std::uint16_t>(o.seconds);
    options.colour = static_cast<std::uint8_t>(o.colour);
    options.asianFont = static_cast<std::uint16_t>(o.asianFont);
    options.asciiFont = static_cast<std::uint16_t>(o.asciiFont);
    options.stay = static_cast<std::uint8_t>(o.stay);
    options.action = static_cast<std::uint8_t>(o.action);
    options.speed = static_cast<std::uint8_t>(o.speed);
    const std::vector<std::uint8_t> data = protocol::content::WriteInstOptions(options);
    // WriteInstOptions writes the whole block, but only the slice from kInstKeptFrom to
    // kInstKeptEnd is returned, so callers can put it after their own leading bytes.
    return {data.begin() + protocol::content::kInstKeptFrom, data.begin() + protocol::content::kInstKeptEnd};
}

display::ProgramView TextProgram(const std::string& gbkText, const TextOptions& options)
{
    display::ProgramView program;
    program.text.assign(gbkText.begin(), gbkText.end());
    program.options = InstOptions(options);
    return program;
}

std::shared_ptr<const display::PanelFonts> Fonts()
{
    // The static is built on the first call only. If loading throws, the initialiser has not
    // completed, so the next call tries again.
    static const std::shared_ptr<const display::PanelFonts> fonts = [] {
        std::string error;
        auto loaded = sim::LoadPanelFonts({}, error);
        if (!loaded) throw std::runtime_error(error);
        return loaded;
    }();
    return fonts;
}

display::PanelModel Model(int width, int height)
{
    std::string error;
    // Every model made here shares the one font set that Fonts returns.
    return display::PanelModel(width, height, *sim::LoadVocabulary("", error), Fonts());
}

std::string Grid(const display::LedFrame& frame)
{
    std::string text = display::FrameText(frame);
    // Drops the last character of FrameText's output, which leaves the rows joined by '\n' with no
    // trailing newline, the way the golden grids are written.
    if (!text.empty()) text.pop_back();
    return text;
}

void Expect(const std::string& name, const display::LedFrame& frame, const std::string& golden)
{
    // With PANEL_PRINT set to any value, each frame is printed between GOLDEN and END markers
    // before it is compared, so it can be copied into the goldens.
    if (std::getenv("PANEL_PRINT")) std::cout << "GOLDEN " << name << "\n" << Grid(frame) << "\nEND\n";
    EXPECT_EQ(Grid(frame), golden) << name;
}

}  // namespace paneltest
