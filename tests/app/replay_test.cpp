// Record and replay through the game's binary: the bot's run recorded twice
// gives the same checkpoints, and replays identically; a changed key press,
// another build and a cut-off file each end the way a tester needs to read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/host/Replay.h"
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
    if (!std::getenv("DISPLAY") || std::system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs a display (xvfb-run) and xdotool";
    const std::string rec = tempFile("window.rec");
    const std::string script =
        "LIBGL_ALWAYS_SOFTWARE=1 " + std::string(MECHA_BINARY) + " --record " + rec +
        " --scene MainMenu --size 1280x720 >/dev/null 2>&1 & pid=$!; "
        // This process's own window, once shown (--all: every condition, not
        // any): other tests on the display draw into hidden windows of the
        // same title, and a drag or a key sent there plays in their runs. A
        // slow build takes seconds to open it: the wait ends when it is there.
        "for i in $(seq 300); do wid=$(xdotool search --all --onlyvisible --pid $pid --name 'Mecha City' 2>/dev/null | head -1); "
        "[ -n \"$wid\" ] && break; sleep 0.1; done; sleep 1; "
        "xdotool mousemove --window $wid 300 300 mousedown 1 mousemove --window $wid 520 330 mouseup 1; "
        "xdotool key --window $wid space; sleep 1.2; "
        // Stopped once two more seconds are written (each second's chunk is
        // flushed whole): a slow machine or a sanitizer build draws few frames
        // a second, and fixed sleeps would end the session before its first.
        "s=$(stat -c %s " + rec + " 2>/dev/null || echo 0); n=0; "
        "for i in $(seq 400); do sleep 0.25; t=$(stat -c %s " + rec + " 2>/dev/null || echo 0); "
        "[ \"$t\" != \"$s\" ] && { s=$t; n=$((n+1)); }; [ $n -ge 2 ] && break; done; "
        "kill -TERM $pid; wait $pid; true";
    const std::string file = tempFile("window.sh");
    std::ofstream(file) << script << "\n";
    ASSERT_NE(std::system(("timeout 150 sh " + file).c_str()), -1);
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
