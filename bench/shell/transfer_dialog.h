#pragma once

#include <QProgressDialog>

#include "bench/kit/transfer_progress.h"
#include "bench/shell/window_pump.h"

namespace shell {

// The progress dialog of a long transfer, modal to the window: what goes out next,
// the bytes sent, and Cancel. The link session runs the window's events between
// pages; the pump lets input to this dialog through while it holds the window's.
class TransferDialog : public kit::TransferProgress {
public:
    TransferDialog(QWidget& window, const std::string& title, WindowPump& pump);
    ~TransferDialog() override;
    TransferDialog(const TransferDialog&) = delete;
    TransferDialog& operator=(const TransferDialog&) = delete;

    // A total of 0 bytes (a listing) shows the text alone with a busy bar.
    void Show(const std::string& text, long long bytesSent, long long bytesTotal) override;
    bool PageAnswered() override;

private:
    QProgressDialog dialog_;
    WindowPump& pump_;
};

}  // namespace shell
