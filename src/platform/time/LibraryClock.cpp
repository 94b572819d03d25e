/*
 * Holds the one set of totals, built on first use.
 */
#include "platform/time/LibraryClock.h"

namespace mecha::libclock {

Totals& totals() {
    static Totals t;
    return t;
}

}  // namespace mecha::libclock
