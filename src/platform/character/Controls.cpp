#include "platform/character/Controls.h"

namespace mecha {
namespace {
ControlSource* g_source = nullptr;
}

ScriptedControls& scriptedControls() {
    static ScriptedControls s;
    return s;
}

ControlSource& controls() { return g_source ? *g_source : scriptedControls(); }
void setControls(ControlSource* source) { g_source = source; }

}  // namespace mecha
