/*
 * Reads the link area's sign id, reports its conversion error when it is no number, and otherwise
 * shows and sends the EVEN frame with layout 0.
 */
#include "bench/events/send_event_frame.h"

#include "bench/fields/sign_id.h"
#include "bench/kit/bench_host.h"
#include "bench/kit/frame_send.h"

namespace events {

bool SendEventFrame(kit::BenchHost& host, const EventCommand& command)
{
    const fields::SignIdField id = fields::ParseSignId(host.SignIdText());
    if (!id.value) {
        host.ConversionError(id.error);
        return false;
    }
    return kit::ShowAndSend(host, EventFrame(*id.value, command), 0);
}

}  // namespace events
