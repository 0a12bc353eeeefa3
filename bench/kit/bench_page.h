#pragma once

namespace platform {
class Profile;
}

namespace kit {

// What the window asks of each of its pages; a page fills its own lists, grids and
// defaults in its constructor and answers these hooks. The window calls them in the
// order of its pages.
class BenchPage {
public:
    virtual ~BenchPage() = default;

    // Lists that come from setup.cfg (the program scripts, the option names of the
    // caption language): at start-up and again when the operator switches language,
    // each time before the captions are applied.
    virtual void LoadScriptLists(const platform::Profile& settings) { (void)settings; }
    // The page's own start-up, once, when the window is first shown: after its lists
    // and the captions, before the window reads the link settings.
    virtual void FormShow() {}
};

}  // namespace kit
