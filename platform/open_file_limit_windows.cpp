#include "platform/open_file_limit.h"

namespace platform {

// Sockets on Windows count against no per-process limit of this kind.
long RaiseOpenFileLimit() { return 0; }

}  // namespace platform
