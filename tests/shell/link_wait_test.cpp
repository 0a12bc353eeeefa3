/*
 * Checks that the window keeps handling its events while a serial exchange waits for a reply. A
 * virtual sign on a pty either never answers or answers late, and the SERIALPORTS mapping points
 * COM1 at it; ComboBox9 holds the wait in milliseconds. Timers and a paint counter show that
 * events keep running during the wait. A click made during an exchange starts no second exchange,
 * and a click queued during a transfer job runs only after the job has ended.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "tests/shell/window_fixture.h"
#include "tests/support/frame_bytes.h"
#include "tests/support/sim_process.h"

namespace {

// The hex frame sent in each test.
const std::string& kNoneProbe = testsupport::kNoneProbeText;

// A window whose COM1 is a virtual sign on a pty that never answers.
class SilentSignWindowTest : public WindowTest {
protected:
    // The sign must be created before Open, because the settings text carries its pty path.
    void OpenOnASilentSign(const char* timeoutMs)
    {
        testsupport::SimProcess::Options options;
        options.tcp = false;
        options.ptyLink = home.File("sign-pty");
        options.extraArgs = {"--fault", "silent"};
        sign = std::make_unique<testsupport::SimProcess>(options);
        // COM=0 selects the first port, COM1, which the SERIALPORTS section maps to the sign's
        // pty.
        Open("[PORT]\nCOM=0\n[SERIALPORTS]\nCOM1=" + sign->PtyPath() + "\n");
        Find<QComboBox>("ComboBox9")->setCurrentText(timeoutMs);
    }

    std::unique_ptr<testsupport::SimProcess> sign;
};

TEST_F(SilentSignWindowTest, KeepsRunningItsEventsWhileAnExchangeWaitsForASilentSign)
{
    OpenOnASilentSign("1000");

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    // Over a one-second wait, a 50 ms timer ticks about 20 times if events keep running; the test
    // requires at least 10.
    timer.start(50);
    // A second send started from the window's own events while the first waits.
    QTimer::singleShot(200, form.get(), [this] { Find<QPushButton>("BtnSend1")->click(); });

    form->SetHexData(kNoneProbe);
    EXPECT_LE(form->SendFrameText(), 0) << "a silent sign gives no reply";

    EXPECT_GE(ticks, 10) << "the window's timer fires during the one-second wait";
    const auto lines = MonitorLines();
    // Exactly one [SEND] line, the first exchange's own.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("[SEND]: ", 0) == 0; }),
              1)
        << "the click during the wait starts no second exchange";
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        // Passes the event on, so the widget still paints normally.
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(SilentSignWindowTest, RepaintsThroughAThreeSecondWaitOnASilentSign)
{
    OpenOnASilentSign("3000");

    auto* monitor = Find<QWidget>("MemoOut");
    PaintCounter counter;
    monitor->installEventFilter(&counter);
    QTimer timer;
    // update only schedules a paint, so the counter grows only if events are processed during the
    // wait.
    QObject::connect(&timer, &QTimer::timeout, monitor, [monitor] { monitor->update(); });
    timer.start(100);

    QElapsedTimer clock;
    clock.start();
    form->SetHexData(kNoneProbe);
    EXPECT_LE(form->SendFrameText(), 0) << "a silent sign gives no reply";
    // Allows 100 ms of slack below the three-second wait.
    EXPECT_GE(clock.elapsed(), 2900) << "the exchange waited out its three seconds";
    EXPECT_GE(counter.paints, 10) << "the monitor is painted again and again during the wait";
}

// Presses and lets go of a button through the event queue, as the operator's click
// would arrive while the window is busy.
void QueueClick(QWidget& button)
{
    // The press and release are aimed at the button's centre, in local and global coordinates; the
    // release carries no buttons held.
    const QPointF at = QRectF(button.rect()).center();
    const QPointF global = button.mapToGlobal(at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QCoreApplication::postEvent(
            &button, new QMouseEvent(type, at, global, Qt::LeftButton,
                                     type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                     Qt::NoModifier));
    }
}

TEST_F(SilentSignWindowTest, AClickQueuedDuringAJobRunsOnlyAfterTheJobHasEnded)
{
    testsupport::SimProcess::Options options;
    options.tcp = false;
    options.ptyLink = home.File("late-pty");
    // Unlike the silent sign, this one answers, so each page's send is expected to return a
    // positive result.
    options.extraArgs = {"--fault", "late:50"};
    sign = std::make_unique<testsupport::SimProcess>(options);
    Open("[PORT]\nCOM=0\n[SERIALPORTS]\nCOM1=" + sign->PtyPath() + "\n");
    form->SetHexData(kNoneProbe);
    auto* send = Find<QPushButton>("BtnSend1");
    std::vector<bool> clickedWhileBusy;
    // Records whether the session was busy at the moment the click handler ran.
    QObject::connect(send, &QPushButton::clicked,
                     [&] { clickedWhileBusy.push_back(form->Session().Busy()); });

    constexpr int kPages = 3;
    {
        const auto job = form->BeginTransfer("Pages");
        ASSERT_TRUE(job);
        for (int page = 1; page <= kPages; ++page) {
            job->Show("page " + std::to_string(page), page, kPages);
            // The click is posted during the first page, while the job holds the session.
            if (page == 1) QueueClick(*send);
            EXPECT_GT(form->SendFrameText(), 0);
            EXPECT_FALSE(job->PageAnswered());
        }
        EXPECT_TRUE(clickedWhileBusy.empty()) << "the click is held back while the job runs";
    }
    // Only now are the posted press and release delivered.
    QCoreApplication::processEvents();

    // One click, run with the session no longer busy.
    EXPECT_EQ(clickedWhileBusy, std::vector<bool>{false}) << "the click runs once, after the job, by itself";
    const auto lines = MonitorLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("[SEND]: ", 0) == 0; }),
              kPages + 1)
        << "the job's pages, then the held click's own send";
}

}  // namespace
