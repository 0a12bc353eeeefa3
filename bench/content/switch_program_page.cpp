/*
 * Turns clicks on the Switch Program page into PRAM program-selection frames. Every handler ends
 * in SendProgramSelect, which reads the sign id from the host and fills ProgramSelectOptions with
 * the chosen range and the loop and seconds boxes. It then hands the built frame to
 * kit::ShowAndSend with the select or the quit layout. Nothing is sent when the host yields no
 * sign id.
 */
#include "bench/content/switch_program_page.h"

#include <utility>

#include "bench/content/page_controls.h"
#include "bench/content/play_frames.h"
#include "bench/kit/bench_host.h"
#include "bench/kit/frame_send.h"
#include "ui_switch_program_page.h"

using namespace content;

SwitchProgramPage::SwitchProgramPage(kit::BenchHost& host, QWidget* parent)
    : QWidget(parent), host_(host), ui_(std::make_unique<Ui::SwitchProgramPage>())
{
    ui_->setupUi(this);
    // suiButton3 ... suiButton11 select the programs 1 ... 9.
    const std::pair<QPushButton*, void (SwitchProgramPage::*)()> buttons[] = {
        {ui_->suiButton3, &SwitchProgramPage::suiButton3Click},
        {ui_->suiButton4, &SwitchProgramPage::suiButton4Click},
        {ui_->suiButton5, &SwitchProgramPage::suiButton5Click},
        {ui_->suiButton6, &SwitchProgramPage::suiButton6Click},
        {ui_->suiButton7, &SwitchProgramPage::suiButton7Click},
        {ui_->suiButton8, &SwitchProgramPage::suiButton8Click},
        {ui_->suiButton9, &SwitchProgramPage::suiButton9Click},
        {ui_->suiButton10, &SwitchProgramPage::suiButton10Click},
        {ui_->suiButton11, &SwitchProgramPage::suiButton11Click},
        {ui_->suiButton12, &SwitchProgramPage::suiButton12Click},
        {ui_->BtnSendMultiProgram, &SwitchProgramPage::BtnSendMultiProgramClick},
        {ui_->BtnSendProgramSwitch, &SwitchProgramPage::BtnSendProgramSwitchClick},
    };
    // The loop makes one connect per table entry, so a new button needs both an entry in the table
    // above and a slot in the header.
    for (const auto& [button, handler] : buttons) connect(button, &QPushButton::clicked, this, handler);
}

SwitchProgramPage::~SwitchProgramPage() = default;

void SwitchProgramPage::BtnSendMultiProgramClick()
{
    // Combo positions start at 0 while program numbers start at 1, so positions 0 ... 8 become 1
    // ... 9. Start and end are passed as chosen, without being put in order.
    SendProgramSelect(true, ui_->CBProgramStart->currentIndex() + 1, ui_->CBProgramEnd->currentIndex() + 1);
}

void SwitchProgramPage::SendProgramSelect(bool select, int first, int last)
{
    const auto signId = SignIdOf(host_);
    if (!signId) return;
    ProgramSelectOptions o;
    o.signId = *signId;
    o.select = select;
    o.first = first;
    o.last = last;
    // Loops and seconds are sent as the combo positions themselves, not as numbers parsed from the
    // item text.
    o.loops = ui_->CBPgmLoops1->currentIndex();
    o.seconds = ui_->CBPgmSeconds1->currentIndex();
    kit::ShowAndSend(host_, BuildProgramSelectFrame(o), select ? kLayoutProgramSelect : kLayoutProgramQuit);
}
