// Record and replay through the game's binary: the bot's run recorded twice
// gives the same checkpoints, and replays identically; a changed key press,
// another build and a cut-off file each end the way a tester needs to read.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/host/Replay.h"
#include "platform/image/Bitmap.h"
#include "support/RunMecha.h"
#include "support/Sanitized.h"

using namespace mecha;
namespace fs = std::filesystem;

namespace {

// Levels 1-3 from the menu; one level under the sanitizers, where it is slow.
const char* botLevels() { return mecha::testing::kSanitizedBuild ? "1" : "1-3"; }

std::string tempFile(const std::string& name) {
    return (fs::temp_directory_path() / ("mecha-replay-" + std::to_string(::getpid()) + "-" + name)).string();
}

// One recording of the bot, made once for the tests that edit it.
const std::string& botRecording() {
    static const std::string path = [] {
        std::string p = tempFile("bot.rec");
        auto r = test::runMecha(std::string("--headless --autoplay --levels ") + botLevels() + " --record " + p);
        EXPECT_EQ(r.status, 0) << r.out;
        return p;
    }();
    return path;
}

replay::Recording load(const std::string& path) {
    replay::Recording rec;
    std::string error;
    EXPECT_TRUE(replay::read(path, rec, error)) << error;
    return rec;
}

bool have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A window session runs on a display of its own: the suite's display is shared
// by the tests running beside it, whose windows can lie over this one, and X
// keeps no pixels of a covered window (Xvfb has no backing store), and a click
// reaches whichever window is on top. Xvfb picks a free display itself
// (-displayfd): xvfb-run -a guesses a number from the lock files, and two runs
// started together (beside tests, other checkouts on the machine) can guess
// the same one and fail.
int runOnOwnDisplay(const std::string& script, int seconds) {
    const std::string number = script + ".display";
    const std::string wrapper = script + ".own";
    std::ofstream(wrapper) << "Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>" << number
                           << " 2>/dev/null & x=$!\n"
                           << "trap 'kill $x 2>/dev/null' EXIT INT TERM\n"
                           << "for i in $(seq 100); do [ -s " << number << " ] && break; sleep 0.1; done\n"
                           << "[ -s " << number << " ] || exit 7\n"
                           << "DISPLAY=:$(cat " << number << ") sh " << script << "\n";
    const int status = std::system(("timeout " + std::to_string(seconds) + " sh " + wrapper).c_str());
    fs::remove(wrapper);
    fs::remove(number);
    return status;
}

// A window's picture as xwd dumps it (ZPixmap, 32 bits a pixel, 8-bit channels
// under the masks it names): the pixels X shows, not what the game reads back.
bool readXwd(const std::string& path, Bitmap& out) {
    std::ifstream in(path, std::ios::binary);
    std::string d((std::istreambuf_iterator<char>(in)), {});
    auto word = [&](size_t i) {
        const auto* p = reinterpret_cast<const uint8_t*>(d.data()) + 4 * i;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    if (d.size() < 100) return false;
    const uint32_t headerSize = word(0), format = word(2), width = word(4), height = word(5), byteOrder = word(7),
                   bpp = word(11), stride = word(12), masks[3] = {word(14), word(15), word(16)}, colours = word(19);
    const size_t at = headerSize + size_t(colours) * 12;
    if (format != 2 || bpp != 32 || width == 0 || at + size_t(stride) * height > d.size()) return false;
    out = Bitmap(int(width), int(height));
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const uint8_t*>(d.data()) + at + size_t(y) * stride + 4 * x;
            const uint32_t v = byteOrder == 0 ? uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]
                                              : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
            uint8_t* o = out.at(int(x), int(y));
            for (int c = 0; c < 3; ++c) o[c] = uint8_t((v & masks[c]) >> __builtin_ctz(masks[c]));
            o[3] = 255;
        }
    return true;
}

// The mean difference of two pictures' colours, 0-255 (255 when their sizes differ).
double meanDifference(const Bitmap& a, const Bitmap& b) {
    if (a.width != b.width || a.height != b.height || a.empty()) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c) sum += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
    return sum / double(a.rgba.size() / 4 * 3);
}

// "replay: identical, N frames": N.
long framesOf(const std::string& out) {
    std::smatch m;
    return std::regex_search(out, m, std::regex("replay: identical, ([0-9]+) frames")) ? std::stol(m[1]) : -1;
}

