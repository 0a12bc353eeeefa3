#pragma once

#include <QObject>
#include <QString>
#include <QTime>
#include <functional>
#include <string>
#include <string_view>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace kit {
class BenchHost;
}

namespace shell {

// setup.cfg: whether the monitor starts each line with the time.
inline constexpr std::string_view kMonitorSection = "MONITOR";
inline constexpr std::string_view kMonitorTimeKey = "TIME";

// The line as the monitor shows it with "Time" ticked: local time first.
QString StampedLine(const QString& line, const QTime& time);

// Writes the monitor's text to a file, UTF-8, whole or not at all. Empty when
// written, else a message for the operator.
std::string SaveMonitorText(const std::string& path, const QString& text);

// The behaviour of the "Time" check box and the Save button beside the communication
// monitor. Lines written while "Time" is ticked start with hh:mm:ss.zzz; the choice
// is kept in setup.cfg. Save asks for a file and writes the monitor's text into it.
class MonitorKeeper : public QObject {
    Q_OBJECT

public:
    // What the window lends: setup.cfg and its save dialog (answered by the script
    // in batch mode) through the host, and its error box.
    struct Window {
        kit::BenchHost& host;
        std::function<void(const std::string& text)> showError;
    };

    // The controls are the monitor form's; the keeper ticks "Time" as setup.cfg says.
    MonitorKeeper(QPlainTextEdit& memo, QCheckBox& time, QPushButton& save, Window window, QObject* parent);

    QString Shown(const std::string& line) const;

public slots:
    void CheckBoxTimeClick();
    void BtnSaveMonitorClick();

private:
    QPlainTextEdit& memo_;
    QCheckBox& time_;
    Window window_;
};

}  // namespace shell
