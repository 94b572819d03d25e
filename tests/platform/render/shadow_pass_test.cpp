// The shadow map drawn from the casters' sun-facing sides only (the faces
// turned away culled) holds the same depths as with every face drawn: the
// demo scene's picture is the same either way.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/GameComponents.h"
#include "platform/host/Runtime.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/SceneFrame.h"
#include "platform/ui/UiMesh.h"

namespace mecha {
namespace {

TEST(ShadowPass, CullingTheFacesTurnedFromTheSunDrawsTheSamePicture) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    RuntimeOptions ro;
    ro.assetDir = MECHA_ASSET_DIR;
    ro.registerGameTypes = registerAllComponents;
    ro.presentation = {.headless = false, .width = 480, .height = 270, .vsync = false, .audio = false, .hidden = true};
    std::string error;
    auto rt = Runtime::create(std::move(ro), error);
    ASSERT_TRUE(rt) << error;
    ASSERT_TRUE(rt->engine().loadSceneNow("RenderTest")) << rt->engine().fatalError();
    rt->frame(1.0f / 60);
    GlRenderer renderer;
    ASSERT_TRUE(renderer.init(false, error)) << error;
    SceneFrame scene;
    ui::UiFrame noInterface;
    buildSceneFrame(scene, 480.0f / 270.0f);
    ASSERT_TRUE(scene.shadows);
    Bitmap pictures[2];
    for (int culled = 0; culled < 2; ++culled) {
        renderer.setShadowCulling(culled == 1);
        renderer.draw(scene, noInterface, 480, 270);
        ASSERT_TRUE(renderer.readPixels(480, 270, pictures[culled]));
    }
    int off = 0;
    for (size_t i = 0; i < pictures[0].rgba.size(); ++i) off += std::abs(int(pictures[0].rgba[i]) - int(pictures[1].rgba[i])) > 8;
    // A few texels at grazing sides may round the other way; culling the sun's
    // side instead (the wrong winding) changes six times as many.
    EXPECT_LE(off, 480 * 270 / 500) << "channels that differ";
    // A shadow is there at all: the picture has both lit and shaded ground.
    renderer.setShadowCulling(true);
    scene.shadows = false;
    renderer.draw(scene, noInterface, 480, 270);
    Bitmap unshadowed;
    ASSERT_TRUE(renderer.readPixels(480, 270, unshadowed));
    int shaded = 0;
    for (size_t i = 0; i < unshadowed.rgba.size(); i += 4) shaded += pictures[1].rgba[i + 1] + 20 < unshadowed.rgba[i + 1];
    EXPECT_GT(shaded, 200) << "pixels in shadow";
}

}  // namespace
}  // namespace mecha
