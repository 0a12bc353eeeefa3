/*
 * Checks the window's transfers against a simulated sign. It covers byte exchanges over a
 * pseudo-terminal and the cancel and sleep lines of a batch run acting on the window. It also
 * covers the modal progress dialog shown when no batch session is set. The sign process is started
 * before Open so that its pty path can be written into setup.cfg as COM1.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTimer>
#include <chrono>
#include <vector>

#include "bench/batch/batch_runner.h"
#include "bench/batchwindow/scripted_dialogs.h"
#include "bench/batchwindow/window_controls.h"
#include "protocol/frame_text.h"
#include "tests/shell/window_fixture.h"
#include "tests/support/frame_bytes.h"
#include "tests/support/sim_process.h"

namespace {

// The probe frame text is converted once into wire bytes that every exchange sends.
const std::vector<std::uint8_t> kNoneWire = protocol::FrameTextToBytes(testsupport::kNoneProbeText);

TEST_F(WindowTest, ExchangesReadyBytesWithOrWithoutItsOwnLines)
{
    testsupport::SimProcess::Options options;
    options.tcp = false;
    options.ptyLink = home.File("sign-pty");
    testsupport::SimProcess sign(options);
    // COM=0 selects COM1, which SERIALPORTS maps to the sign's pty.
    Open("[PORT]\nCOM=0\n[SERIALPORTS]\nCOM1=" + sign.PtyPath() + "\n");

    // The second argument decides whether the exchange writes monitor lines. Byte 10 of the reply
    // is checked as the status.
    EXPECT_GT(form->ExchangeBytes(kNoneWire, false), 4);
    EXPECT_EQ(form->Reply().bytes[10], 0x00) << "status";
    EXPECT_TRUE(MonitorLines().empty()) << "a quiet exchange writes no PORT, SEND or RECV line";

    EXPECT_GT(form->ExchangeBytes(kNoneWire, true), 4);
    const auto lines = MonitorLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "[PORT]: COM1");
}

// "cancel 2" is accepted with status 0, and a count that is not a number is refused with status 2.
// The first transfer is cancelled once its second page is answered. Its scope closes before the
// second transfer starts, which never sees a cancel.
TEST_F(WindowTest, BatchCancelPressesCancelOfTheNextTransferAfterItsPages)
{
    Open(nullptr);
    batch::WindowControls controls(*form);
    batch::BatchRunner runner(controls, session);
    ASSERT_EQ(runner.RunLine("cancel 2"), 0);
    EXPECT_EQ(runner.RunLine("cancel two"), 2);

    {
        const auto first = form->BeginTransfer("Send");
        EXPECT_FALSE(first->PageAnswered());
        EXPECT_TRUE(first->PageAnswered()) << "Cancel once two pages are answered";
    }
    const auto second = form->BeginTransfer("Send");
    for (int page = 0; page < 50; ++page)
        EXPECT_FALSE(second->PageAnswered()) << "one cancel line, one transfer";
    EXPECT_EQ(kit::CancelledText(3, 7), "Cancelled after page 3 of 7");
}

// A script's sleep waits its time with the window's events running (a timer posted
// before it fires) through the window's own pump; a time below zero waits for
// nothing rather than for ever.
TEST_F(WindowTest, BatchSleepRunsTheWindowsEventsMeanwhile)
{
    Open(nullptr);
    batch::WindowControls controls(*form);
    batch::BatchRunner runner(controls, session);
    bool fired = false;
    // A zero-delay timer posted before the sleep fires only if the sleep pumps the window's
    // events.
    QTimer::singleShot(0, form.get(), [&fired] { fired = true; });
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(runner.RunLine("sleep 40"), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
    EXPECT_TRUE(fired);
    EXPECT_EQ(runner.RunLine("sleep -1"), 0);
}

TEST_F(WindowTest, ATransferOutsideBatchShowsAModalProgressDialog)
{
    Open(nullptr);
    // With no batch session, BeginTransfer behaves as it does outside batch and creates a
    // QProgressDialog.
    batch::SetBatchSession(*form, nullptr);
    {
        const auto progress = form->BeginTransfer("Send image");
        progress->Show("page 2 of 5", 496, 1240);
        const auto dialogs = form->findChildren<QProgressDialog*>();
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_TRUE(dialogs[0]->isVisible());
        EXPECT_EQ(dialogs[0]->windowModality(), Qt::WindowModal);
        EXPECT_EQ(dialogs[0]->value(), 496);
        EXPECT_TRUE(dialogs[0]->labelText().contains("page 2 of 5"));
        EXPECT_FALSE(progress->PageAnswered());
        // The cancel is noticed at the next PageAnswered, not at once.
        dialogs[0]->cancel();
        EXPECT_TRUE(progress->PageAnswered()) << "Cancel is seen after the page in flight";
    }
    // Leaving the scope ends the transfer and removes its dialog.
    EXPECT_TRUE(form->findChildren<QProgressDialog*>().empty()) << "the dialog closes with the transfer";
}

}  // namespace
