// The QA scenario runner: results, failures by line, malformed scripts.
#include <gtest/gtest.h>

#include <sstream>

#include "app/ScriptRunner.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Registry.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

struct ScriptTest : ::testing::Test {
    test::TempAssets assets;
    std::ostringstream out;
    void SetUp() override {
        assets.scene("Menu", R"({"objects":[
            {"name":"Title","components":[{"type":"Text","text":"机甲 城市"}]},
            {"name":"UI","components":[{"type":"Canvas"}],"children":[
              {"name":"Go","components":[{"type":"RectTransform","anchoredPosition":[-200,0]},{"type":"Image"},
                {"type":"Button","onClick":[{"target":"/Loader","call":"Loader.Go"}]}]},
              {"name":"Dead","components":[{"type":"RectTransform","anchoredPosition":[200,0]},{"type":"Image"},
                {"type":"Button","interactable":false}]}]},
            {"name":"Loader","active":false,"components":[{"type":"Loader"}]}]})");
        assets.scene("Next", R"({"objects":[{"name":"Here"}]})");
    }
    struct Loader final : Component {
        void Go() { engine().loadScene("Next"); }
        static void describe(Fields<Loader>& f) { f.action("Go", &Loader::Go); }
    };
    int run(const std::string& script) {
        registry().add<Loader>("Loader");
        Harness h(assets.dir());
        ScriptRunner r(h, out);
        return r.runText(script);
    }
    std::string lastLine() {
        std::string s = out.str(), line;
        std::istringstream in(s);
        std::string l;
        while (std::getline(in, l)) line = l;
        return line;
    }
};

TEST_F(ScriptTest, PassingScript) {
    int rc = run(R"(# menu flow
load Menu
expect-text /Title 机甲 城市
expect-active /Loader false
tap /UI/Go
frames 1
expect-scene Next
set-pref Score 120
expect-pref Score 120
set-pref Name 小明
expect-pref Name 小明
expect-pref Missing
wait 0.5
)");
    EXPECT_EQ(rc, 0) << out.str();
    EXPECT_EQ(lastLine(), "8 passed, 0 failed");
}

TEST_F(ScriptTest, FailuresNameTheirLine) {
    int rc = run("load Menu\n\ntap /UI/Dead\nexpect-scene Elsewhere\nexpect-text /Title nope\nexpect-log no such line\n");
    EXPECT_EQ(rc, 1);
    std::string s = out.str();
    EXPECT_NE(s.find("line 3: expected a tap on /UI/Dead to press a button, found nothing pressable"), std::string::npos) << s;
    EXPECT_NE(s.find("line 4: expected scene Elsewhere, found scene Menu"), std::string::npos) << s;
    EXPECT_NE(s.find("line 5: expected text \"nope\""), std::string::npos) << s;
    EXPECT_EQ(lastLine(), "1 passed, 4 failed");
}

TEST_F(ScriptTest, MalformedLinesAreErrorsBeforeAnythingRuns) {
    for (const char* script : {"load Menu\nfly away\n", "frames many\n", "expect-active /Go maybe\n", "load\n",
                               "wait inf\n", "wait 1e30\n"}) {
        out.str("");
        EXPECT_EQ(run(script), 2) << script;
        EXPECT_NE(out.str().find("line "), std::string::npos) << out.str();
    }
}

}  // namespace

namespace {

struct KeyProbe final : mecha::Component {
    static inline int presses = 0;
    void update() override {
        if (mecha::input().keyDown(mecha::Key::Space)) ++presses;
    }
};

TEST(ScriptKeys, AKeyGoesDownForOneFrameThroughTheInputPath) {
    mecha::Harness h;
    h.engine().create("Probe")->add<KeyProbe>();
    std::ostringstream out;
    mecha::ScriptRunner r(h, out);
    KeyProbe::presses = 0;
    EXPECT_EQ(r.runText("key Space\nframes 3\nkey Space\n"), 0) << out.str();
    EXPECT_EQ(KeyProbe::presses, 2);
}

}  // namespace

namespace {

using mecha::ScriptRunner;

// Expectations that passed although nothing matched, and runs that proved nothing.
TEST_F(ScriptTest, ExpectationsFailOnAMissingObjectOrAValueOfTheWrongKind) {
    struct Case { const char* script; const char* found; };
    const Case cases[] = {
        {"load Menu\nexpect-text /Nobody\n", "found no such object"},
        {"load Menu\nexpect-text /Nobody \"\"\n", "found no such object"},
        {"load Menu\nexpect-text /UI/Go\n", "found an object with no label"},
        {"set-pref Name abc\nexpect-pref Name 0\n", "found the text \"abc\""},
        {"set-pref Score 0\nexpect-pref Score \"\"\n", "found the integer 0"},
        {"set-pref Score 12\nexpect-pref Score \"12\"\n", "found the integer 12"},
        {"set-pref Code \"12\"\nexpect-pref Code 12\n", "found the text \"12\""},
        {"expect-pref Missing 0\n", "found no value"},
    };
    for (const Case& c : cases) {
        out.str("");
        EXPECT_EQ(run(c.script), 1) << c.script << out.str();
        EXPECT_NE(out.str().find(c.found), std::string::npos) << c.script << out.str();
    }
    out.str("");
    EXPECT_EQ(run("set-pref Code \"12\"\nexpect-pref Code \"12\"\nset-pref Score 7\nexpect-pref Score 7\n"), 0) << out.str();
}

TEST_F(ScriptTest, AScriptThatChecksNothingDoesNotPass) {
    for (const char* script : {"", "# only a comment\n", "frames 3\nwait 0.1\n"}) {
        out.str("");
        EXPECT_EQ(run(script), 1) << script;
        EXPECT_NE(out.str().find("the script checked nothing"), std::string::npos) << out.str();
        EXPECT_EQ(lastLine(), "0 passed, 0 failed");
    }
}

TEST_F(ScriptTest, AFolderIsNotAScript) {
    registry().add<Loader>("Loader");
    Harness h(assets.dir());
    ScriptRunner r(h, out);
    EXPECT_EQ(r.runFile(assets.dir()), 2);
    EXPECT_NE(out.str().find("is a folder, not a script"), std::string::npos) << out.str();
}

TEST_F(ScriptTest, QuotedWordsHoldSpacesAndQuotes) {
    EXPECT_EQ(run("set-pref \"Two Words\" \"say \\\"hi\\\"\"\nexpect-pref \"Two Words\" say \"hi\"\n"), 0) << out.str();
    out.str("");
    EXPECT_EQ(run("expect-scene \"Menu\n"), 2);
    EXPECT_NE(out.str().find("a quote that does not end"), std::string::npos) << out.str();
}

}  // namespace
