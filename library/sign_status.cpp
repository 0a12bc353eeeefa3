/*
 * Turns a status byte from a sign's reply into a short phrase that the command-line front end
 * prints next to any status other than 00.
 */
#include "library/sign_status.h"

namespace signlink {

const char* SignStatusMeaning(std::uint8_t status)
{
    switch (status) {
        case 0x00:
            return "done";
        case 0x01:
            return "refused: the sign cannot take the request's data (a field out of range or the wrong "
                   "length)";
        case 0x02:
            return "not found: no such program or variable, or nothing left to list";
        case 0x03:
            return "out of order: not the page the sign asked for";
        // Any other byte gets a generic phrase rather than an error.
        default:
            return "a status the sign's commands do not name";
    }
}

}  // namespace signlink
