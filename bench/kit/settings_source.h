#pragma once

#include <string>

#include "platform/profile.h"

namespace kit {

// Where a page finds setup.cfg: in the bench's home folder, opened per access.
class SettingsSource {
public:
    virtual ~SettingsSource() = default;

    virtual platform::Profile Settings() const = 0;
    virtual std::string HomeFolder() const = 0;
};

}  // namespace kit
