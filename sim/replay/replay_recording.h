#pragma once

#include "protocol/content/exchange_recording.h"

namespace sim {

// A bench's recording (signbench --record), read as protocol/content reads it.
using protocol::content::kLongestRecordedDelayMs;
using protocol::content::ReadRecording;
using protocol::content::RecordedExchange;

}  // namespace sim
