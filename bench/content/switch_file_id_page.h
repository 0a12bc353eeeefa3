#pragma once

#include <QWidget>
#include <memory>

#include "bench/kit/bench_page.h"

namespace Ui {
class SwitchFileIdPage;
}

namespace kit {
class BenchHost;
}

// The "Switch File ID" page: the play tables of levels 2 (PRAM) and 3 (PLAY) for a
// range of file ids, the events of level 1, and the program directory (ALAS listing
// and running program, GETX, DELP).
class SwitchFileIdPage : public QWidget, public kit::BenchPage {
    Q_OBJECT
public:
    explicit SwitchFileIdPage(kit::BenchHost& host, QWidget* parent = nullptr);
    ~SwitchFileIdPage() override;

public slots:
    void suiButton17Click();
    void BtnCreatePlayListClick();
    void BtnCreatePlayList1Click();
    void BtnCreatePlayFlashListClick();
    void BtnCreatePlayFlashList1Click();
    void BtnGetAliasClick();
    void StringGrid1Click();
    void BtnGetCurrentRunningAliasClick();
    void suiButton16Click();
    void BtnDelePgmClick();
    void BtnEventClick();
    void BtnQuitEventClick();

private:
    void SendPlayTable(bool enter, bool flash);
    // Shows an alias record (running program, deleted program) in Edit1, Edit2 and
    // CheckHide.
    void ShowAliasReply(int result);
    void ResetGrid();

    kit::BenchHost& host_;
    std::unique_ptr<Ui::SwitchFileIdPage> ui_;
};
