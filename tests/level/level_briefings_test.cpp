// Each level's briefing tells the truth about the level it opens: what it
// names is there (a key, a cage, a map, a patrol zone, traffic), what must be
// done is named (a key to take, a prisoner to free), the number of enemies it
// counts stands at the start, the quarter of the city it names is where the
// level plays, and a key "they dropped" lies where they stand, one "across the
// crossing" beyond it. Read from the level scene as it ships.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Harness.h"
#include "platform/scene/SceneObject.h"
#include "scenes/ScenePaths.h"
#include "world/MissonStatements.h"

namespace mecha::test {
namespace {

bool says(const std::string& text, const char* words) { return text.find(words) != std::string::npos; }

// The city's quarters: east is +x, north is +z (the minimap's up). A level
// plays around its crossing; more than half a street from the middle counts.
struct Compass {
    const char* word;
    int east, north;  // +1, -1, or 0: not said
};
constexpr Compass kCompass[] = {{"东北", 1, 1}, {"西北", -1, 1}, {"东南", 1, -1}, {"西南", -1, -1},
                                {"东", 1, 0},   {"西", -1, 0},   {"南", 0, -1},   {"北", 0, 1}};
constexpr float kOffCentre = 12;

// The first compass word of the text and where it stands in it.
const Compass* firstCompass(const std::string& text, size_t& at) {
    const Compass* best = nullptr;
    at = std::string::npos;
    for (const Compass& c : kCompass) {
        const size_t p = text.find(c.word);
        if (p != std::string::npos && (p < at || (p == at && std::string(c.word).size() > std::string(best->word).size()))) {
            at = p;
            best = &c;
        }
    }
    return best;
}

// Whether `to` lies that way of `from`.
bool lies(const Compass& c, Vec3 from, Vec3 to) {
    const float dx = to.x - from.x, dz = to.z - from.z, need = from.x == 0 && from.z == 0 ? kOffCentre : 1;
    return (c.east == 0 || dx * float(c.east) > need) && (c.north == 0 || dz * float(c.north) > need);
}

TEST(LevelBriefings, EachLevelsBriefingMatchesWhereThingsAre) {
    Harness h;
    ASSERT_TRUE(h.load("MainScene")) << h.engine().fatalError();
    SceneObject* panel = h.find("/Canvas/InstructionPanel/Box/Statement");
    ASSERT_NE(panel, nullptr);
    const std::vector<std::string>& texts = panel->get<MissonStatements>()->missionStatements;
    ASSERT_EQ(int(texts.size()), levels::kLevelCount);
    for (int n = 1; n <= levels::kLevelCount; ++n) {
        const std::string& text = texts[size_t(n - 1)];
        SCOPED_TRACE("level " + std::to_string(n) + ": " + text);
        const std::string base = "/Levels/Level" + std::to_string(n);
        SceneObject* start = h.find(base + "/Start");
        SceneObject* enemies = h.find(base + "/Enemies");
        ASSERT_TRUE(start && enemies);
        auto has = [&](const char* name) { return h.find(base + "/" + name) != nullptr; };
        // The start stands 28 to 30 m down a street, facing the middle of the level.
        const Vec3 centre = start->position() + start->forward() * 29.0f;

        // Named things are there; the objective a level cannot be won without is named.
        EXPECT_EQ(says(text, "钥匙"), has("Key"));
        EXPECT_EQ(says(text, "笼子") || says(text, "救出"), has("Cage"));
        if (says(text, "地图")) EXPECT_TRUE(has("Map")) << "a map is named but there is none";
        if (says(text, "巡逻区")) EXPECT_TRUE(has("PoliceZone")) << "a patrol zone is named but there is none";
        if (says(text, "车流") || says(text, "车辆") || says(text, "车队"))
            EXPECT_TRUE(has("Traffic")) << "traffic is named but none drives";

        // A number of enemies counted: that many stand there at the start.
        for (const auto& [words, count] : {std::pair{"两名", 2}, {"三名", 3}, {"四名", 4}, {"五名", 5}})
            if (says(text, words)) EXPECT_EQ(int(enemies->childCount()), count) << words;

        // The quarter named. "The plaza" or "the city centre" is the middle;
        // "the east side of ..." places what follows it from the level's middle.
        if (says(text, "广场") || says(text, "市中心"))
            EXPECT_TRUE(std::fabs(centre.x) < 30 && std::fabs(centre.z) < 30) << "not in the middle of the city";
        size_t at = 0;
        if (const Compass* c = firstCompass(text, at)) {
            const std::string after = text.substr(at + std::string(c->word).size());
            if (after.rfind("侧", 0) == 0) {
                ASSERT_TRUE(says(after, "警察") && has("PoliceZone")) << "a side of the level for what?";
                EXPECT_TRUE(lies(*c, centre, h.find(base + "/PoliceZone")->position()))
                    << "the police are not on the " << c->word << " side";
            } else {
                EXPECT_TRUE(lies(*c, Vec3{}, centre)) << "the level is not in the " << c->word;
            }
        }

        // Where the key lies, if the text says.
        if (has("Key")) {
            const Vec3 key = h.find(base + "/Key")->position();
            if (says(text, "掉落")) {
                float nearest = 1e9f;
                for (SceneObject* e : enemies->children()) nearest = std::min(nearest, distance(e->position(), key));
                EXPECT_LT(nearest, 6) << "the key they dropped lies " << nearest << " m from the nearest of them";
            }
            if (says(text, "对面")) {
                const Vec3 in = start->forward();
                EXPECT_GT(dot(key - centre, in), 5) << "the key is not across the crossing";
            }
        }
    }
}

}  // namespace
}  // namespace mecha::test
