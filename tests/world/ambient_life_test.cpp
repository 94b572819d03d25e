// The city's life in the level (its traffic and the birds) is scenery: nothing
// in it can be collided with, tagged, struck or counted as an enemy, so it
// never stands in a level's way; the traffic drives while the level plays.
#include <gtest/gtest.h>

#include "platform/character/AmbientDriver.h"
#include "platform/character/CharacterBase.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/LevelScene.h"

namespace mecha::test {
namespace {

void expectScenery(const SceneObject& o) {
    EXPECT_TRUE(o.tag().empty() || o.tag() == "Untagged") << o.path() << " is tagged " << o.tag();
    EXPECT_EQ(o.get<Collider>(), nullptr) << o.path();
    EXPECT_EQ(o.get<Rigidbody>(), nullptr) << o.path();
    EXPECT_EQ(o.get<CharacterBase>(), nullptr) << o.path();
    for (const SceneObject* c : o.children()) expectScenery(*c);
}

TEST(AmbientLife, IsSceneryThatNeverCountsAsAnEnemy) {
    LevelInPlay l(13);  // plays by the outer streets the traffic drives
    SceneObject* life = l.find("/Life");
    ASSERT_NE(life, nullptr);
    ASSERT_GE(life->childCount(), 4u);
    std::vector<float> from;
    for (SceneObject* car : life->children()) {
        ASSERT_NE(car->get<AmbientDriver>(), nullptr) << car->path();
        from.push_back(car->get<AmbientDriver>()->travelled());
    }
    expectScenery(*life);
    expectScenery(*l.find("/City/Birds"));
    const size_t enemies = l->engine().findAllWithTag("Enemy").size();
    l->seconds(2);
    EXPECT_EQ(l->engine().findAllWithTag("Enemy").size(), enemies);
    size_t k = 0, moved = 0;
    for (SceneObject* car : life->children()) moved += car->get<AmbientDriver>()->travelled() != from[k++];
    EXPECT_GE(moved, life->childCount() - 1) << "the traffic drives (one may be waiting for someone)";
}

}  // namespace
}  // namespace mecha::test
