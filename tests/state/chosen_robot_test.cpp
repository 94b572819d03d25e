// The screens around the shop show the robot the player chose and its car
// form; a stored index outside the list shows robot 0, as the level plays it.
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "platform/prefs/Prefs.h"

using namespace mecha;

TEST(ChosenRobot, TheScreensBehindTheMenusShowTheChosenRobotAndItsCar) {
    struct Case {
        const char* scene;
        int stored;  // -1: nothing stored
        const char* shown;
    };
    const Case cases[] = {{"MainMenu", -1, "Blaze"},          {"Loading_Characters", 1, "Thunder"},
                          {"Loading", 2, "Titan"},            {"Loading_Levels", 2, "Titan"},
                          {"LevelManager", 7, "Blaze"},       {"Loading_mm", 1, "Thunder"}};
    const char* const robots[] = {"Blaze", "Thunder", "Titan"};
    for (const Case& c : cases) {
        Harness h;
        if (c.stored >= 0) prefs().setInt("CurrentItemInPlay", c.stored);
        ASSERT_TRUE(h.load(c.scene)) << h.engine().fatalError();
        h.frames(2);
        for (const char* r : robots) {
            const bool want = std::string(r) == c.shown;
            SceneObject* robot = h.find(std::string("/Hero/") + r);
            SceneObject* car = h.find(std::string("/Car/") + r + "Car");
            ASSERT_TRUE(robot && car) << c.scene << " " << r;
            EXPECT_EQ(robot->activeInHierarchy(), want) << c.scene << " " << r;
            EXPECT_EQ(car->activeInHierarchy(), want) << c.scene << " " << r << "Car";
        }
    }
}
