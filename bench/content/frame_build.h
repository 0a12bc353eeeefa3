#pragma once

#include "protocol/frame_build.h"

namespace content {

// Builders return the frame's bytes or the reason it cannot be sent.
using protocol::FrameBuild;

}  // namespace content
