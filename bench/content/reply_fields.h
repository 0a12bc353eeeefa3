#pragma once

#include "protocol/reply_view.h"

namespace content {

// The pages read their replies through the protocol's reply view.
using protocol::ReplyState;
using protocol::ReplyView;

}  // namespace content
