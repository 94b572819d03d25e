// The gather keeps each renderer's bounds from frame to frame and reads an
// object again only when it hears that the object's drawn place changed. After
// every change that could be missed (moved itself or through an ancestor,
// scaled, reparented, shifted for drawing, destroyed in the middle of a frame,
// switched off and on, added while the frame runs, given another shape) the
// frame it gathers must equal one gathered with every object read afresh.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "app/GameComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SceneFrame.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"

using namespace mecha;

namespace {

class Mid final : public Component {
public:
    std::function<void()> action;
    void update() override {
        if (action) std::exchange(action, nullptr)();
    }
};

bool sameInstances(const std::vector<MeshInstance>& a, const std::vector<MeshInstance>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

// The frame as gathered now, then as gathered with every object read again.
void expectGatherMatchesAFreshRead(const char* when) {
    SCOPED_TRACE(when);
    SceneFrame kept, fresh;
    buildSceneFrame(kept, 16.0f / 9.0f);
    MeshRenderer::forgetGathered();
    buildSceneFrame(fresh, 16.0f / 9.0f);
    EXPECT_EQ(kept.meshes, fresh.meshes);
    EXPECT_EQ(kept.culled, fresh.culled);
    for (int s = 0; s < kShapeCount; ++s) {
        EXPECT_TRUE(sameInstances(kept.view_[s], fresh.view_[s])) << "shape " << s;
        EXPECT_TRUE(sameInstances(kept.faded_[s], fresh.faded_[s])) << "shape " << s;
        EXPECT_TRUE(sameInstances(kept.shadow_[s], fresh.shadow_[s])) << "shape " << s;
    }
}

int drawn(const SceneFrame& f) {
    int n = 0;
    for (auto& l : f.view_) n += int(l.size());
    return n;
}

TEST(GatherCache, MatchesAFreshReadAfterEachChange) {
    registerAllComponents();
    Engine e("/nonexistent");
    addComponent<Camera>(e.create("Camera"), "Camera");  // at the origin, looking along +z
    SceneObject* sun = e.create("Sun");
    sun->setLocalRotation(Quat::euler(50, 30, 0));
    addComponent<DirectionalLight>(sun, "DirectionalLight");
    Mid* mid = e.create("Mid")->add<Mid>();
    SceneObject* group = e.create("Group");
    group->setLocalPosition({0, 0, 20});
    auto mesh = [&](const char* name, SceneObject* parent, Vec3 at) {
        SceneObject* o = e.create(name, parent);
        o->setLocalPosition(at);
        addComponent<MeshRenderer>(o, "MeshRenderer");
        return o;
    };
    SceneObject* a = mesh("A", group, {0, 0, 0});
    SceneObject* b = mesh("B", group, {3, 0, 0});
    SceneObject* c = mesh("C", nullptr, {0, 0, -200});  // behind, far from the shadow
    e.frame(1.0f / 60);
    expectGatherMatchesAFreshRead("as built");
    SceneFrame f;
    buildSceneFrame(f, 16.0f / 9.0f);
    ASSERT_EQ(drawn(f), 2);

    c->setPosition({0, 0, 15});
    expectGatherMatchesAFreshRead("moved into view");
    group->setLocalPosition({0, 0, -200});
    expectGatherMatchesAFreshRead("its parent moved away");
    group->setLocalRotation(Quat::euler(0, 180, 0));
    group->setLocalPosition({0, 0, 30});
    expectGatherMatchesAFreshRead("its parent turned and came back");
    a->setLocalScale({40, 1, 1});
    expectGatherMatchesAFreshRead("scaled");
    c->setParent(group, false);
    expectGatherMatchesAFreshRead("reparented, keeping its local place");
    b->setParent(nullptr);
    expectGatherMatchesAFreshRead("moved to the top");

    std::vector<ObjectRef> shifted;
    addDrawOffset(*group, {0, 0, -250}, shifted);
    expectGatherMatchesAFreshRead("shifted for drawing");
    clearDrawOffsets(shifted);
    expectGatherMatchesAFreshRead("shift cleared");

    mid->action = [&] {
        e.destroy(a);
        expectGatherMatchesAFreshRead("destroyed, in the frame");
    };
    e.frame(1.0f / 60);
    expectGatherMatchesAFreshRead("destroyed, after the frame");

    group->setActive(false);
    expectGatherMatchesAFreshRead("parent inactive");
    group->setLocalPosition({0, 0, -200});
    group->setActive(true);
    expectGatherMatchesAFreshRead("parent moved while inactive, active again");
    b->get<MeshRenderer>()->setEnabled(false);
    b->setPosition({0, 0, 200});
    b->get<MeshRenderer>()->setEnabled(true);
    expectGatherMatchesAFreshRead("renderer moved while disabled, enabled again");

    mid->action = [&] {
        SceneObject* late = mesh("Late", group, {1, 1, 1});
        expectGatherMatchesAFreshRead("added in the frame");
        late->setLocalPosition({0, 0, 0});
        expectGatherMatchesAFreshRead("added and moved in the frame");
    };
    e.frame(1.0f / 60);
    expectGatherMatchesAFreshRead("after the frame that added");

    auto* mr = b->get<MeshRenderer>();
    mr->shape = "plane";
    mr->setEnabled(false);
    mr->setEnabled(true);
    expectGatherMatchesAFreshRead("another shape");
}

}  // namespace
