/*
 * Builds the sign's command families in the order the sign consults them, and names the settings
 * they read.
 */
#include "sim/families.h"

#include "sim/replay/replay_family.h"
#include "sim/sign/content_family.h"
#include "sim/sign/device_family.h"
#include "sim/sign/event_family.h"
#include "sim/sign/font_family.h"
#include "sim/sign/none_family.h"
#include "sim/sign/ogif_family.h"
#include "sim/sign/sign.h"

namespace sim {

// One line per family; a family reads its own settings from the options.
std::vector<std::unique_ptr<CommandFamily>> MakeFamilies(const SimOptions& options)
{
    std::vector<std::unique_ptr<CommandFamily>> families;
    families.push_back(std::make_unique<NoneFamily>(PlainAcknowledgement(options)));
    families.push_back(std::make_unique<DeviceFamily>(options));
    families.push_back(std::make_unique<EventFamily>());
    // ContentFamily is made first because the font and OGIF families are built from it and its
    // memory. Moving the unique_ptr into the list last leaves the object itself in place, so
    // whatever those families keep of it still refers to the same object.
    auto content = std::make_unique<ContentFamily>();
    families.push_back(std::make_unique<FontFamily>(content->Memory()));
    families.push_back(std::make_unique<OgifFamily>(options, *content));
    families.push_back(std::move(content));
    return families;
}

std::vector<std::string_view> FamilySettingNames()
{
    // Only the names; each family reads its own value from the options.
    return {DeviceFamily::kAdcOption, OgifFamily::kStoreOption, OgifFamily::kAnswerOption, kReplayOption};
}

}  // namespace sim
