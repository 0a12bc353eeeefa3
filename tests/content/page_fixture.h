#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <string>
#include <vector>

#include "bench/content/inst_frame.h"
#include "tests/support/page_driver.h"
#include "tests/support/sim_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bench_host.h"

namespace contenttest {

// A page under test, talking through the send path to a signsim on loopback TCP.
template <typename Page>
class PageFixture : public ::testing::Test, protected testsupport::PageDriver {
protected:
    PageFixture() : PageDriver(page), sim(testsupport::SimProcess::Options{}), host(dir.Path()), page(host)
    {
        host.UseTcp(sim.TcpHost(), sim.TcpPort());
    }

    // Stores a text program on the sign as the "Send Text" page's frame would.
    void StoreProgram(std::uint16_t fileId, const std::string& alias, const std::string& text, int type = 0)
    {
        content::InstOptions o;
        o.startFileId = fileId;
        o.alias = alias;
        o.text.assign(text.begin(), text.end());
        o.programType = type;
        ASSERT_GT(host.SendFrame(content::BuildInstFrame(o).bytes), 0);
        ASSERT_EQ(host.Reply().bytes[10], 0x00);
    }

    // The last frame sent, as FrameText.
    std::string LastSent() const { return host.SentFrames().empty() ? "" : host.SentFrames().back(); }

    testsupport::TempDir dir;
    testsupport::SimProcess sim;
    testsupport::TestBenchHost host;
    Page page;
};

}  // namespace contenttest
