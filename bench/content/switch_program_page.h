/*
 * Declares the Switch Program page, whose slots all pass a select flag and a first and last
 * program number to the private SendProgramSelect. The single-program slots pass the same number
 * twice. suiButton12Click sends the whole range 1 to 9.
 */
#pragma once

#include <QWidget>
#include <memory>

#include "bench/kit/bench_page.h"

namespace Ui {
class SwitchProgramPage;
}

namespace kit {
class BenchHost;
}

// The "Switch Program" page: PRAM selections of the running programs 1 to 9.
class SwitchProgramPage : public QWidget, public kit::BenchPage {
    Q_OBJECT
public:
    explicit SwitchProgramPage(kit::BenchHost& host, QWidget* parent = nullptr);
    ~SwitchProgramPage() override;

public slots:
    // suiButton3Click ... suiButton11Click select program 1 ... 9.
    void suiButton3Click() { SendProgramSelect(true, 1, 1); }
    void suiButton4Click() { SendProgramSelect(true, 2, 2); }
    void suiButton5Click() { SendProgramSelect(true, 3, 3); }
    void suiButton6Click() { SendProgramSelect(true, 4, 4); }
    void suiButton7Click() { SendProgramSelect(true, 5, 5); }
    void suiButton8Click() { SendProgramSelect(true, 6, 6); }
    void suiButton9Click() { SendProgramSelect(true, 7, 7); }
    void suiButton10Click() { SendProgramSelect(true, 8, 8); }
    void suiButton11Click() { SendProgramSelect(true, 9, 9); }
    void suiButton12Click() { SendProgramSelect(true, 1, 9); }
    void BtnSendMultiProgramClick();
    // The quit frame is built with first and last set to 0 and is shown with the quit layout.
    void BtnSendProgramSwitchClick() { SendProgramSelect(false, 0, 0); }

private:
    void SendProgramSelect(bool select, int first, int last);

    kit::BenchHost& host_;
    std::unique_ptr<Ui::SwitchProgramPage> ui_;
};
