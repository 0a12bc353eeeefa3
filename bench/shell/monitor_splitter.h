#pragma once

#include <QObject>
#include <QPointer>
#include <QSplitter>
#include <QTimer>
#include <string>
#include <string_view>

class QBoxLayout;
class QWidget;

namespace shell {

// setup.cfg: the height of the protocol view and monitor below the pages.
inline constexpr std::string_view kMonitorHeightKey = "HEIGHT";  // in [MONITOR]

// Puts the pages and the panel below them (protocol view, link area, monitor) into a
// splitter in place of the form's fixed layout, so the monitor can take extra height
// when the window grows. The operator's split is kept in setup.cfg; without it the
// panel starts at its designed height.
class MonitorSplitter : public QObject {
    Q_OBJECT

public:
    MonitorSplitter(QBoxLayout& layout, QWidget& pages, QWidget& bottom, std::string settingsPath,
                    QObject* parent);
    ~MonitorSplitter() override;

    QSplitter& Splitter() const { return *splitter_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void SplitterMonitorMoved();
    void SaveHeight();

private:
    QPointer<QSplitter> splitter_;
    int startHeight_ = 0;  // the panel's height once the splitter has its own
    std::string settingsPath_;
    QTimer save_;
};

}  // namespace shell
