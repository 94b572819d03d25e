// Writes the navmesh of every level of "MainScene" (and of the city alone, which
// the scene has for the moment it loads) into assets/navmesh, so a first run of
// the game reads them instead of building them behind the level's first frame.
// Rerun after changing the city or a level; the output is committed, and the
// level scene test fails when a level's mesh is missing.
//
//   build/bake_navmesh [ASSET_DIR]
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Harness.h"
#include "level/LevelController.h"
#include "platform/log/Log.h"
#include "platform/nav/NavWorld.h"
#include "platform/prefs/Prefs.h"

using namespace mecha;

int main(int argc, char** argv) {
    const std::string assets = argc > 1 ? argv[1] : defaultAssetDir();
    const std::string out = assets + "/navmesh";
    logcapture::setEcho(false);
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
    for (int n = 1; n <= LevelController::kLevelCount; ++n) {
        Harness h(assets);
        NavWorld::setShippedDir("");  // build everything afresh
        NavWorld::setCacheDir(out);
        NavWorld::clearCache();
        prefs().setInt("CurrentLevel", n);
        if (!h.load("MainScene")) {
            std::fprintf(stderr, "bake_navmesh: %s\n", h.engine().fatalError().c_str());
            return 1;
        }
        h.frames(1);
        if (!NavWorld::current()->hasMesh()) {
            std::fprintf(stderr, "bake_navmesh: level %d has no navmesh\n", n);
            return 1;
        }
        std::printf("bake_navmesh: level %d, %d polygons\n", n, NavWorld::current()->polygonCount());
    }
    int files = 0;
    uintmax_t bytes = 0;
    for (auto& f : std::filesystem::directory_iterator(out)) {
        ++files;
        bytes += f.file_size();
    }
    std::printf("bake_navmesh: %d files, %ju KiB in %s\n", files, bytes / 1024, out.c_str());
    return 0;
}