// The moment the inspection tests look at: a few seconds into the first level
// (one under the sanitizers, where every frame drawn is slow).
const char* kMoment = mecha::testing::kSanitizedBuild ? "1" : "2";

// The picture of that moment (--screenshot-at), taken once for both tests: the
// picture's file and what the replay printed.
const test::RunResult& momentShot(std::string& shot) {
    static const std::string path = tempFile("moment.png");
    static const test::RunResult r =
        test::runMecha("--replay " + botRecording() + " --screenshot-at " + kMoment + " " + path);
    shot = path;
    return r;
}

}  // namespace

TEST(Replay, TheBotsRunIsTheSameTwiceAndReplaysIdentically) {
    const std::string again = tempFile("again.rec");
    auto made = test::runMecha(std::string("--headless --autoplay --levels ") + botLevels() + " --record " + again);
    ASSERT_EQ(made.status, 0) << made.out;
    replay::Recording a = load(botRecording()), b = load(again);
    ASSERT_TRUE(a.ended);
    ASSERT_EQ(a.frames.size(), b.frames.size());
    ASSERT_EQ(a.checkpoints.size(), b.checkpoints.size());
    ASSERT_GT(a.checkpoints.size(), 10u);
    for (size_t i = 0; i < a.checkpoints.size(); ++i)
        ASSERT_EQ(a.checkpoints[i].hash, b.checkpoints[i].hash) << "checkpoint " << i << ", second " << a.checkpoints[i].second;

    auto r = test::runMecha("--replay " + botRecording());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("replay: identical, " + std::to_string(a.frames.size()) + " frames, " +
                         std::to_string(a.checkpoints.size()) + " checkpoints"),
              std::string::npos)
        << r.out;
    fs::remove(again);
}

