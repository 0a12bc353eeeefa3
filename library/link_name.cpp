/*
 * Describes the link that Send would use from a SendFrame.cfg. It picks serial or network from
 * [Setup] CommuPort, then fills in the details from [Argv] with the same defaults Send applies.
 */
#include "library/link_name.h"

#include <climits>

#include "library/library_files.h"
#include "library/link_settings.h"
#include "library/profile_snapshot.h"
#include "platform/profile.h"
#include "platform/serial_port_map.h"

namespace signlink {

std::string LinkName(const std::string& sendFramePath)
{
    const ProfileSnapshot settings = ProfileSnapshot::Load(sendFramePath);
    if (IsSerialLink(settings.Text(kSetup, kKeyCommuPort))) {
        const long long com = settings.Int(kArgv, kKeyCom).value_or(0);
        // A COM number that is zero, negative or above int range gets no device name; an absent
        // key gives "COM0".
        if (com <= 0 || com > INT_MAX) return "COM" + std::to_string(com);
        return "COM" + std::to_string(com) + " (" +
               platform::SerialDeviceForPort(platform::Profile(sendFramePath), static_cast<int>(com)) + ")";
    }
    const std::string address =
        SignAddress(settings.Int(kArgv, kKeyScreenId).value_or(0),
                    settings.Text(kArgv, kKeyBroadCastId).value_or(std::string(kDefaultBroadcastId)),
                    settings.Text(kArgv, kKeyIpHead).value_or(std::string(kDefaultIpHead)));
    return address + ":" + std::to_string(settings.Int(kArgv, kKeyPort).value_or(kDefaultTcpPort));
}

}  // namespace signlink
