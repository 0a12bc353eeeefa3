#pragma once

#include <QObject>
#include <QString>
#include <QTime>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bench/batch/exchange_recorder.h"
#include "bench/links/link_capture.h"
#include "bench/links/link_session.h"
#include "bench/shell/exchange_listeners.h"
#include "bench/shell/send_history.h"

class QCheckBox;
class QListWidgetItem;
class QPlainTextEdit;

namespace Ui {
class MonitorPanel;
}

namespace kit {
class BenchHost;
}

namespace shell {

// setup.cfg: whether the monitor starts each line with the time.
inline constexpr std::string_view kMonitorSection = "MONITOR";
inline constexpr std::string_view kMonitorTimeKey = "TIME";

// The line as the monitor shows it with "Time" ticked: local time first.
QString StampedLine(const QString& line, const QTime& time);

// The end of a RECV line while "Time" is ticked: " (+12.4 ms)", the time from the
// request's last byte to the reply's closing 7E (its first byte when that is all
// that was measured). Empty when no time was measured.
std::string ReplyTimeSuffix(std::optional<double> firstByteMs, std::optional<double> completeMs);

// Writes the monitor's text to a file, UTF-8, whole or not at all. Empty when
// written, else a message for the operator.
std::string SaveMonitorText(const std::string& path, const QString& text);

// The behaviour of the tools beside the communication monitor. Lines written while
// "Time" is ticked start with hh:mm:ss.zzz and each reply line ends with its reply
// time; the choice is kept in setup.cfg. Save asks for a file and writes the
// monitor's text into it; "Record" asks for a file and writes every exchange into it
// until unticked; "Capture" asks for a file and captures every frame into it (pcapng)
// until unticked. The history list shows the frames sent last; a double click puts
// one back into EditHexData.
class MonitorKeeper : public QObject {
    Q_OBJECT

public:
    // What the window lends: setup.cfg, EditHexData and its save dialog (answered by
    // the script in batch mode) through the host, its exchanges and its error box.
    struct Window {
        kit::BenchHost& host;
        ExchangeListeners& exchanges;
        links::LinkSession& session;
        std::function<void(const std::string& text)> showError;
    };

    // The controls are the monitor form's; the keeper ticks "Time" as setup.cfg says
    // and fills the history from the home folder.
    MonitorKeeper(Ui::MonitorPanel& panel, Window window, QObject* parent);
    ~MonitorKeeper() override;

    QString Shown(const std::string& line) const;

public slots:
    void CheckBoxTimeClick();
    void BtnSaveMonitorClick();
    void CheckBoxRecordClick();
    void CheckBoxCaptureClick();
    void ListHistoryDblClick(QListWidgetItem* item);

private:
    void Exchanged(const links::ExchangeRecord& record);
    void ShowHistory();
    void SaveHistory();

    Ui::MonitorPanel& panel_;
    Window window_;
    std::string historyPath_;
    batch::ExchangeRecorder recorder_;
    links::LinkCapture capture_;
    links::LinkCapture* captureBefore_ = nullptr;  // the command line's, back when unticked
    SendHistory history_;
    QTimer historySave_;
    bool historyDirty_ = false;
    ExchangeListeners::Subscription subscription_;
};

}  // namespace shell
