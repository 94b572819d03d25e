#pragma once
// Shows a cross-promotion entry point only when the feed was fetched earlier
// in this run; decided once, at start.
#include "platform/ui/Widgets.h"

namespace mecha {

class CheckCPon final : public Component {
public:
    ObjectRef Crosspromotional;

    void start() override;

    static void describe(Fields<CheckCPon>& f) { f.field("Crosspromotional", &CheckCPon::Crosspromotional); }
};

}  // namespace mecha