TEST(Replay, OneChangedKeyPressDivergesAtItsSecond) {
    replay::Recording rec = load(botRecording());
    // The bot's first strike (F) in the level: it becomes a jump.
    size_t changed = 0;
    for (size_t i = 0; i < rec.frames.size() && !changed; ++i)
        for (InputEvent& e : rec.frames[i].input)
            if (e.type == InputEvent::Type::KeyDown && e.key == Key::F) {
                e.key = Key::Space;
                changed = i;
                break;
            }
    ASSERT_GT(changed, 0u);
    for (size_t i = changed + 1; i < rec.frames.size(); ++i)
        for (InputEvent& e : rec.frames[i].input)
            if (e.type == InputEvent::Type::KeyUp && e.key == Key::F) {
                e.key = Key::Space;
                i = rec.frames.size();
                break;
            }
    const std::string edited = tempFile("edited.rec");
    std::string error;
    ASSERT_TRUE(replay::write(edited, rec, error)) << error;
    auto r = test::runMecha("--replay " + edited);
    EXPECT_EQ(r.status, 1) << r.out;
    // Found at the first checkpoint after the change: the end of its second.
    size_t at = 0;
    while (at < rec.checkpoints.size() && rec.checkpoints[at].frame < changed) ++at;
    ASSERT_LT(at, rec.checkpoints.size());
    const std::string want = "replay: diverged at frame " + std::to_string(rec.checkpoints[at].frame + 1) + " (second ";
    EXPECT_NE(r.out.find(want), std::string::npos) << want << "\n" << r.out;
    EXPECT_NE(r.out.find("): first difference "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" recorded "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(", replayed "), std::string::npos) << r.out;
    fs::remove(edited);
}

TEST(Replay, ARecordingFromAnotherBuildIsRefusedUnlessAsked) {
    replay::Recording rec = load(botRecording());
    rec.header.buildId = "0123456789abcdef";
    const std::string other = tempFile("other.rec");
    std::string error;
    ASSERT_TRUE(replay::write(other, rec, error)) << error;
    auto refused = test::runMecha("--replay " + other);
    EXPECT_EQ(refused.status, 2) << refused.out;
    EXPECT_NE(refused.out.find("was recorded by another build of the game (build 0123456789abcdef"), std::string::npos)
        << refused.out;
    EXPECT_NE(refused.out.find("--replay-any-build plays it all the same"), std::string::npos) << refused.out;
    auto played = test::runMecha("--replay " + other + " --replay-any-build");
    EXPECT_EQ(played.status, 0) << played.out;
    EXPECT_NE(played.out.find("replay: identical, "), std::string::npos) << played.out;
    fs::remove(other);
}

// A run killed mid-way leaves a file cut anywhere: it replays up to its last whole second.
TEST(Replay, ACutOffRecordingReplaysUpToItsLastWholeSecond) {
    std::ifstream in(botRecording(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::string cut = tempFile("cut.rec");
    std::ofstream(cut, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size() / 2));
    replay::Recording rec = load(cut);
    EXPECT_FALSE(rec.ended);
    ASSERT_GT(rec.checkpoints.size(), 2u);
    auto r = test::runMecha("--replay " + cut);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("replay: the recording was cut short"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("replay: identical, " + std::to_string(rec.frames.size()) + " frames, " +
                         std::to_string(rec.checkpoints.size()) + " checkpoints"),
              std::string::npos)
        << r.out;
    fs::remove(cut);
}

TEST(Replay, NotARecordingIsRefusedWithItsName) {
    const std::string junk = tempFile("junk.rec");
    std::ofstream(junk) << "not a recording\n";
    auto r = test::runMecha("--replay " + junk);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find(junk + ": not a recording of this game"), std::string::npos) << r.out;
    fs::remove(junk);
}

// A window session as a tester plays it (a drag on the menu, a key), driven
// by xdotool on the test display, stopped by a signal: the file
// replays headless, identically, up to its last whole second.
TEST(Replay, AWindowSessionDrivenByXdotoolReplaysHeadless) {
    if (!have("Xvfb") || !have("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    const std::string rec = tempFile("window.rec");
    const std::string script =
        "LIBGL_ALWAYS_SOFTWARE=1 " + std::string(MECHA_BINARY) + " --record " + rec +
        " --scene MainMenu --size 1280x720 >/dev/null 2>&1 & pid=$!; "
        // Each second's chunk is flushed whole, so the file's size tells how
        // far the session has played: a slow machine or a sanitizer build
        // draws few frames a second, and fixed sleeps would act too early.
        "seconds() { s=$(stat -c %s " + rec + " 2>/dev/null || echo 0); n=0; "
        "for i in $(seq 400); do sleep 0.25; t=$(stat -c %s " + rec + " 2>/dev/null || echo 0); "
        "[ \"$t\" != \"$s\" ] && { s=$t; n=$((n+1)); }; [ $n -ge $1 ] && break; done; }; "
        // This process's window, once shown (--all: xdotool matches any one
        // condition unless told). A slow build takes seconds to open it: the
        // wait ends when it is there.
        "for i in $(seq 300); do wid=$(xdotool search --all --onlyvisible --pid $pid --name 'Mecha City' 2>/dev/null | head -1); "
        "[ -n \"$wid\" ] && break; sleep 0.1; done; "
        // The menu is up and its frames run before the drag, or the drag would
        // land while the scene still loads.
        "sleep 1; seconds 1; "
        "xdotool mousemove --window $wid 300 300 mousedown 1 mousemove --window $wid 520 330 mouseup 1; "
        "xdotool key --window $wid space; sleep 1.2; seconds 2; "
        "kill -TERM $pid; wait $pid; true";
    const std::string file = tempFile("window.sh");
    std::ofstream(file) << script << "\n";
    ASSERT_NE(runOnOwnDisplay(file, 150), -1);
    fs::remove(file);
    replay::Recording made = load(rec);
    ASSERT_GT(made.checkpoints.size(), 0u);
    bool pointer = false;
    for (const replay::Frame& f : made.frames)
        for (const InputEvent& e : f.input) pointer = pointer || e.type == InputEvent::Type::PointerDown;
    EXPECT_TRUE(pointer) << "the drag reached the recording";
    auto r = test::runMecha("--replay " + rec);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("replay: identical, " + std::to_string(made.frames.size()) + " frames"), std::string::npos)
        << r.out;
    fs::remove(rec);
}

// The picture of a moment is taken at that frame of game time, and the replay
// ends there (its verdict up to that frame) instead of playing the rest at the
// recorded pace.
TEST(Replay, AScreenshotAtAMomentIsThatFrameAndTheReplayEndsThere) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (xvfb-run)";
    const replay::Recording rec = load(botRecording());
    std::string shot;
    const test::RunResult& r = momentShot(shot);
    ASSERT_EQ(r.status, 0) << r.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("screenshot: " + shot + " at ([0-9.]+) s"))) << r.out;
    const double at = std::stod(m[1]);
    EXPECT_GE(at, std::stod(kMoment));
    EXPECT_LT(at, std::stod(kMoment) + 1.5 / 60) << "the first frame at the moment, not a later one";
    const long frames = framesOf(r.out);
    EXPECT_GT(frames, 0) << r.out;
    EXPECT_LT(size_t(frames), rec.frames.size() / 4) << "the replay ends at the picture";
    Bitmap picture;
    std::string error;
    ASSERT_TRUE(loadImageFile(shot, picture, error)) << error;
    EXPECT_EQ(picture.width, rec.header.width);
    EXPECT_EQ(picture.height, rec.header.height);
}

