#pragma once
// The level's own music takes over from the menu's for the length of the
// level: the menu's music object lives on through every scene (it is kept
// alive), and two loops playing at once would clash. At start the sources
// on objects tagged `menuMusicTag` that are playing are stopped; when the
// level scene goes (its objects are destroyed) they play again.
#include <string>
#include <vector>

#include "platform/scene/Registry.h"

namespace mecha {

class LevelMusic final : public Component {
public:
    std::string menuMusicTag = "Music";

    void start() override;
    void onDestroy() override;

    static void describe(Fields<LevelMusic>& f) { f.field("menuMusicTag", &LevelMusic::menuMusicTag); }

private:
    std::vector<ObjectRef> stopped_;
};

}  // namespace mecha
