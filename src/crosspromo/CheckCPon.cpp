/*
 * Reads CallForData's flag once; a fetch finishing later changes nothing here.
 */
#include "crosspromo/CheckCPon.h"

#include "crosspromo/CallForData.h"

namespace mecha {

void CheckCPon::start() { show(Crosspromotional, CallForData::Fetched); }

}  // namespace mecha
