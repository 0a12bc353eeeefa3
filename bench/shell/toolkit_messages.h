#pragma once

#include <QtGlobal>

namespace shell {

// A message handler for runs without a window: the toolkit's own notes (a platform
// plugin without size hints, a runtime folder it had to choose) are dropped, as they
// say nothing about the script; a fatal message still goes to standard error. The
// bench writes its own messages directly, never through this handler.
void DropToolkitMessages(QtMsgType type, const QMessageLogContext& context, const QString& message);

}  // namespace shell
