#include "bench/shell/tcp_address_keeper.h"

#include <QLineEdit>

#include "bench/kit/bench_host.h"
#include "bench/shell/link_settings.h"

namespace shell {

TcpAddressKeeper::TcpAddressKeeper(QLineEdit& edit, kit::BenchHost& host, QObject* parent)
    : QObject(parent), edit_(edit), host_(host)
{
    if (const auto stored = host_.Settings().ReadRaw(kPortSection, kTcpipKey); stored && !stored->empty())
        edit_.setText(QString::fromStdString(*stored));
    connect(&edit_, &QLineEdit::textEdited, this, &TcpAddressKeeper::EditTcpipChange);
}

void TcpAddressKeeper::EditTcpipChange()
{
    auto settings = host_.Settings();
    const std::string text = edit_.text().toStdString();
    if (settings.ReadRaw(kPortSection, kTcpipKey) == text) return;
    // A failed write is no reason to interrupt typing; the address is then not kept.
    settings.Write(kPortSection, kTcpipKey, text);
}

}  // namespace shell
