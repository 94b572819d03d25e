#include "state/KeepAlive.h"

namespace mecha {

void removeIfDuplicateTag(Component& c) {
    // The count includes this object. Objects already marked for removal are not
    // counted, so two copies arriving in the same scene leave one, not none.
    if (engine().findAllWithTag(c.object().tag()).size() >= 2) engine().destroy(&c.object());
}

}  // namespace mecha
