#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "bench/events/event_frame.h"
#include "bench/kit/bench_page.h"

class QLineEdit;

namespace Ui {
class EventPage;
}

namespace kit {
class BenchHost;
}

// The "Event Cmd" page: the sign's event status, its seven text windows (text,
// program link, start, clear) and the screen operations on areas of its display
// and backup memories. Every button sends one EVEN frame through the host.
class EventPage : public QWidget, public kit::BenchPage {
    Q_OBJECT
public:
    explicit EventPage(kit::BenchHost& host, QWidget* parent = nullptr);
    ~EventPage() override;

    // The option boxes from setup.cfg.
    void LoadScriptLists(const platform::Profile& settings) override;
    // The picture tab hidden, the text tab in front, the controls of the chosen mode.
    void FormShow() override;

    // Rewrites the window grid and shows the controls of window mode (true) or of
    // RAM directory mode (false).
    void ArrangeEventPage(bool windowMode);

public slots:
    void BtnExitEventClick();
    void BtnEnterEvenClick();
    void BtnClearScreenClick();
    void BtnActionFromMemBClick();
    void BtnMoveUpClick();
    void BtnMoveDownClick();
    void BtnFlashClick();
    void BtnFlashNotClick();
    void BtnTextOutClick();
    void BtnStartEventClick();
    void BtnClearBackWndClick();
    void BtnEventPgmLinkClick();
    void EditTextChange();
    void BtnInsertCharIndexEventClick();
    void StringGridWindowsClick();
    void RadioSendToWindowClick();

private:
    // The EVEN frame with the link area's sign id, shown with layout 0 and sent; an id
    // that is no number stops with the conversion box.
    void SendEventFrame(const events::EventCommand& command);
    std::optional<long long> Number(const QString& text);
    std::optional<events::Area> AreaOf(const QLineEdit* x, const QLineEdit* width, const QLineEdit* y,
                                       const QLineEdit* height);
    std::optional<events::WindowHeader> ReadWindowHeader();
    std::uint8_t Mask() const;
    void Move(bool down);
    void FlashArea(bool flashing);

    kit::BenchHost& host_;
    std::unique_ptr<Ui::EventPage> ui_;
};