// --until stops the replay there and leaves its window open on that frame,
// paused: the same picture a while later, and the same as the picture of that
// moment, until the window is closed.
TEST(Replay, UntilLeavesTheGamePausedInTheWindowOnThatFrame) {
    if (!have("Xvfb") || !have("xdotool") || !have("xwd")) GTEST_SKIP() << "needs Xvfb, xdotool and xwd";
    const std::string out = tempFile("until.out"), held = tempFile("held");
    std::string shot;
    const test::RunResult& pictured = momentShot(shot);
    ASSERT_EQ(pictured.status, 0) << pictured.out;
    // The held window is dumped twice, half a second apart, then closed.
    const std::string script =
        "LIBGL_ALWAYS_SOFTWARE=1 " + std::string(MECHA_BINARY) + " --replay " + botRecording() + " --until " + kMoment +
        " >" + out + " 2>&1 & pid=$!; "
        "for i in $(seq 600); do grep -q '^replay: ' " + out + " && break; kill -0 $pid 2>/dev/null || exit 3; sleep 0.1; done; "
        "sleep 0.5; kill -0 $pid 2>/dev/null || exit 4; "
        // This process's window, shown (--all: every condition, not any).
        "wid=$(xdotool search --all --onlyvisible --pid $pid --name 'Mecha City' | head -1); [ -n \"$wid\" ] || exit 5; "
        "xwd -silent -id $wid >" + held + "1 && sleep 0.5 && xwd -silent -id $wid >" + held + "2 || exit 6; "
        "kill -0 $pid 2>/dev/null || exit 4; kill -TERM $pid; wait $pid; exit 0";
    const std::string file = tempFile("until.sh");
    std::ofstream(file) << script << "\n";
    const int status = runOnOwnDisplay(file, 120);
    fs::remove(file);
    std::ifstream o(out);
    const std::string said((std::istreambuf_iterator<char>(o)), {});
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "exit " << WEXITSTATUS(status) << " (3: it ended at the verdict, 4: it closed by itself, 5: no window)\n" << said;
    EXPECT_EQ(framesOf(said), framesOf(pictured.out)) << said << pictured.out;
    Bitmap first, later, moment;
    std::string error;
    ASSERT_TRUE(readXwd(held + "1", first));
    ASSERT_TRUE(readXwd(held + "2", later));
    ASSERT_TRUE(loadImageFile(shot, moment, error)) << error;
    EXPECT_EQ(meanDifference(first, later), 0.0) << "the game stands still while held";
    EXPECT_LT(meanDifference(first, moment), 1.0) << "the window shows the frame of that moment";
    for (const std::string& f : {out, held + "1", held + "2"}) fs::remove(f);
}

namespace {

// Into level 1 from a launch, with the scenario's own hands (taps by path, a
// kill, the hero carried to the key) and keys through the input, for more
// than the minute a kept run holds checkpoints for.
const char* kIntoLevelOne =
    "wait 3.1\n"
    "tap /Splash/policy/Box/Agree\n"
    "wait 2.7\n"
    "tap /Canvas/Menu/PlayGroup/Play\n"
    "wait 3.1\n"
    "tap /Canvas/Play\n"
    "frames 1\n"
    "tap /Canvas/Levels/Level1\n"
    "wait 4\n"
    "frames 1\n"
    "tap /Canvas/InstructionPanel/Box/Continue\n"
    "set-pref ReplayTestMark \"marked\"\n"
    "kill /Levels/Level1/Enemies/Enemy1\n"
    "hold W 1.5\n";

std::string scriptFile(const std::string& name, const std::string& text) {
    const std::string path = tempFile(name);
    std::ofstream(path) << text;
    return path;
}

// "... is in PATH;" or "... in the replay PATH (": the file a run says it left.
std::string keptFile(const std::string& out, const std::string& before, const std::string& after) {
    const size_t at = out.find(before);
    if (at == std::string::npos) return {};
    const size_t from = at + before.size(), to = out.find(after, from);
    return to == std::string::npos ? std::string() : out.substr(from, to - from);
}

size_t actionsIn(const replay::Recording& rec) {
    size_t n = 0;
    for (const replay::Frame& f : rec.frames)
        for (const replay::Outside& x : f.outside) n += x.kind == replay::Outside::Kind::Action;
    return n;
}

}  // namespace

