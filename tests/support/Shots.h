#pragma once
// The picture tests' shot: the frame drawn last in a windowed harness, written
// to MECHA_SHOTS_DIR when that is set (the screenshot scripts keep
// docs/screenshots/ current with it), and checked to be a real picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "app/Harness.h"

namespace mecha::test {

// `out`, when given, receives the frame for checks of the test's own. Wrap the
// call in ASSERT_NO_FATAL_FAILURE where the test reads `out` afterwards.
inline void shoot(Harness& h, const std::string& file, Bitmap* out = nullptr) {
    Bitmap b;
    ASSERT_TRUE(h.capture(b)) << file;
    if (const char* dir = std::getenv("MECHA_SHOTS_DIR")) {
        std::string error;
        EXPECT_TRUE(h.screenshot(std::string(dir) + "/" + file, error)) << error;
    }
    std::set<uint32_t> colours;
    for (size_t i = 0; i < b.rgba.size(); i += 4) colours.insert(b.rgba[i] | b.rgba[i + 1] << 8 | b.rgba[i + 2] << 16);
    EXPECT_GT(colours.size(), 500u) << file << ": a real picture, not a blank one";
    if (out) *out = std::move(b);
}

}  // namespace mecha::test
