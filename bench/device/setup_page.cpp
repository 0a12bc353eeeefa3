/*
 * Drives the Setup page's buttons. Each slot reads the page's controls and builds a frame with a
 * device builder. It hands the frame to the host through kit::ShowAndSend, or, for the power,
 * version and ADC queries, through kit::ShowAndExchange, whose count is then parsed from
 * host_.Reply().bytes. Slots that need a sign id (time, countdown, version, beep) return without
 * sending when kit::SignIdOf yields none; the brightness, baud, power, id display, update and ADC
 * frames are built without one. fixedClock_ is the only state kept beside the host and the
 * generated UI.
 */
#include "bench/device/setup_page.h"

#include <QDateTime>
#include <QStyle>

#include "bench/device/device_frames.h"
#include "bench/device/device_replies.h"
#include "bench/kit/bench_host.h"
#include "bench/kit/control_text.h"
#include "bench/kit/frame_send.h"
#include "bench/kit/number_box.h"
#include "platform/gbk.h"
#include "ui_setup_page.h"

SetupPage::SetupPage(kit::BenchHost& host, QWidget* parent)
    : QWidget(parent), host_(host), ui_(std::make_unique<Ui::SetupPage>())
{
    // setupUi must run first, because every ui_ pointer used below is created by it.
    ui_->setupUi(this);
    setObjectName("TabSheet_Time");
    ui_->BitBtn6->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    ui_->BitBtn3->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    ui_->BitBtn4->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
    ui_->BitBtn5->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    // These four radio groups are the ones later read through kit::RadioIndex and kit::RadioItems,
    // so they are prepared before any slot can run.
    for (QWidget* group : {ui_->RGBoardCom1, ui_->RGBoardCom2, ui_->RadioGroup2, ui_->RGBeepMode}) {
        kit::NumberRadioItems(*group);
    }

    connect(ui_->BtnSendTime, &QPushButton::clicked, this, &SetupPage::BtnSendTimeClick);
    connect(ui_->BitBtn3, &QPushButton::clicked, this, &SetupPage::BitBtn3Click);
    connect(ui_->BitBtn4, &QPushButton::clicked, this, &SetupPage::BitBtn4Click);
    connect(ui_->BitBtn5, &QPushButton::clicked, this, &SetupPage::BitBtn5Click);
    connect(ui_->BitBtn6, &QPushButton::clicked, this, &SetupPage::BitBtn6Click);
    connect(ui_->suiButtonSendTimer, &QPushButton::clicked, this, &SetupPage::suiButtonSendTimerClick);
    connect(ui_->BtnSendPowerBrightToSign, &QPushButton::clicked, this,
            &SetupPage::BtnSendPowerBrightToSignClick);
    connect(ui_->BtnBaud, &QPushButton::clicked, this, &SetupPage::BtnBaudClick);
    connect(ui_->suiBtnPowerOn, &QPushButton::clicked, this, &SetupPage::suiBtnPowerOnClick);
    connect(ui_->suiBtnPowerOff, &QPushButton::clicked, this, &SetupPage::suiBtnPowerOffClick);
    connect(ui_->suiButtonGetPwr, &QPushButton::clicked, this, &SetupPage::suiButtonGetPwrClick);
    connect(ui_->suiButton18, &QPushButton::clicked, this, &SetupPage::suiButton18Click);
    connect(ui_->suiButton19, &QPushButton::clicked, this, &SetupPage::suiButton19Click);
    connect(ui_->suiButton2, &QPushButton::clicked, this, &SetupPage::suiButton2Click);
    connect(ui_->suiButton13, &QPushButton::clicked, this, &SetupPage::suiButton13Click);
    connect(ui_->BtnQver, &QPushButton::clicked, this, &SetupPage::BtnQverClick);
    connect(ui_->BtnGetAdc, &QPushButton::clicked, this, &SetupPage::BtnGetAdcClick);
    connect(ui_->suiButtonBeep, &QPushButton::clicked, this, &SetupPage::suiButtonBeepClick);
}

SetupPage::~SetupPage() = default;

// Each slot that needs an id calls this first and stops on nullopt.
std::optional<std::uint16_t> SetupPage::SignId() { return kit::SignIdOf(host_); }

void SetupPage::BtnSendTimeClick()
{
    const auto id = SignId();
    if (!id) return;
    device::ClockTime clock;
    // A clock set through SetClockSource replaces the current time, so a fixed moment gives the
    // same frame on every click.
    if (fixedClock_) {
        clock = *fixedClock_;
    } else {
        // Date and time come from one currentDateTime call, so the fields cannot straddle a second
        // or midnight.
        const QDateTime now = QDateTime::currentDateTime();
        const QDate date = now.date();
        const QTime t = now.time();
        clock = device::ClockTime::FromDate(date.year(), date.month(), date.day(), t.hour(), t.minute(),
                                            t.second());
    }
    kit::ShowAndSend(host_, device::TimeFrame(*id, clock), 0);
}

// Hour, minute and second are read from the spin boxes for every mode, Pause and Stop included.
void SetupPage::SendCountdownFrame(device::CountdownMode mode)
{
    const auto id = SignId();
    if (!id) return;
    kit::ShowAndSend(host_,
                     device::CountdownFrame(*id, mode, ui_->SuiSpinHour->value(), ui_->SuiSpinMinute->value(),
                                            ui_->SuiSpinSecond->value()),
                     5);
}

