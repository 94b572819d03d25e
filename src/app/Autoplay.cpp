#include "app/Autoplay.h"

// The bot's run: the frames, what screen is up, and the ends of the run. Its
// fingers are in BotFingers, its walk through the menus in BotMenus and its
// play of a level in BotLevel.
#include <algorithm>
#include <chrono>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

#include "app/BotFingers.h"
#include "app/BotLevel.h"
#include "app/BotMenus.h"
#include "platform/host/Runtime.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Engine.h"
#include "scenes/ScenePaths.h"
#include "state/PrefKeys.h"

namespace mecha {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kMenuCap = 60;  // seconds on one menu screen before giving up

class Bot {
public:
    Bot(Runtime& rt, const AutoplayOptions& o, std::ostream& out)
        : rt_(rt), e_(rt.engine()), opt_(o), out_(out), fingers_(e_),
          level_(e_, fingers_, o, out,
                 o.first > 0 ? o.first : prefs().getInt(keys::CurrentLevel, keys::CurrentLevelDefaultInLevel)) {
        if (!o.novice) return;
        fingers_.setDelay(kNoviceReaction);
        // The level scene took its robot as it loaded: load it again with the novice's.
        if (prefs().getInt(keys::CurrentItemInPlay, keys::CurrentItemInPlayDefault) != robots::kWeakest) {
            prefs().setInt(keys::CurrentItemInPlay, robots::kWeakest);
            if (e_.sceneName() == "MainScene") e_.loadSceneNow("MainScene");
        }
    }

    int run() {
        const auto began = std::chrono::steady_clock::now();
        while (status_ < 0) {
            if (e_.quitRequested()) return finish(1, "the game quit");
            if (!e_.fatalError().empty()) return finish(1, e_.fatalError());
            fingers_.flush();
            think();
            rt_.frame(kFrame);
            rt_.presentation().present();
            ++frames_;
        }
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (status_ == 0 && opt_.first > 0) {
            std::ostringstream s;
            s << std::fixed << std::setprecision(1) << "autoplay: levels " << opt_.first << "-" << opt_.last
              << " completed in " << level_.missionSeconds() << " s of mission time, " << e_.time()
              << " s of game time, " << frames_ << " frames in " << real << " s (" << std::setprecision(0)
              << e_.time() / std::max(real, 1e-3) << "x real time), coins "
              << prefs().getInt(keys::Score, keys::ScoreDefault);
            out_ << s.str() << "\n";
        }
        return status_;
    }

private:
    void think() {
        const std::string& scene = e_.sceneName();
        if (scene != scene_) {
            scene_ = scene;
            enteredAt_ = e_.realTime();
            fingers_.forgetScreen();
            if (scene == "MainScene") level_.begin();
        }
        // Game time that stands still (an overlay the bot cannot close) would
        // hold the level's own cap off for ever.
        if (e_.time() != lastGameTime_) {
            lastGameTime_ = e_.time();
            timeMovedAt_ = e_.realTime();
        } else if (e_.realTime() - timeMovedAt_ > kMenuCap) {
            return void(finish(1, "the game stands paused on the screen " + scene));
        }
        // Every 90 s of game time the reminder pauses whatever screen is up:
        // the thumb comes off the controls and its button closes it.
        if (bot::live(e_.findPath(paths::Splash::kReminder))) {
            fingers_.releaseAll();
            fingers_.tapOnce(paths::Splash::kReminderOK, 0.3);
            return;
        }
        if (scene == "MainScene") {
            const bot::Outcome end = level_.step(frames_);
            if (end.status >= 0) finish(end.status, end.why);
            return;
        }
        fingers_.releaseAll();
        if (e_.realTime() - enteredAt_ > kMenuCap) return void(finish(1, "stuck on the screen " + scene));
        // The shop stores the robot it showed last; the novice's goes in after it.
        if (opt_.novice && scene == "LevelManager") prefs().setInt(keys::CurrentItemInPlay, robots::kWeakest);
        bot::walkMenus(e_, fingers_, scene, e_.realTime() - enteredAt_, level_.nextLevel());
    }

    int finish(int status, const std::string& why) {
        if (!why.empty()) out_ << (why.rfind("autoplay:", 0) == 0 ? why : "autoplay: " + why) << std::endl;
        status_ = status;
        return status;
    }

    Runtime& rt_;
    Engine& e_;
    AutoplayOptions opt_;
    std::ostream& out_;
    bot::Fingers fingers_;
    bot::LevelPlay level_;
    int status_ = -1;
    long long frames_ = 0;
    std::string scene_;
    double enteredAt_ = 0;
    double lastGameTime_ = -1, timeMovedAt_ = 0;
};

}  // namespace

int runAutoplay(Runtime& runtime, const AutoplayOptions& options, std::ostream& out) {
    return Bot(runtime, options, out).run();
}

}  // namespace mecha
