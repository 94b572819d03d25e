// The launch's first picture: the title and the robot, framed by the camera,
// with nothing of the city standing between the camera and either of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/Harness.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Layout.h"
#include "support/ScreenBoxes.h"

using namespace mecha;

namespace {

// The height of a mesh's highest corner: the ground, the roads and the kerbs
// lie under the robot's feet, whatever their box on the screen.
float worldTop(const MeshRenderer& m) {
    const float half = m.shape == "plane" ? 0 : m.shape == "cylinder" || m.shape == "capsule" ? 1 : 0.5f;
    const float side = m.shape == "plane" ? 5 : 0.5f;
    float top = -1e9f;
    for (int i = 0; i < 8; ++i)
        top = std::max(top, m.object().transformPoint({i & 1 ? side : -side, i & 2 ? half : -half, i & 4 ? side : -side}).y);
    return top;
}

bool inSubtree(const SceneObject* o, const SceneObject* up) {
    for (; o; o = o->parent())
        if (o == up) return true;
    return false;
}

}  // namespace

TEST(Splash, FramesTheTitleAndTheRobotWithNothingInFront) {
    for (auto [w, h] : {std::pair{1280, 720}, {2400, 1080}, {2560, 1080}, {2048, 1536}}) {
        Harness run(defaultAssetDir(), false, false, w, h);
        ASSERT_TRUE(run.load("Splash")) << run.engine().fatalError();
        run.seconds(1.0);
        test::CameraView view(w, h);
        ASSERT_TRUE(view.valid);
        SceneObject* hero = run.find("/Hero");
        SceneObject* car = run.find("/Car");
        ASSERT_TRUE(hero && car);
        test::ScreenBox screen;
        screen.add({0, 0});
        screen.add({float(w), float(h)});
        test::ScreenBox robot = view.meshes(*hero);
        test::ScreenBox title = test::elementBox(*run.find("/Canvas/TitleBack"));
        ASSERT_FALSE(robot.empty());
        // The robot whole on the screen, big enough to read as the hero, clear of the title.
        EXPECT_GE(robot.lo.x, 0) << w << "x" << h;
        EXPECT_LE(robot.hi.x, w) << w << "x" << h;
        EXPECT_GE(robot.lo.y, 0) << w << "x" << h;
        EXPECT_GE(robot.hi.y - robot.lo.y, 0.15f * float(h)) << w << "x" << h << ": the robot is a speck";
        EXPECT_FALSE(robot.overlaps(title)) << w << "x" << h << ": the title stands on the robot";
        for (SceneObject* o : run.engine().liveObjects()) {
            auto* m = o->get<MeshRenderer>();
            if (!m || !m->enabled() || !o->activeInHierarchy() || inSubtree(o, hero) || inSubtree(o, car)) continue;
            if (worldTop(*m) < hero->position().y + 0.6f) continue;
            test::ScreenBox b = view.mesh(*m);
            if (b.nearest >= robot.nearest) continue;  // behind the robot: scenery
            if (b.behind && b.empty()) continue;         // all of it behind the camera
            test::ScreenBox shown = b.clippedTo(screen);
            if (shown.empty()) continue;
            EXPECT_FALSE(b.behind) << w << "x" << h << ": " << o->path() << " reaches past the camera";
            EXPECT_FALSE(shown.overlaps(robot)) << w << "x" << h << ": " << o->path() << " stands in front of the robot";
            EXPECT_FALSE(shown.overlaps(title)) << w << "x" << h << ": " << o->path() << " stands in front of the title";
            EXPECT_LT(shown.area(), 0.08f * float(w * h)) << w << "x" << h << ": " << o->path() << " fills the foreground";
        }
    }
}
