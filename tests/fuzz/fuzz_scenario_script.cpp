// Scenario scripts through the script reader (not run: a "wait 86400" would
// only measure the frame loop).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/Harness.h"
#include "app/ScriptRunner.h"
#include "platform/log/Log.h"
#include "support/TempAssets.h"

using namespace mecha;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static test::TempAssets* assets = new test::TempAssets();
    static Harness* h = [] {
        logcapture::setEcho(false);
        return new Harness(assets->dir());
    }();
    std::ostringstream out;
    ScriptRunner runner(*h, out);
    runner.check(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
