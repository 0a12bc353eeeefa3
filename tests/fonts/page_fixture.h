#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/fonts/font_page.h"
#include "tests/fonts/font_bytes.h"
#include "tests/support/page_driver.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bench_host.h"

namespace fontstest {

// The "Font" page in a temporary home folder whose _font folder holds font files
// the test makes.
class FontPageFixture : public ::testing::Test, protected testsupport::PageDriver {
protected:
    FontPageFixture() : PageDriver(page), host(home.Path()), page(host)
    {
        std::filesystem::create_directory(FontFolder());
    }

    std::string FontFolder() const { return home.File("_font"); }
    std::string FontFile(const std::string& name) const { return FontFolder() + "/" + name; }
    void MakeFont(const std::string& name, const FontHeaderFields& font)
    {
        WriteFile(FontFile(name), FontBytes(font));
    }

    // Picks a file of the font folder through "Open Font Dire".
    void OpenFolder(const std::string& anyFile)
    {
        host.fileAnswers = {FontFile(anyFile)};
        Click("BtnOpenFont");
    }
    // The monitor lines with a tag, as "[TAG]: text".
    std::vector<std::string> Lines(const std::string& tag) const
    {
        return testsupport::TaggedLines(host.monitorLines, tag);
    }
    std::vector<std::string> FilesIn(const std::string& folder) const
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempDir home;
    testsupport::TestBenchHost host;
    FontPage page;
};

}  // namespace fontstest
