#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/links/event_pump.h"

class QEvent;
class QWidget;

namespace shell {

// The bench's one event pump. While the link session holds it (an exchange or a job
// runs), input to every widget but the allowed one (the progress dialog with its
// Cancel) is held back and delivered, in order, once the session lets go; painting
// and timers run on. So no handler starts inside another.
class WindowPump : public QObject, public links::EventPump {
    Q_OBJECT
public:
    explicit WindowPump(QObject* parent = nullptr);
    ~WindowPump() override;

    void Hold() override;
    void Release() override;
    void RunPending() override;
    // Runs events as they come for the given time (at least the pending ones once).
    void RunFor(std::chrono::milliseconds time);

    // Input to this widget and its children gets through while held (nullptr: none).
    void Allow(QWidget* widget) { allowed_ = widget; }
    bool Holding() const { return holds_ > 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct HeldEvent {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };

    int holds_ = 0;
    QPointer<QWidget> allowed_;
    std::vector<HeldEvent> held_;
    QTimer wake_;  // ends RunFor's wait for events when its time is up
};

}  // namespace shell
