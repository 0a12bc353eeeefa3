#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/panel_model.h"
#include "display/panel_state.h"

namespace paneltest {

// The shipped vocabulary's positions and codes, by name.
enum Action { Hold, MoveLeft, MoveRight, MoveUp, MoveDown, ScrollLeft, ScrollUp, Snow, Twinkle, HoldFlash };
enum Speed { Fastest, Fast, Medium, Slow, Slowest };
enum Colour { Red, Green, Yellow, Blue, Pink, Cyan, White, Black };
inline constexpr int kAscii5x7 = 256;
inline constexpr int kAscii6x12 = 257;
inline constexpr int kAscii8x16 = 258;
inline constexpr int kAscii16x32 = 260;
inline constexpr int kGb16 = 528;

struct TextOptions {
    int action = Hold;
    int speed = Fastest;
    int stay = 0;  // position: 0 s, 1 s, 2 s, 3 s, 5 s ...
    int colour = Red;
    int asciiFont = kAscii5x7;
    int asianFont = kGb16;
    int seconds = 0;
};

// INST data bytes 3 to 30 of a text program with these options.
std::vector<std::uint8_t> InstOptions(const TextOptions& options);
display::ProgramView TextProgram(const std::string& gbkText, const TextOptions& options = {});

// The panel's fonts, read once from the Debian packages for all tests.
std::shared_ptr<const display::PanelFonts> Fonts();
display::PanelModel Model(int width, int height);

// The frame as the golden grids are written: rows joined by '\n'.
std::string Grid(const display::LedFrame& frame);

// Checks a frame against its golden grid. Set PANEL_PRINT=1 to print every frame as
// the golden grids are written.
void Expect(const std::string& name, const display::LedFrame& frame, const std::string& golden);
inline void Expect(const std::string& name, const display::PanelView& view, const std::string& golden)
{
    Expect(name, view.frame, golden);
}

}  // namespace paneltest
