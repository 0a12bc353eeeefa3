#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "bench/device/clock_frames.h"
#include "bench/kit/bench_page.h"
#include "protocol/frame_build.h"

namespace Ui {
class SetupPage;
}

namespace kit {
class BenchHost;
}

// The "Setup" page: the sign's clock and countdown, brightness, its own serial
// speed and reply delay, power, id display, update mode, versions, analogue inputs
// and beeper. Each handler builds its frame, shows it and sends it through the host;
// the three queries read their answers back into the page.
class SetupPage : public QWidget, public kit::BenchPage {
    Q_OBJECT
public:
    explicit SetupPage(kit::BenchHost& host, QWidget* parent = nullptr);
    ~SetupPage() override;

    // The moment "Send Time" sends; the local clock unless a test fixes it.
    void SetClockSource(std::optional<device::ClockTime> fixed) { fixedClock_ = fixed; }

public slots:
    void BtnSendTimeClick();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void suiButtonSendTimerClick();
    void BtnSendPowerBrightToSignClick();
    void BtnBaudClick();
    void suiBtnPowerOnClick();
    void suiBtnPowerOffClick();
    void suiButtonGetPwrClick();
    void suiButton18Click();
    void suiButton19Click();
    void suiButton2Click();
    void suiButton13Click();
    void BtnQverClick();
    void BtnGetAdcClick();
    void suiButtonBeepClick();

private:
    std::optional<std::uint16_t> SignId();
    void SendCountdownFrame(device::CountdownMode mode);
    void PowerExchange(const protocol::FrameBuild& frame);

    kit::BenchHost& host_;
    std::unique_ptr<Ui::SetupPage> ui_;
    std::optional<device::ClockTime> fixedClock_;
};
