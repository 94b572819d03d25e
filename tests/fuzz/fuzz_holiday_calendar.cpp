// Any document through the holiday-calendar reader: the entry objects it picks
// out are read as calendar records or the document is refused with a reason;
// a lookup in what was read never crashes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "publisher/AreaAdMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view doc(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto list = mecha::AreaAdMgr::ReadCalendar(doc, why);
    if (list.has_value() == !why.empty()) __builtin_trap();
    if (list) {
        for (const mecha::SpecialDay& d : list->specialDays) (void)d.date.size();
        (void)list->FindInfo(mecha::DateTime{int64_t(size) * 86400000});
        (void)list->FindInfo(int64_t(1727746200));
    }
    return 0;
}
