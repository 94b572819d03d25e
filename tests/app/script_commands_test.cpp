// Scenario commands on a small scene: fields by their description, statics,
// counts, the log, links, sound, quitting, held keys and drags. Each command
// passes on the truth and fails, naming what it found, otherwise.
#include <gtest/gtest.h>

#include <sstream>

#include "app/ScriptRunner.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/native/Links.h"
#include "platform/native/NativeHost.h"
#include "platform/scene/ProcessState.h"
#include "platform/scene/Registry.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

// The component the scripts act on. It has a field of each kind a script can read or set,
// process-wide values its update feeds, and actions a script reaches through native-callback or
// through a button in the scene.
struct Gauge final : Component {
    // A 32-bit integer, so the case that sets 3000000000 is refused: the largest value that fits
    // is 2147483647.
    int count = 0;
    float speed = 0;
    // Booleans and integers don't stand in for each other: the scene has this true, yet expecting
    // 1 fails, just as expecting true of count does.
    bool on = false;
    // Text with a space in it compares without quotes, as with fuel low. Quotes make a number into
    // text, so "12" can be stored here.
    std::string label;
    Vec3 offset;
    // Reads back as the object's path, or null once cleared. Setting it to a path where no object
    // stands fails.
    ObjectRef target;
    // Counts the frames in which W or Fly was down. The hold case and the pad case each expect
    // exactly 30, so the table depends on this standing at 0 when each run begins; a plain static
    // would carry the first 30 into the second.
    static inline ProcessValue<int> held{"Gauge.held", 0};
    // Keeps the peak of the axis, so a drag can be judged after it has ended. Starting from 0, it
    // doesn't register movement to the negative side.
    static inline ProcessValue<float> maxX{"Gauge.maxX", 0};
    static inline ProcessValue<std::string> word{"Gauge.word", "idle"};

    void update() override {
        // One frame adds at most one, even with both inputs down. Half a second held gives 30,
        // that is 60 updates a second, and the five further frames in the hold case show that the
        // key was let go. Fly comes from the scene's virtual button, which pad button X works
        // through its shortcut.
        if (input().key(Key::W) || input().button("Fly")) ++held;
        // The get() is needed because std::max deduces one type from both arguments and would not
        // accept a ProcessValue beside a float.
        maxX = std::max(maxX.get(), input().axis("Horizontal"));
    }
    // The link cases compare this whole address, and a match uses the link up: a second
    // expect-link after a single Open finds nothing.
    void Open() { openLink("https://example.com/game"); }
    // Must leave the script running, since expect-quit is the command that follows and has to see
    // the result.
    void Quit() { engine().quit(); }
    // The log cases search for parts of this line: after two calls, both "gauge says" and "says
    // hi" are counted twice. Pad button Y gets here too, through the scene's Say button.
    void Say() { logLine("gauge says hi"); }
    // One call without arguments and one with three, the last holding a space, to cover both the
    // () form and quoted texts. Expecting QueryNative with () has to fail, because it was called
    // with arguments.
    void Ask() {
        nativeHost().call("ShowAD_YS");
        nativeHost().call("QueryNative", "Gauge", "Answer", "two words");
    }
    // These strings are the names that the scene, the scripts and the button's Gauge.Say use, so
    // renaming one here means renaming it there. A name not listed, such as weight, is reported as
    // no field. The process-wide values are not listed, as each carries its own name.
    static void describe(Fields<Gauge>& f) {
        f.field("count", &Gauge::count)
            .field("speed", &Gauge::speed)
            .field("on", &Gauge::on)
            .field("label", &Gauge::label)
            .field("offset", &Gauge::offset)
            .field("target", &Gauge::target)
            .action("Open", &Gauge::Open)
            .action("Quit", &Gauge::Quit)
            .action("Say", &Gauge::Say)
            .action("Ask", &Gauge::Ask);
    }
};

