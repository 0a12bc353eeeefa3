/*
 * Runs the monitor panel's part of the window: the time-stamp option, saving the monitor text,
 * recording exchanges, capturing frames and the send history list. It subscribes to the window's
 * exchanges when built; each exchange feeds the recorder, the history and, with time stamps on, a
 * reply time appended to the reply line already in MemoOut. History changes are saved by a
 * single-shot timer after a quiet spell, and once more by the destructor if still unsaved. The
 * capture is swapped into the session, and the session's previous capture is put back when it
 * ends.
 */
#include "bench/shell/monitor_keeper.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>

#include "bench/batch/batch_verdicts.h"
#include "bench/kit/bench_host.h"
#include "platform/profile.h"
#include "protocol/frame_text.h"
#include "ui_monitor_panel.h"

namespace shell {
namespace {

// How many lines back from the end an exchange's reply line can stand: the hex line,
// then the separator.
constexpr int kReplyLineReach = 3;
// History is written this long after the last frame, so a long transfer writes it once.
constexpr int kHistorySaveDelayMs = 500;

}  // namespace

QString StampedLine(const QString& line, const QTime& time)
{
    // For example, a line shown at 12:03:04.005 reads "12:03:04.005 " followed by the line.
    return time.toString("hh:mm:ss.zzz") + ' ' + line;
}

std::string ReplyTimeSuffix(std::optional<double> firstByteMs, std::optional<double> completeMs)
{
    // The complete time wins and the first-byte time is used only without it; with neither, no
    // suffix is added.
    const std::optional<double> ms = completeMs ? completeMs : firstByteMs;
    if (!ms) return {};
    return " (+" + batch::Milliseconds(*ms) + " ms)";
}

std::string SaveMonitorText(const std::string& path, const QString& text)
{
    QByteArray bytes = text.toUtf8();
    // A final newline is added when missing; empty text writes an empty file.
    if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes.append('\n');
    if (std::string why;
        !platform::WriteFileAtomically(path, std::string_view(bytes.constData(), bytes.size()), &why))
        return "Cannot write " + path + ": " + why;
    return {};
}

MonitorKeeper::MonitorKeeper(Ui::MonitorPanel& panel, Window window, QObject* parent)
    : QObject(parent),
      panel_(panel),
      window_(std::move(window)),
      historyPath_(window_.host.HomeFolder() + "/" + SendHistory::kFileName)
{
    // The box is set before its toggled handler is connected, so restoring it does not write the
    // setting back.
    panel_.CheckBoxTime->setChecked(window_.host.Settings().ReadInt(kMonitorSection, kMonitorTimeKey, 0) !=
                                    0);
    connect(panel_.CheckBoxTime, &QCheckBox::toggled, this, &MonitorKeeper::CheckBoxTimeClick);
    connect(panel_.BtnSaveMonitor, &QPushButton::clicked, this, &MonitorKeeper::BtnSaveMonitorClick);
    connect(panel_.CheckBoxRecord, &QCheckBox::toggled, this, &MonitorKeeper::CheckBoxRecordClick);
    connect(panel_.CheckBoxCapture, &QCheckBox::toggled, this, &MonitorKeeper::CheckBoxCaptureClick);
    connect(panel_.ListHistory, &QListWidget::itemDoubleClicked, this, &MonitorKeeper::ListHistoryDblClick);
    history_ = SendHistory::Load(historyPath_);
    ShowHistory();
    historySave_.setSingleShot(true);
    historySave_.setInterval(kHistorySaveDelayMs);
    connect(&historySave_, &QTimer::timeout, this, &MonitorKeeper::SaveHistory);
    // The subscription removes this listener when the keeper goes, so later exchanges never reach
    // a destroyed keeper.
    subscription_ = window_.exchanges.Add([this](const links::ExchangeRecord& record) { Exchanged(record); });
}

// The window is mostly gone by now: the history is written without a box.
MonitorKeeper::~MonitorKeeper()
{
    // Only unsaved changes are written; a pending timer does not matter here.
    if (historyDirty_) history_.Save(historyPath_);
}

QString MonitorKeeper::Shown(const std::string& line) const
{
    const QString text = QString::fromStdString(line);
    return panel_.CheckBoxTime->isChecked() ? StampedLine(text, QTime::currentTime()) : text;
}

void MonitorKeeper::CheckBoxTimeClick()
{
    auto settings = window_.host.Settings();
    if (!settings.WriteInt(kMonitorSection, kMonitorTimeKey, panel_.CheckBoxTime->isChecked() ? 1 : 0))
        window_.showError("Cannot write " + settings.Path());
}

void MonitorKeeper::BtnSaveMonitorClick()
{
    const std::string path =
        window_.host.SaveFileName("Save the communication monitor", "Text files (*.txt);;All files (*)",
                                  window_.host.HomeFolder(), "monitor.txt");
    if (path.empty()) return;
    if (const std::string error = SaveMonitorText(path, panel_.MemoOut->toPlainText()); !error.empty())
        window_.showError(error);
}

void MonitorKeeper::CheckBoxRecordClick()
{
    if (!panel_.CheckBoxRecord->isChecked()) {
        recorder_.Close();
        return;
    }
    const std::string path =
        window_.host.SaveFileName("Record the exchanges", "JSON lines (*.jsonl);;All files (*)",
                                  window_.host.HomeFolder(), "exchanges.jsonl");
    // A cancelled dialog and a failed open both untick the box, but only the failure shows a
    // message; the blocker stops the untick from running this handler again.
    if (!path.empty() && recorder_.Open(path)) return;
    const QSignalBlocker blocker(panel_.CheckBoxRecord);
    panel_.CheckBoxRecord->setChecked(false);
    if (!path.empty()) window_.showError("Cannot write " + path);
}

void MonitorKeeper::CheckBoxCaptureClick()
{
    if (!panel_.CheckBoxCapture->isChecked()) {
        // The previous capture is restored only if the session still holds this one, so a capture
        // set meanwhile elsewhere is left in place.
        if (window_.session.Capture() == &capture_) window_.session.SetCapture(captureBefore_);
        capture_.Close();
        return;
    }
    const std::string path =
        window_.host.SaveFileName("Capture the frames", "pcapng captures (*.pcapng);;All files (*)",
                                  window_.host.HomeFolder(), "frames.pcapng");
    std::string error;
    if (!path.empty() && capture_.Open(path, error)) {
        // The session's current capture is kept so that unticking can give it back.
        captureBefore_ = window_.session.Capture();
        window_.session.SetCapture(&capture_);
        return;
    }
    const QSignalBlocker blocker(panel_.CheckBoxCapture);
    panel_.CheckBoxCapture->setChecked(false);
    if (!path.empty()) window_.showError(error);
}

void MonitorKeeper::ListHistoryDblClick(QListWidgetItem* item)
{
    if (item) window_.host.SetHexData(item->text().toStdString());
}

void MonitorKeeper::Exchanged(const links::ExchangeRecord& record)
{
    // Refused exchanges touch nothing, not even the history.
    if (record.refused) return;
    // The session said why in an ERROR line; the box shows the capture has stopped.
    if (capture_.Failed() && panel_.CheckBoxCapture->isChecked()) {
        const QSignalBlocker blocker(panel_.CheckBoxCapture);
        panel_.CheckBoxCapture->setChecked(false);
        if (window_.session.Capture() == &capture_) window_.session.SetCapture(captureBefore_);
        capture_.Close();
    }
    if (!recorder_.Write(record)) {
        const QSignalBlocker blocker(panel_.CheckBoxRecord);
        panel_.CheckBoxRecord->setChecked(false);
        window_.showError("Cannot write " + recorder_.Path() + ": " + recorder_.Error() +
                          "; the recording has stopped");
    }
    // When Add reports true, the list is redrawn and a save is scheduled; start restarts the 500
    // ms timer, so a burst of frames is written once, 500 ms after the last.
    if (history_.Add(protocol::HexText(record.sent))) {
        ShowHistory();
        historyDirty_ = true;
        historySave_.start();
    }
    if (!panel_.CheckBoxTime->isChecked() || !record.Answered()) return;
    const std::string suffix = ReplyTimeSuffix(record.firstByteMs, record.completeMs);
    if (suffix.empty()) return;
    // The exchange's lines are in the monitor already; its reply line gets the time.
    QTextBlock block = panel_.MemoOut->document()->lastBlock();
    for (int i = 0; i < kReplyLineReach && block.isValid(); ++i, block = block.previous()) {
        const QString text = block.text();
        // Byte-count and "None Respond" lines are skipped; the first other [RECV] line gets the
        // suffix, and when none is found within reach nothing is added.
        if (!text.contains("[RECV]: ") || text.contains("Recv bytes:") || text.contains("None Respond"))
            continue;
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QString::fromStdString(suffix));
        return;
    }
}

void MonitorKeeper::ShowHistory()
{
    // The list is rebuilt from scratch each time.
    panel_.ListHistory->clear();
    for (const std::string& frame : history_.Frames())
        panel_.ListHistory->addItem(QString::fromStdString(frame));
}

void MonitorKeeper::SaveHistory()
{
    // The flag is cleared even when the save fails, so the destructor does not retry it.
    historyDirty_ = false;
    if (!history_.Save(historyPath_)) window_.showError("Cannot write " + historyPath_);
}

}  // namespace shell
