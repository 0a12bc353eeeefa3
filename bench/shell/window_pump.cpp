#include "bench/shell/window_pump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>

namespace shell {
namespace {

// Operator actions that would start a handler: held back and delivered later.
bool IsAction(QEvent::Type type)
{
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:
            return false;
    }
}

// Pointer movement starts no handler and means nothing later: dropped while held.
bool IsMovement(QEvent::Type type)
{
    return type == QEvent::MouseMove || type == QEvent::HoverMove || type == QEvent::Enter ||
           type == QEvent::Leave;
}

}  // namespace

WindowPump::WindowPump(QObject* parent) : QObject(parent)
{
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
}

WindowPump::~WindowPump()
{
    if (holds_ > 0) QCoreApplication::instance()->removeEventFilter(this);
}

void WindowPump::Hold()
{
    if (holds_++ == 0) QCoreApplication::instance()->installEventFilter(this);
}

void WindowPump::Release()
{
    if (holds_ == 0 || --holds_ > 0) return;
    QCoreApplication::instance()->removeEventFilter(this);
    // Delivered from the event loop, after the handler that held them has returned.
    for (HeldEvent& held : held_) {
        if (held.receiver) QCoreApplication::postEvent(held.receiver, held.event.release());
    }
    held_.clear();
}

void WindowPump::RunPending() { QCoreApplication::processEvents(); }

void WindowPump::RunFor(std::chrono::milliseconds time)
{
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + time;
    RunPending();
    for (auto left = end - Clock::now(); left > Clock::duration::zero(); left = end - Clock::now()) {
        // The timer wakes the wait when nothing else comes before the time is up.
        wake_.start(std::chrono::ceil<std::chrono::milliseconds>(left));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    wake_.stop();
}

bool WindowPump::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || holds_ == 0) return QObject::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (!IsAction(type) && !IsMovement(type)) return QObject::eventFilter(watched, event);
    if (allowed_ && (widget == allowed_ || allowed_->isAncestorOf(widget)))
        return QObject::eventFilter(watched, event);
    if (IsAction(type)) held_.push_back({widget, std::unique_ptr<QEvent>(event->clone())});
    return true;
}

}  // namespace shell