// Writes the scene's files once per test; each script then gets a harness of its own through
// run(), while the output stays in the fixture for the test to read afterwards.
struct ScriptCommandsTest : ::testing::Test {
    test::TempAssets assets;
    std::ostringstream out;
    void SetUp() override {
        // Comes before any load, because the scene names this type.
        registry().add<Gauge>("Gauge");
        // The table counts on details here: one of the three Crates is inactive and still counted,
        // Quiet has a clip but doesn't play on awake, and the stick's radius is 90, so a drag of
        // 150 peaks at 1 while one of 30 stays short of 0.5.
        assets.scene("Bench", R"({"objects":[
            {"name":"Gauge","components":[{"type":"Gauge","count":3,"speed":1.5,"on":true,"label":"fuel low",
              "offset":[1,2,3],"target":"/Music"}]},
            {"name":"Music","components":[{"type":"AudioSource","clip":"click","loop":true,"playOnAwake":true}]},
            {"name":"Quiet","components":[{"type":"AudioSource","clip":"click"}]},
            {"name":"Crate"},{"name":"Crate"},{"name":"Crate","active":false},
            {"name":"UI","components":[{"type":"Canvas"}],"children":[
              {"name":"Stick","components":[{"type":"RectTransform","sizeDelta":[200,200]},{"type":"Image"},
                {"type":"VirtualJoystick","radius":90}]},
              {"name":"Label","components":[{"type":"RectTransform","anchoredPosition":[400,0]},{"type":"Text","text":"hi"}]},
              {"name":"Fly","components":[{"type":"RectTransform","anchoredPosition":[-400,0]},{"type":"Image"},
                {"type":"VirtualButton","inputName":"Fly"},{"type":"PadShortcut","button":"X"}]},
              {"name":"Say","components":[{"type":"RectTransform","anchoredPosition":[-400,-200]},{"type":"Image"},
                {"type":"Button","onClick":[{"target":"/Gauge","call":"Gauge.Say"}]},{"type":"PadShortcut","button":"Y"}]}]}]})");
        assets.write("scenes/build.json", R"({"scenes":["Bench"]})");
    }
    // Returns the runner's code, which the table shows as 0 when all passed, 1 when a command
    // failed on what it found, and 2 when a command was written wrongly.
    int run(const std::string& script) {
        // Without this, words left by an earlier script could satisfy the search for the next
        // one's message.
        out.str("");
        // A new harness for each script, so that a field set in one case is back at the scene's
        // value in the next.
        Harness h(assets.dir());
        // An EXPECT, since gtest's ASSERT macros return without a value and don't compile in a
        // function returning int.
        EXPECT_TRUE(h.load("Bench")) << h.engine().fatalError();
        ScriptRunner r(h, out);
        return r.runText(script);
    }
};

