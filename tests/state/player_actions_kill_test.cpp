// Player actions that change several stored keys, killed between and inside
// their writes: after every kill the store holds the action whole or not at
// all. And two copies of the game crediting and buying on one store at once
// lose none of each other's updates.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Harness.h"
#include "level/LevelController.h"
#include "platform/clock/WallClock.h"
#include "platform/log/Log.h"
#include "platform/net/Http.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Widgets.h"
#include "publisher/AdMore.h"
#include "shop/inapppurchase.h"
#include "screens/LevelManager.h"
#include "level/EnemyKillTally.h"
#include "support/Sanitized.h"

using namespace mecha;
namespace fs = std::filesystem;

namespace {

using Store = std::map<std::string, std::string>;  // key -> "i:<int>" or "t:<text>"

// Read with a connection of our own (which also replays what the WAL holds),
// so the store's code is not the judge.
Store readStore(const fs::path& p) {
    Store out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(db, "SELECT key, typeof(value), value FROM prefs", [](void* o, int, char** v, char**) {
            (*static_cast<Store*>(o))[v[0]] = std::string(v[1][0] == 'i' ? "i:" : "t:") + (v[2] ? v[2] : "");
            return 0;
        }, &out, nullptr);
    sqlite3_close(db);
    return out;
}

std::string show(const Store& s) {
    std::string out;
    for (const auto& [k, v] : s) out += k + "=" + v + " ";
    return out;
}

fs::path scratchDir(const std::string& name) {
    // Kills test what the OS keeps of a dead process, not the disk: tmpfs
    // spares a thousand fsyncs where there is one.
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                       : fs::temp_directory_path();
    fs::path dir = base / ("mecha-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir;
}

// The child's countdown: the store's statements are counted from the start
// of the action, and at the chosen one the process dies, at once or a few
// microseconds into SQLite's work on it (the commit's own writes included).
int g_steps = 0;
int g_killAt = 0;
int g_delayUs = 0;
void onStep() {
    ++g_steps;
    if (g_killAt == 0 || g_steps != g_killAt) return;
    if (g_delayUs == 0) raise(SIGKILL);
    signal(SIGALRM, SIG_DFL);  // its default ends the process as a kill does
    itimerval t{};
    t.it_value.tv_usec = g_delayUs;
    setitimer(ITIMER_REAL, &t, nullptr);
}

struct Action {
    const char* name;
    const char* scene;
    std::function<void(Harness&)> seed;  // in the parent, on the store the action starts from
    std::function<void(Harness&)> run;   // in the child
};

void setClock() {
    std::string why;
    auto t = wallclock::parseTime("2026-03-05T10:00:00+08:00", why);
    ASSERT_TRUE(t) << why;
    wallclock::setZone(*t->zoneOffset);
    wallclock::set(t->unixMs);
}

AdMore& panel(Harness& h) { return *h.find("/AdMore")->get<AdMore>(); }
inapppurchase& shop(Harness& h) { return *h.find("/Canvas")->get<inapppurchase>(); }
void click(Harness& h, const std::string& path) { h.find(path)->get<ui::Button>()->click(); }

std::vector<Action> actions() {
    return {
        {"purchase", "InappScene", [](Harness& h) {
             prefs().setInt("Score", 5000);
             shop(h).currentItem = 1;
         }, [](Harness& h) { shop(h).Buy(); }},
        {"video credit", "InappScene", [](Harness&) { prefs().setInt("Score", 700); },
         [](Harness& h) { shop(h).AddCoins(500); }},
        {"shop reset", "InappScene", [](Harness&) {
             for (const char* k : {"Score", "itemThunder", "Level1", "Level2", "Coin", "TiLi"}) prefs().setInt(k, 3);
         }, [](Harness& h) { shop(h).Reset(); }},
        {"sign-in claim", "Home", [](Harness&) {
             prefs().setInt("DAY", 4);
             prefs().setInt("WEEK", 2);
             prefs().setInt("Coin", 7);
         }, [](Harness& h) { panel(h).OnClickSingInBtn(h.find("/AdMore/签到/主签到/Day3/guang")->ref(), true); }},
        {"wheel claim", "Home", [](Harness& h) {
             prefs().setInt("Coin", 11);
             panel(h).r = 1;
         }, [](Harness& h) { panel(h).claimPrize(true); }},
        {"stamina purchase", "Home", [](Harness&) {
             prefs().setInt("Coin", 25);
             prefs().setInt("TiLi", 4);
         }, [](Harness& h) { click(h, "/AdMore/体力/Box/金币体力"); }},
        {"coin grant", "Home", [](Harness&) { prefs().setInt("Coin", 3); },
         [](Harness& h) { click(h, "/AdMore/主页/金币/金币激励"); }},
        {"stamina grant", "Home", [](Harness&) { prefs().setInt("TiLi", 2); },
         [](Harness& h) { click(h, "/AdMore/主页/体力/体力激励"); }},
        {"stamina regeneration", "Home", [](Harness&) {
             prefs().setInt("TiLi", 3);
             prefs().setString("beforeTime", std::to_string(wallclock::nowWallMs() - wallclock::toWall(0) - 600000));
         }, [](Harness& h) { panel(h).addTiLi(); }},
        {"first stamina", "Home", [](Harness&) {
             prefs().setInt("TiLiFirst", 0);
             prefs().setInt("TiLi", 0);
         }, [](Harness& h) { panel(h).tiliInit(); }},
        {"level reset", "LevelManager", [](Harness&) {
             for (int k = 1; k <= 20; ++k) prefs().setInt("Level" + std::to_string(k), 1);
         }, [](Harness& h) { h.find("/Canvas")->get<LevelManager>()->Reset(); }},
        {"next level shortcut", "LevelManager", [](Harness&) { prefs().setInt("CurrentLevel", 4); },
         [](Harness& h) { h.engine().findObjectOfType<LevelManagerFunctions>()->NextLevelOpen(); }},
        {"level won with its coins", "MainScene", [](Harness&) {
             prefs().setInt("CurrentLevel", 2);
             prefs().setInt("Score", 1000);
             EnemyKillTally::NOE = 3;
         }, [](Harness& h) { h.find("/Canvas")->get<LevelController>()->recordWin(); }},
    };
}

struct Outcome {
    bool killed = false;
    int steps = 0;
};

// One run of the action in a child on a fresh copy of the start store.
Outcome runChild(Harness& h, const Action& a, const fs::path& start, const fs::path& work, int killAt, int delayUs) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(work.string() + suffix, ec);
    fs::copy_file(start, work, ec);
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        logcapture::setEcho(false);
        setPrefs(Prefs::open(work.string()));
        g_steps = 0;
        g_killAt = killAt;
        g_delayUs = delayUs;
        Prefs::setStepHook(&onStep);
        a.run(h);
        Prefs::setStepHook(nullptr);
        const int steps = g_steps;
        // A kill that comes after the action has returned must find it whole:
        // give a late timer the time to land.
        if (delayUs > 0) usleep(1000);
        // A late timer must not fire into the report.
        itimerval off{};
        setitimer(ITIMER_REAL, &off, nullptr);
        if (write(fds[1], &steps, sizeof steps) != sizeof steps) _exit(3);
        _exit(0);
    }
    close(fds[1]);
    Outcome o;
    int status = 0;
    // A child that hangs (it should not) is ended so the test reports it.
    for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; ++waited) {
        if (waited > 5000) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << a.name << ": the child hung";
            break;
        }
        usleep(1000);
    }
    if (WIFSIGNALED(status)) {
        o.killed = true;
        EXPECT_TRUE(WTERMSIG(status) == SIGKILL || WTERMSIG(status) == SIGALRM) << WTERMSIG(status);
    } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << a.name;
        if (read(fds[0], &o.steps, sizeof o.steps) != sizeof o.steps) ADD_FAILURE() << a.name << ": no report";
    }
    close(fds[0]);
    return o;
}

}  // namespace

