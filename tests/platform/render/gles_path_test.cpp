// The phone's renderer path on the desktop: the game's own binary draws the
// main menu and the first level once on desktop OpenGL 3.3 core and once on an
// OpenGL ES 3.0 context made through EGL (--gles), and the two pictures must be
// the same within a small per-pixel tolerance. Needs a display: the test suite
// runs under xvfb-run with Mesa's software GL; elsewhere it skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/image/Bitmap.h"

namespace mecha {
namespace {

struct Shot {
    const char* scene;
    int frames;
    const char* quality = "high";  // below high: the view drawn smaller and stretched
};

std::string shoot(const Shot& shot, bool gles, const std::string& dir) {
    const std::string name = std::string(shot.scene) + "-" + shot.quality + (gles ? "-gles" : "-gl");
    const std::string png = dir + "/" + name + ".png";
    // A fresh store per run, so both paths start the same level the same way.
    const std::string cmd = "timeout 120 " + std::string(MECHA_BINARY) + (gles ? " --gles" : "") + " --prefs " + dir +
                            "/" + name + ".sqlite --scene " + shot.scene + " --frames " + std::to_string(shot.frames) + " --quality " + shot.quality +
                            " --screenshot " + png + " > " + dir + "/" + name + ".log 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return png;
}

class GlesPath : public ::testing::TestWithParam<Shot> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        char tmpl[] = "/tmp/mecha-gles-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override {
        // MECHA_PICTURE_DIR keeps the pictures for a person to look at.
        if (const char* keep = std::getenv("MECHA_PICTURE_DIR"))
            for (auto& e : std::filesystem::directory_iterator(dir_))
                if (e.path().extension() == ".png")
                    std::filesystem::copy_file(e.path(), std::filesystem::path(keep) / e.path().filename(),
                                               std::filesystem::copy_options::overwrite_existing);
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::string dir_;
};

TEST_P(GlesPath, DrawsTheSamePictureAsDesktopGl) {
    const Shot shot = GetParam();
    Bitmap gl, es;
    std::string error;
    ASSERT_TRUE(loadImageFile(shoot(shot, false, dir_), gl, error)) << error;
    ASSERT_TRUE(loadImageFile(shoot(shot, true, dir_), es, error)) << error;
    ASSERT_EQ(gl.width, es.width);
    ASSERT_EQ(gl.height, es.height);
    // The same shaders at the same precision on the same rasteriser: a channel
    // may differ by a rounding step here and there, never by a visible amount.
    constexpr int kTolerance = 6;
    size_t off = 0;
    int worst = 0;
    for (size_t i = 0; i < gl.rgba.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(gl.rgba[i + c]) - int(es.rgba[i + c])));
        worst = std::max(worst, d);
        off += d > kTolerance;
    }
    const size_t pixels = gl.rgba.size() / 4;
    EXPECT_LE(off, pixels / 1000) << off << " of " << pixels << " pixels differ by more than " << kTolerance
                                  << " (worst " << worst << ")";
}

// The level at low quality: its view drawn smaller and stretched on both.
INSTANTIATE_TEST_SUITE_P(Screens, GlesPath,
                         ::testing::Values(Shot{"MainMenu", 120}, Shot{"MainScene", 120, "low"}),
                         [](const auto& info) { return std::string(info.param.scene) + "_" + info.param.quality; });

}  // namespace
}  // namespace mecha