TEST_F(ScriptCommandsTest, EachCommandPassesOnTheTruthAndFailsNamingWhatItFound) {
    // The code expected, and a part of the output that must appear with it.
    struct Case { const char* script; int rc; const char* says; };
    // In passing cases the text also fixes how many commands count as passes. Expectations,
    // set-field, hold, drag and pad count; frames and native-callback don't. So hold, expect,
    // frames, expect says "3 passed", and five pairs of set-field and expect-field say "10
    // passed".
    const Case cases[] = {
        // fields, read as a scene writes them
        {"expect-field /Gauge Gauge.count 3\nexpect-field /Gauge Gauge.speed 1.5\nexpect-field /Gauge Gauge.on true\n"
         "expect-field /Gauge Gauge.label fuel low\nexpect-field /Gauge Gauge.offset [1, 2, 3]\n"
         "expect-field /Gauge Gauge.target /Music\nexpect-field /UI/Label Text.text hi\n", 0, "7 passed"},
        {"expect-field /Gauge Gauge.count 4\n", 1, "found 3"},
        {"expect-field /Gauge Gauge.count true\n", 1, "found 3 (an integer, not true or false)"},
        {"expect-field /Gauge Gauge.on 1\n", 1, "(true or false, not an integer)"},
        {"expect-field /Nobody Gauge.count 3\n", 1, "found no such object"},
        {"expect-field /Crate Gauge.count 3\n", 1, "found no Gauge on /Crate"},
        {"expect-field /Gauge Gauge.weight 3\n", 1, "found Gauge has no field \"weight\""},
        {"expect-field /Gauge count 3\n", 2, "a field is written Component.field"},
        // set-field goes through the loader's checks
        {"set-field /Gauge Gauge.count 9\nexpect-field /Gauge Gauge.count 9\n"
         "set-field /Gauge Gauge.label \"12\"\nexpect-field /Gauge Gauge.label 12\n"
         "set-field /Gauge Gauge.target /Quiet\nexpect-field /Gauge Gauge.target /Quiet\n"
         "set-field /Gauge Gauge.target null\nexpect-field /Gauge Gauge.target null\n"
         "set-field /UI/Label Text.alignment upperLeft\nexpect-field /UI/Label Text.alignment upperLeft\n", 0, "10 passed"},
        {"set-field /Gauge Gauge.count many\n", 1, "found expected an integer"},
        {"set-field /Gauge Gauge.target /Nowhere\n", 1, "no object at path \"/Nowhere\""},
        {"set-field /UI/Label Text.alignment centre\n", 1, "expected one of upperLeft"},
        {"set-field /Gauge Gauge.count 3000000000\n", 1, "32-bit"},
        // process-wide values
        {"expect-static Gauge.word idle\nexpect-static ADSS.iscanshow false\nexpect-static Handling.need_bar true\n", 0,
         "3 passed"},
        {"expect-static Gauge.held 1\n", 1, "found 0"},
        {"expect-static Gauge.held \"0\"\n", 1, "found 0 (an integer)"},
        {"expect-static ADSS.iscanshow 0\n", 1, "found false (true or false)"},
        {"expect-static Gauge.maxX zero\n", 1, "(a number)"},
        {"expect-static Nobody.flag true\n", 1, "no process-wide value of that name"},
        // objects by name and path
        {"expect-count Crate 3\nexpect-count Nobody 0\nexpect-missing /Nobody\n", 0, "3 passed"},
        {"expect-count Crate 2\n", 1, "expected 2 live objects named Crate, found 3"},
        {"expect-missing /Gauge\n", 1, "found an active one"},
        {"expect-count Crate some\n", 2, "expect-count takes a count"},
        // the log
        {"native-callback Gauge Say\nnative-callback Gauge Say\nexpect-log-count gauge says 2\n"
         "expect-log-count \"says hi\" 2\nexpect-no-log gauge shouts\n", 0, "3 passed"},
        {"native-callback Gauge Say\nexpect-log-count gauge says 3\n", 1, "found 1"},
        {"native-callback Gauge Say\nexpect-no-log says hi\n", 1, "found 1 of them"},
        {"expect-log-count gauge says\n", 2, "expect-log-count takes TEXT N"},
        // links, consumed as they match
        {"native-callback Gauge Open\nexpect-link https://example.com/game\n", 0, "1 passed"},
        {"native-callback Gauge Open\nexpect-link https://example.com/game\nexpect-link https://example.com/game\n", 1,
         "found no link opened"},
        {"native-callback Gauge Open\nexpect-link https://example.com/other\n", 1, "found links https://example.com/game"},
        // sound
        {"frames 1\nexpect-playing /Music\nexpect-volume 1\n", 0, "2 passed"},
        {"expect-playing /Quiet\n", 1, "found it silent"},
        {"expect-playing /Crate\n", 1, "found an object with no audio source"},
        {"expect-playing /Nobody\n", 1, "found no such object"},
        {"expect-not-playing /Quiet\n", 0, "1 passed"},
        {"frames 1\nexpect-not-playing /Music\n", 1, "expected /Music silent, found it playing"},
        {"expect-not-playing /Crate\n", 1, "found an object with no audio source"},
        {"expect-not-playing /Nobody\n", 1, "found no such object"},
        {"expect-volume 0.5\n", 1, "expected listener volume 0.5, found 1"},
        {"expect-volume loud\n", 2, "expect-volume takes a volume"},
        // quitting
        {"native-callback Gauge Quit\nexpect-quit\n", 0, "1 passed"},
        {"expect-quit\n", 1, "expected the game to have quit, found it running"},
        // a key held across frames, a finger dragged on the stick
        {"hold W 0.5\nexpect-static Gauge.held 30\nframes 5\nexpect-static Gauge.held 30\n", 0, "3 passed"},
        {"hold Fly 1\n", 1, "found an unknown key"},
        {"hold W forever\n", 2, "hold takes seconds"},
        {"drag /UI/Stick 150 0 0.5\nexpect-static Gauge.maxX 1\n", 0, "2 passed"},
        {"drag /UI/Stick 30 0 0.2\nexpect-static Gauge.maxX 0.5\n", 1, "expected Gauge.maxX = 0.5"},
        {"drag /Nobody 10 0 0.2\n", 1, "found no such object"},
        {"drag /Crate 10 0 0.2\n", 1, "found an object under no canvas"},
        // pad buttons, pressed once or held; the selected element
        {"pad Y\nexpect-log-count gauge says 1\nexpect-selected /UI/Say\n", 0, "3 passed"},
        {"pad X 0.5\nexpect-static Gauge.held 30\n", 0, "2 passed"},
        {"pad Z\n", 1, "found an unknown pad button"},
        {"pad X forever\n", 2, "pad takes seconds"},
        {"expect-selected /UI/Say\n", 1, "found nothing selected"},
        {"pad Y\nexpect-selected /UI/Fly\n", 1, "expected /UI/Fly selected, found /UI/Say"},
        // native calls: quoted texts, and the form that wants no arguments
        {"native-callback Gauge Ask\nexpect-native-call QueryNative Gauge Answer \"two words\"\n"
         "expect-native-call ShowAD_YS ()\n", 0, "2 passed"},
        {"native-callback Gauge Ask\nexpect-native-call QueryNative ()\n", 1, "native call QueryNative with no arguments"},
        {"native-callback Gauge Ask\nexpect-native-call QueryNative Gauge Answer two\n", 1,
         "expected native call QueryNative \"Gauge\" \"Answer\" \"two\""},
        {"expect-native-call QueryNative Gauge\n", 2, "expect-native-call takes NAME, NAME () or NAME and three texts"},
    };
    // EXPECT rather than ASSERT inside, so one failing case doesn't hide those after it.
    for (const Case& c : cases) {
        // Has to come first: this call fills the output that the next check searches.
        EXPECT_EQ(run(c.script), c.rc) << c.script << out.str();
        // The code alone can't tell one failure from another, so the message must also name the
        // reason.
        EXPECT_NE(out.str().find(c.says), std::string::npos) << c.script << "\n  should say: " << c.says << "\n" << out.str();
    }
}

}  // namespace
