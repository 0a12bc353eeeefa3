#include "bench/shell/monitor_splitter.h"

#include <QBoxLayout>
#include <QEvent>
#include <QWidget>

#include "bench/shell/monitor_keeper.h"
#include "platform/profile.h"

namespace shell {
namespace {

// A drag moves the splitter many times; the height is written once it rests.
constexpr int kSaveDelayMs = 300;

}  // namespace

MonitorSplitter::MonitorSplitter(QBoxLayout& layout, QWidget& pages, QWidget& bottom,
                                 std::string settingsPath, QObject* parent)
    : QObject(parent), settingsPath_(std::move(settingsPath))
{
    const int at = layout.indexOf(&pages);
    splitter_ = new QSplitter(Qt::Vertical);
    splitter_->setObjectName("SplitterMonitor");
    splitter_->setChildrenCollapsible(false);
    layout.removeWidget(&pages);
    layout.removeWidget(&bottom);
    // The designed height is the least the panel needs; it may now grow.
    const int designed = bottom.minimumHeight();
    bottom.setMaximumHeight(QWIDGETSIZE_MAX);
    splitter_->addWidget(&pages);
    splitter_->addWidget(&bottom);
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 1);
    layout.insertWidget(at, splitter_, 1);
    const long long stored = platform::Profile(settingsPath_).ReadInt(kMonitorSection, kMonitorHeightKey, 0);
    startHeight_ = stored >= designed && stored < QWIDGETSIZE_MAX ? static_cast<int>(stored) : designed;
    splitter_->installEventFilter(this);
    save_.setSingleShot(true);
    save_.setInterval(kSaveDelayMs);
    connect(&save_, &QTimer::timeout, this, &MonitorSplitter::SaveHeight);
    connect(splitter_, &QSplitter::splitterMoved, this, &MonitorSplitter::SplitterMonitorMoved);
}

MonitorSplitter::~MonitorSplitter()
{
    if (save_.isActive()) SaveHeight();
}

// Sizes given before the splitter has its height would be scaled; the panel gets its
// height once the splitter has one, and the pages take the rest.
bool MonitorSplitter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == splitter_ && event->type() == QEvent::Resize && startHeight_ > 0 &&
        splitter_->height() > 0) {
        const int pages = splitter_->height() - splitter_->handleWidth() - startHeight_;
        splitter_->setSizes({std::max(pages, 1), startHeight_});
        startHeight_ = 0;
    }
    return QObject::eventFilter(watched, event);
}

void MonitorSplitter::SplitterMonitorMoved() { save_.start(); }

void MonitorSplitter::SaveHeight()
{
    save_.stop();
    if (!splitter_) return;
    const QList<int> sizes = splitter_->sizes();
    if (sizes.size() < 2) return;
    // Not worth a box while dragging; a height that cannot be kept is just not kept.
    platform::Profile(settingsPath_).WriteInt(kMonitorSection, kMonitorHeightKey, sizes[1]);
}

}  // namespace shell
