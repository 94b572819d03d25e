#include "platform/scene/ProcessState.h"

#include <vector>

namespace mecha::processstate {
namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

void onReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }
void resetAll() {
    for (auto& r : resets()) r();
}

}  // namespace mecha::processstate
