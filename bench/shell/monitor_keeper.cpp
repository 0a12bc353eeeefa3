#include "bench/shell/monitor_keeper.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "bench/kit/bench_host.h"
#include "platform/profile.h"

namespace shell {

QString StampedLine(const QString& line, const QTime& time)
{
    return time.toString("hh:mm:ss.zzz") + ' ' + line;
}

std::string SaveMonitorText(const std::string& path, const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes.append('\n');
    if (!platform::WriteFileAtomically(path, std::string_view(bytes.constData(), bytes.size())))
        return "Cannot write " + path;
    return {};
}

MonitorKeeper::MonitorKeeper(QPlainTextEdit& memo, QCheckBox& time, QPushButton& save, Window window,
                             QObject* parent)
    : QObject(parent), memo_(memo), time_(time), window_(std::move(window))
{
    time_.setChecked(window_.host.Settings().ReadInt(kMonitorSection, kMonitorTimeKey, 0) != 0);
    connect(&time_, &QCheckBox::toggled, this, &MonitorKeeper::CheckBoxTimeClick);
    connect(&save, &QPushButton::clicked, this, &MonitorKeeper::BtnSaveMonitorClick);
}

QString MonitorKeeper::Shown(const std::string& line) const
{
    const QString text = QString::fromStdString(line);
    return time_.isChecked() ? StampedLine(text, QTime::currentTime()) : text;
}

void MonitorKeeper::CheckBoxTimeClick()
{
    auto settings = window_.host.Settings();
    if (!settings.WriteInt(kMonitorSection, kMonitorTimeKey, time_.isChecked() ? 1 : 0))
        window_.showError("Cannot write " + settings.Path());
}

void MonitorKeeper::BtnSaveMonitorClick()
{
    const std::string path =
        window_.host.SaveFileName("Save the communication monitor", "Text files (*.txt);;All files (*)",
                                  window_.host.HomeFolder(), "monitor.txt");
    if (path.empty()) return;
    if (const std::string error = SaveMonitorText(path, memo_.toPlainText()); !error.empty())
        window_.showError(error);
}

}  // namespace shell
