/*
 * Drops every toolkit message except a fatal one, which goes to standard error after a signbench
 * prefix.
 */
#include "bench/shell/toolkit_messages.h"

#include <QString>
#include <cstdio>

namespace shell {

void DropToolkitMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) return;
    std::fprintf(stderr, "signbench: %s\n", message.toLocal8Bit().constData());
}

}  // namespace shell