void SetupPage::BitBtn3Click() { SendCountdownFrame(device::CountdownMode::Start); }
void SetupPage::BitBtn4Click() { SendCountdownFrame(device::CountdownMode::Pause); }
void SetupPage::BitBtn5Click() { SendCountdownFrame(device::CountdownMode::Stop); }
void SetupPage::BitBtn6Click() { SendCountdownFrame(device::CountdownMode::Load); }
// Sends the same Load frame as BitBtn6, with the spin boxes' values.
void SetupPage::suiButtonSendTimerClick() { BitBtn6Click(); }

void SetupPage::BtnSendPowerBrightToSignClick()
{
    // Needs no sign id; the frame is built only from the manual flag and the chosen brightness
    // index.
    kit::ShowAndSend(
        host_, device::BrightnessFrame(ui_->RBBrightManual->isChecked(), ui_->CBBrightManual->currentIndex()),
        0);
}

void SetupPage::BtnBaudClick()
{
    // The rate comes from the chosen item's text, so a label 9600 becomes baud 9600; a text toInt
    // cannot read gives 0.
    const auto rates = kit::RadioItems(*ui_->RGBoardCom1);
    const int rateIndex = kit::RadioIndex(*ui_->RGBoardCom1);
    // Both groups always hold a choice; an empty one counts as its first item.
    const int baud = rates[static_cast<std::size_t>(std::max(rateIndex, 0))]->text().toInt();
    int delay = 0;
    // Index 0, and no choice at all (below 0), leave the delay at 0. Otherwise the item text goes
    // to device::ReplyDelayOfItem, and an item it cannot read also gives 0.
    if (const int delayIndex = kit::RadioIndex(*ui_->RGBoardCom2); delayIndex > 0) {
        const QString item = kit::RadioItems(*ui_->RGBoardCom2)[static_cast<std::size_t>(delayIndex)]->text();
        delay = device::ReplyDelayOfItem(item.toStdString()).value_or(0);
    }
    kit::ShowAndSend(host_, device::BaudFrame(baud, delay), 0);
}

void SetupPage::PowerExchange(const protocol::FrameBuild& frame)
{
    // The exchange count goes straight to the reader, which treats 0 or below as no reply.
    const int count = kit::ShowAndExchange(host_, frame, 0);
    // All three power actions read back the state the reply carries, so On and Off update the
    // check box just as Query does.
    if (const auto on = device::PowerStateFromReply(host_.Reply().bytes, count))
        ui_->CheckBox9->setChecked(*on);
}

void SetupPage::suiBtnPowerOnClick() { PowerExchange(device::PowerFrame(device::PowerAction::On)); }
void SetupPage::suiBtnPowerOffClick() { PowerExchange(device::PowerFrame(device::PowerAction::Off)); }
void SetupPage::suiButtonGetPwrClick() { PowerExchange(device::PowerFrame(device::PowerAction::Query)); }

// suiButton18 and suiButton19 send the same id-display frame with the flag on and off; suiButton2
// and suiButton13 send the update and update-exit frames.
void SetupPage::suiButton18Click() { kit::ShowAndSend(host_, device::ShowIdFrame(true), 0); }
void SetupPage::suiButton19Click() { kit::ShowAndSend(host_, device::ShowIdFrame(false), 0); }
void SetupPage::suiButton2Click() { kit::ShowAndSend(host_, device::UpdateFrame(), 0); }
void SetupPage::suiButton13Click() { kit::ShowAndSend(host_, device::UpdateExitFrame(), 0); }

void SetupPage::BtnQverClick()
{
    const auto id = SignId();
    if (!id) return;
    // A missing reply, or one not starting with 7E, leaves Edit4 as it was.
    const int count = kit::ShowAndExchange(host_, device::VersionFrame(*id), 0);
    const auto version = device::VersionFromReply(host_.Reply().bytes, count);
    if (!version) return;
    // The sign's texts are GBK; bytes that are not stay visible one for one.
    const platform::TextConversion text = platform::GbkToUtf8(*version);
    ui_->Edit4->setText(text.ok() ? QString::fromStdString(text.bytes)
                                  : QString::fromLatin1(version->c_str()));
}

void SetupPage::BtnGetAdcClick()
{
    // The ADC query needs no sign id.
    const int count = kit::ShowAndExchange(host_, device::AdcFrame(), 0);
    const auto readings = device::AdcFromReply(host_.Reply().bytes, count);
    if (!readings) return;
    // Without A1 in the reply no key is known to be pressed.
    const int key =
        readings->held > 0 ? device::KeypadKey(readings->a1, ui_->CBResistorKeyMode->isChecked()) : 0;
    // Key 0 becomes index -1 for RadioGroup2; keys 1 to 15 select items 0 to 14.
    kit::SetRadioIndex(*ui_->RadioGroup2, key - 1);
    // The voltage text is written even when no key matched.
    ui_->EditADC->setText(QString::fromStdString(device::VoltageText(*readings)));
}

void SetupPage::suiButtonBeepClick()
{
    const auto id = SignId();
    if (!id) return;
    // BeepFrame receives the mode's position and the duration text as typed. When it reports a
    // failure, nothing is sent and nothing is logged here.
    const auto frame =
        device::BeepFrame(*id, kit::RadioIndex(*ui_->RGBeepMode), ui_->CBBeepMs->currentText().toStdString());
    if (frame.ok()) kit::ShowAndSend(host_, frame, 0);
}