// A failed expectation leaves the run to that frame beside the log: replayed,
// it comes out the same, checkpoint for checkpoint over its last minute.
TEST(Replay, AFailedExpectationLeavesTheRunToThatPointAndItReplaysIdentically) {
    const std::string script = scriptFile(
        "fails.txt", std::string(kIntoLevelOne) + (mecha::testing::kSanitizedBuild ? "wait 10\n" : "wait 50\n") +
                         "place /Players/Blaze /Levels/Level1/Key\nwait 6.2\nexpect-pref Level1 2\nwait 1\n");
    auto run = test::runMecha("--script " + script);
    ASSERT_EQ(run.status, 1) << run.out;
    const std::string kept = keptFile(run.out, "frames) is in ", ";");
    ASSERT_FALSE(kept.empty()) << run.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.out, m, std::regex("the run to this failure \\(([0-9]+) frames\\)"))) << run.out;
    const long frames = std::stol(m[1]);

    const replay::Recording rec = load(kept);
    EXPECT_TRUE(rec.ended);
    EXPECT_EQ(rec.frames.size(), size_t(frames));
    EXPECT_GE(actionsIn(rec), 8u) << "the taps, the stored value, the kill and the place";
    EXPECT_LE(rec.checkpoints.size(), replay::Recorder::kRecentSeconds);
    EXPECT_GE(rec.checkpoints.size(), mecha::testing::kSanitizedBuild ? 20u : 60u);

    auto r = test::runMecha("--replay " + kept);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("replay: identical, " + std::to_string(frames) + " frames, " +
                         std::to_string(rec.checkpoints.size()) + " checkpoints"),
              std::string::npos)
        << r.out;

    // The scenario's own hands are played again: without the kill, the enemy lives on.
    replay::Recording edited = rec;
    for (replay::Frame& f : edited.frames)
        std::erase_if(f.outside, [](const replay::Outside& x) {
            return x.kind == replay::Outside::Kind::Action && x.action[0] == "kill";
        });
    ASSERT_EQ(actionsIn(edited) + 1, actionsIn(rec));
    const std::string without = tempFile("nokill.rec");
    std::string error;
    ASSERT_TRUE(replay::write(without, edited, error)) << error;
    auto diverged = test::runMecha("--replay " + without);
    EXPECT_EQ(diverged.status, 1) << diverged.out;
    EXPECT_NE(diverged.out.find("replay: diverged at frame "), std::string::npos) << diverged.out;
    fs::remove(without);
    fs::remove(script);
    fs::remove(kept);
}

// A crash leaves the run to its last whole second beside the log (the report
// written to run.log: run.log.rec), and that replays the same.
TEST(Replay, ACrashLeavesTheRunBesideTheLogAndItReplaysIdentically) {
    const std::string script = scriptFile("crashes.txt", std::string(kIntoLevelOne) + "wait 3\ncrash\n");
    const std::string dir = tempFile("log");
    fs::create_directories(dir);
    const std::string log = dir + "/run.log";
    const int status = std::system(("timeout 60 " + std::string(MECHA_BINARY) + " --script " + script + " >" + log + " 2>&1").c_str());
    // Killed by the signal (or, under a sanitizer, ended by its report of it).
    EXPECT_NE(status, 0);
    std::ifstream in(log);
    const std::string said((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(said.find("mecha: the game crashed; its last 60 s are in the replay " + log + ".rec"), std::string::npos)
        << said;
    ASSERT_TRUE(fs::exists(log + ".rec")) << said;

    const replay::Recording rec = load(log + ".rec");
    EXPECT_FALSE(rec.ended) << "cut where it crashed";
    EXPECT_GE(rec.checkpoints.size(), 15u);
    EXPECT_GE(actionsIn(rec), 7u) << "the taps, the stored value and the kill";
    auto r = test::runMecha("--replay " + log + ".rec");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("replay: identical, " + std::to_string(rec.frames.size()) + " frames, " +
                         std::to_string(rec.checkpoints.size()) + " checkpoints"),
              std::string::npos)
        << r.out;
    fs::remove(script);
    fs::remove_all(dir);
}
