#include "tests/sim/display/panel_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "sim/panel/panel_files.h"

namespace paneltest {

std::vector<std::uint8_t> InstOptions(const TextOptions& o)
{
    std::vector<std::uint8_t> bytes(28, 0x00);
    bytes[7] = static_cast<std::uint8_t>(o.seconds >> 8);
    bytes[8] = static_cast<std::uint8_t>(o.seconds);
    bytes[11] = 0x01;
    bytes[13] = static_cast<std::uint8_t>(o.colour);
    bytes[14] = static_cast<std::uint8_t>(o.asianFont >> 8);
    bytes[15] = static_cast<std::uint8_t>(o.asianFont);
    bytes[16] = static_cast<std::uint8_t>(o.asciiFont >> 8);
    bytes[17] = static_cast<std::uint8_t>(o.asciiFont);
    bytes[20] = static_cast<std::uint8_t>(o.stay);
    bytes[21] = static_cast<std::uint8_t>(o.action);
    bytes[23] = static_cast<std::uint8_t>(o.speed);
    return bytes;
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
    return display::PanelModel(width, height, *sim::LoadVocabulary("", error), Fonts());
}

std::string Grid(const display::LedFrame& frame)
{
    std::string text = display::FrameText(frame);
    if (!text.empty()) text.pop_back();
    return text;
}

void Expect(const std::string& name, const display::LedFrame& frame, const std::string& golden)
{
    if (std::getenv("PANEL_PRINT")) std::cout << "GOLDEN " << name << "\n" << Grid(frame) << "\nEND\n";
    EXPECT_EQ(Grid(frame), golden) << name;
}

}  // namespace paneltest
