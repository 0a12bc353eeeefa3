#pragma once

namespace platform {

// Lifts the soft limit of open files to the hard one, for a server that keeps a
// connection to each of thousands of signs. Returns the limit now in force (0 when
// the system has none to tell).
long RaiseOpenFileLimit();

}  // namespace platform
