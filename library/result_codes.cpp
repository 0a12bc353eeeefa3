/*
 * Turns a library result code into a fixed English sentence that a front end can show; any code
 * without its own case gets "unknown result code".
 */
#include "library/result_codes.h"

namespace signlink {

const char* ResultMeaning(int code)
{
    // The constants must all differ, since two case labels of one value would not compile;
    // kNotOpen and kCloseNotOpen differ in value yet give the same text.
    switch (code) {
        case kOk:
            return "success";
        case kCmdNotBuilt:
            return "the command definition cannot be built";
        case kNotOpen:
            return "the library is not open";
        case kAlreadyOpen:
            return "the library is already open";
        case kCloseNotOpen:
            return "the library is not open";
        case kFilesMissing:
            return "CmdSet.cfg or SendFrame.cfg is missing from the library's folder";
        case kParamIncomplete:
            return "the parameter's definition is incomplete";
        case kParamValue:
            return "parameter number over 99, a value that is not hex text, or an address part outside "
                   "0..255";
        case kSerialSettings:
            return "COM is 0 or absent, or ScreenID is outside 0..65535";
        case kFileWrite:
            return "a file in the library's folder cannot be written, or another host has the folder open";
        case kInternal:
            return "the system refused a resource";
        case kBadArgument:
            return "a bad argument (null pointer, negative number or line break)";
        case kFrameInput:
            return "FrameInput.dat holds no usable frame count or frame";
        case kPortOpen:
            return "the serial port cannot be opened";
        // These three are the codes AcceptReply gives for a raw reply it refuses; a serial write
        // failure also ends here as kNoReply, through an empty reply.
        case kNoReply:
            return "no reply byte received";
        case kReplyCheck:
            return "the reply's check field is wrong";
        case kReplyNotFramed:
            return "the reply is not framed";
        case kNetStartup:
            return "the socket layer cannot be started";
        case kNetSocket:
            return "no socket can be created";
        case kNetConnect:
            return "the connection cannot be made: is the sign (or signsim) running and listening at that "
                   "address and port?";
        case kNetSend:
            return "the sign did not answer within about a second (or closed the connection), so the frame "
                   "could not be sent again";
        // The returned pointers are string literals that live for the whole program, so callers
        // need not copy or free them.
        default:
            return "unknown result code";
    }
}

}  // namespace signlink
