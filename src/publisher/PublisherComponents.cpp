/*
 * Hands the publisher's component classes to the caller's registry, one add call per class, and
 * keeps no state of its own.
 */
#include "publisher/PublisherComponents.h"

#include "publisher/ADSS.h"
#include "publisher/AdMore.h"
#include "publisher/AreaAdMgr.h"
#include "publisher/ComplianceScreens.h"
#include "publisher/ComplianceWidgets.h"
#include "platform/scene/Registry.h"

namespace mecha {

void registerPublisherComponents(Registry& r) {
    r.add<ADSS>();
    r.add<ShowAD>();
    r.add<DemoScript>();
    r.add<JL2SpeedUp>();
    r.add<AreaAdMgr>();
    // The five final widgets are added, not their shared bases ComplianceWidget and LinkWidget,
    // which have no describe of their own.
    r.add<GameName>();
    r.add<EmailManager>();
    r.add<PolicyManager>();
    r.add<MoreGameManager>();
    r.add<HWZhuXiao>();
    r.add<DidiStart>();
    r.add<Splansh2024>();
    r.add<EyeProtectionUI>();
    r.add<homeSrc>();
    r.add<AdMore>();
}

}  // namespace mecha