TEST(PlayerActionsUnderKills, EveryActionIsWhollyAppliedOrNotAtAll) {
    const fs::path dir = scratchDir("kills");
    const char* fixed = std::getenv("MECHA_KILL_SEED");
    const unsigned seed = fixed ? unsigned(std::stoul(fixed)) : std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (MECHA_KILL_SEED replays it)");
    std::mt19937 rng(seed);
    const std::vector<Action> all = actions();
    // Over a thousand kills in all; a sanitizer build, where every fork copies
    // the shadow memory, samples a tenth of them.
    constexpr int kKillsPerAction = mecha::testing::kSanitizedBuild ? 8 : 80;
    int kills = 0;
    std::unique_ptr<Harness> h;
    std::string loaded;
    for (const Action& a : all) {
        SCOPED_TRACE(a.name);
        if (loaded != a.scene) {
            h.reset();
            h = std::make_unique<Harness>();
            setClock();
            logcapture::setEcho(false);
            ASSERT_TRUE(h->load(a.scene));
            h->frames(1);
            // A child forked while the download thread works (the shop asks
            // for the player's region) can inherit a lock that thread held,
            // the allocator's under AddressSanitizer, and hang on it. Idle, the
            // thread sleeps in the kernel and holds none.
            // The answer comes in real time (a busy machine's resolver can take seconds).
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (h->http().inFlight() > 0 && std::chrono::steady_clock::now() < giveUp) {
                h->frames(1);
                usleep(1000);
            }
            ASSERT_EQ(h->http().inFlight(), 0u) << "the scene's downloads never ended";
            loaded = a.scene;
        }
        // The start store, written by the store itself and closed (so whole in its main file).
        const fs::path start = dir / (std::string("start-") + std::to_string(&a - all.data()) + ".sqlite");
        {
            setPrefs(Prefs::open(start.string()));
            a.seed(*h);
            setPrefs(Prefs::inMemory());
        }
        const Store before = readStore(start);
        const fs::path work = dir / "work.sqlite";
        const Outcome whole = runChild(*h, a, start, work, 0, 0);
        ASSERT_FALSE(whole.killed);
        const Store after = readStore(work);
        ASSERT_NE(before, after) << "the action changed nothing: " << show(before);
        ASSERT_GT(whole.steps, 1);

        int none = 0, done = 0;
        for (int i = 0; i < kKillsPerAction; ++i) {
            const int at = std::uniform_int_distribution(1, whole.steps)(rng);
            // Half at the statement, half some way into SQLite's work on it.
            const int delay = i % 2 ? std::uniform_int_distribution(1, 400)(rng) : 0;
            const Outcome o = runChild(*h, a, start, work, at, delay);
            if (!o.killed) continue;  // the timer came after the action's end
            ++kills;
            const Store got = readStore(work);
            if (got == before) ++none;
            else if (got == after) ++done;
            else ADD_FAILURE() << "half applied after a kill at statement " << at << " +" << delay << " us:\n  before "
                               << show(before) << "\n  after  " << show(after) << "\n  found  " << show(got);
        }
        // Both ends were reached: kills before the commit and after it.
        EXPECT_GT(none, 0);
        EXPECT_GT(done, 0);
    }
    h.reset();
    setPrefs(Prefs::inMemory());
    wallclock::useSystem();
    EXPECT_GE(kills, mecha::testing::kSanitizedBuild ? 90 : 1000);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// Two copies of the game on one store, each crediting coins and one buying a
// robot, interleaved as fast as they can: every credit and the purchase count.
// The copies are forked before this process starts any thread (each loads its
// own shop): a child forked beside a running thread can inherit a lock that
// thread held, the allocator's under AddressSanitizer, and hang on it.
TEST(TwoCopiesOnOneStore, LoseNoUpdate) {
    const fs::path dir = scratchDir("two-copies");
    const fs::path store = dir / "prefs.sqlite";
    {
        auto seed = Prefs::open(store.string());
        seed->setInt("Score", 5000);
    }
    constexpr int kCredits = 150;
    pid_t copies[2];
    int go[2][2];
    for (int c = 0; c < 2; ++c) {
        ASSERT_EQ(pipe(go[c]), 0);
        copies[c] = fork();
        if (copies[c] == 0) {
            close(go[c][1]);
            setPrefs(Prefs::open(store.string()));
            Harness h(defaultAssetDir(), /*keepPrefs=*/true);
            logcapture::setEcho(false);
            if (!h.load("InappScene")) _exit(2);
            h.frames(1);
            char byte;
            if (read(go[c][0], &byte, 1) != 1) _exit(3);  // both copies loaded: start together
            inapppurchase& s = shop(h);
            s.currentItem = 2;
            for (int i = 0; i < kCredits; ++i) {
                s.AddCoins(10);
                if (c == 1 && i == kCredits / 2) s.Buy();  // Titan, 3000
            }
            _exit(0);
        }
        close(go[c][0]);
    }
    for (auto& g : go) {
        EXPECT_EQ(write(g[1], "g", 1), 1);
        close(g[1]);
    }
    for (pid_t p : copies) {
        int status = 0;
        // A copy that hangs (it should not) is ended so the test reports it.
        for (int waited = 0; waitpid(p, &status, WNOHANG) == 0; ++waited) {
            if (waited > 120000) {
                kill(p, SIGKILL);
                waitpid(p, &status, 0);
                ADD_FAILURE() << "a copy hung";
                break;
            }
            usleep(1000);
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const Store got = readStore(store);
    EXPECT_EQ(got.at("Score"), "i:" + std::to_string(5000 + 2 * kCredits * 10 - 3000));
    EXPECT_EQ(got.at("itemTitan"), "i:1");
    std::error_code ec;
    fs::remove_all(dir, ec);
}
