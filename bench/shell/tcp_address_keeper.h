#pragma once

#include <QObject>
#include <string_view>

class QLineEdit;

namespace kit {
class BenchHost;
}

namespace shell {

// setup.cfg: the TCP/IP address the operator typed, beside the link choice.
inline constexpr std::string_view kTcpipKey = "TCPIP";  // in [PORT]

// Keeps EditTcpip's text in setup.cfg: what the operator types (or a batch "set")
// is written at once and read back at the next start, so the link choice and its
// address are stored together. Without a stored address the form's default stays;
// an address put there by a button (the WIFI access point) is not stored.
class TcpAddressKeeper : public QObject {
    Q_OBJECT

public:
    TcpAddressKeeper(QLineEdit& edit, kit::BenchHost& host, QObject* parent);

public slots:
    void EditTcpipChange();

private:
    QLineEdit& edit_;
    kit::BenchHost& host_;
};

}  // namespace shell
