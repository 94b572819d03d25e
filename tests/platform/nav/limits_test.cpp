// A level whose static colliders reach too far gets no navmesh and a log line
// naming the object, instead of a voxel grid that overflows (Recast wrote out of
// bounds) or asks for gigabytes.
#include <cmath>
#include <limits>

#include "platform/GameplayFixture.h"
#include "platform/log/Log.h"

namespace mecha::test {
namespace {

class NavLimits : public GameplayFixture {};

TEST_F(NavLimits, AFarOrHugeColliderIsNamedAndTheLevelPlaysOn) {
    struct Case {
        const char* name;
        Vec3 position, size;
        const char* says;
    };
    const Case cases[] = {
        {"Far", {1e7f, 0, 0}, {1, 1, 1}, "beyond the 10000 m"},
        {"Huge", {0, 0, 0}, {1e30f, 1, 1}, "beyond the 10000 m"},
        {"Tall", {0, 0, 0}, {1, 1e6f, 1}, "beyond the 10000 m"},
        {"Spread", {3000, 0, 0}, {2, 2, 2}, "more than a navmesh of 4096 x 4096 cells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* ground = box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        SceneObject* odd = box(c.name, c.position, c.size);
        logcapture::clear();
        EXPECT_FALSE(nav->buildFromScene());
        EXPECT_FALSE(nav->hasMesh());
        EXPECT_TRUE(logcapture::contains("navmesh: not built: object '/" + std::string(c.name) + "'") ||
                    logcapture::contains(std::string("farthest out: object '/") + c.name + "'"));
        EXPECT_TRUE(logcapture::contains(c.says));
        steps(3);  // and play goes on
        engine->destroy(odd);
        engine->destroy(ground);
        steps(1);
    }
    // The same level without the odd one out builds.
    box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    EXPECT_TRUE(nav->buildFromScene());
}

TEST(NavBuild, NamelessOrNotANumberGeometryIsRefused) {
    for (float far : {2e9f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        NavGeometry g;
        float c[8][3];
        for (int i = 0; i < 8; ++i) {
            c[i][0] = (i & 1) ? far : 0;
            c[i][1] = (i & 2) ? 1 : 0;
            c[i][2] = (i & 4) ? 1 : 0;
        }
        g.addBox(c);
        NavMeshData d = buildNavMeshData(g, {});
        EXPECT_TRUE(d.bytes.empty());
        EXPECT_NE(d.error.find("box 0 reaches"), std::string::npos) << d.error;
    }
}

}  // namespace
}  // namespace mecha::test
