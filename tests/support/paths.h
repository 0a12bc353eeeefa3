#pragma once

#include <string>

namespace testsupport {

// The folder of the built programs and libraries (signsim, signbench,
// libsignlink.so): $SIGN_BIN_DIR, which ctest sets, or else the folder of the
// running program, since the build puts every binary into one folder.
std::string BinDir();

// The shipped data (CmdSet.cfg, SendFrame.cfg, setup.cfg): $SIGN_DATA_DIR, which
// ctest sets, or else BinDir(), where the build copies the samples.
std::string DataDir();

}  // namespace testsupport
