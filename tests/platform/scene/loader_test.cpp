// The scene loader is strict: every mistake names the file, the object's path
// and the field.
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneLoader.h"
#include "support/RunMecha.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

// Checks the strict scene loader from both sides: good texts must fill each field with the right
// value, and bad ones must be refused with a message saying where the mistake is. Panel has fields
// of many kinds and three bindable operations; the fixture registers it before each test and
// writes the Bit template that carries one. Some tests hand text straight to the compiler through
// compileError, others write files and load them through a Harness, which reports failure as false
// and keeps the message in fatalError. Two tests run the whole program as a child process and read
// its status and output. Asset files must be written before the load that reads them.
class Panel final : public Component {
public:
    int count = 0;
    float speed = 0;
    bool on = false;
    std::string title;
    Vec3 offset;
    std::vector<ObjectRef> items;
    Ref<Panel> other;
    Template spawn;
    Callback onTap;
    std::string received;
    int picked = 0;
    // Takes an integer, so a binding to it needs an "arg", and a text message cannot be delivered
    // to it.
    void Pick(int n) { picked = n; }
    void Receive(const std::string& s) { received = s; }
    // Overwrites received with a fixed word, so a test can tell that the operation ran and that
    // any text sent along was not passed on.
    void Ping() { received = "ping"; }
    // The names given here are the JSON keys and the part after "Panel." in a callback's "call".
    // picked and received are left out on purpose of the scene format: they change only when an
    // operation runs, which makes them evidence that it did.
    static void describe(Fields<Panel>& f) {
        f.field("count", &Panel::count)
            .field("speed", &Panel::speed)
            .field("on", &Panel::on)
            .field("title", &Panel::title)
            .field("offset", &Panel::offset)
            .field("items", &Panel::items)
            .field("other", &Panel::other)
            .field("spawn", &Panel::spawn)
            .field("onTap", &Panel::onTap)
            .action("Pick", &Panel::Pick)
            .action("Receive", &Panel::Receive)
            .action("Ping", &Panel::Ping);
    }
};

// Each test gets its own asset folder. SetUp makes no Harness, so a test can add its scenes first
// and build the engine on the finished folder.
struct LoaderTest : ::testing::Test {
    test::TempAssets assets;
    void SetUp() override {
        registry().add<Panel>("Panel");
        // The count of 1 is what a placed copy has unless its "set" replaces it.
        assets.prefab("Bit", R"({"name":"Bit","components":[{"type":"Panel","count":1}]})");
    }
    // Compiles the text without building an engine and returns the loader's message, or an empty
    // string when the text was accepted. Only LoadError is caught: another kind of exception
    // leaves this function and fails the test, so a refusal has to come as the loader's own error.
    std::string compileError(const std::string& json) {
        try {
            compileSceneText(assets.dir(), "bad.json", json, false);
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(LoaderTest, FillsEveryKindOfField) {
    // A points at /B and /B/C, which come after it in the text, so the load succeeds only if paths
    // are resolved against the whole scene and not just the objects read so far.
    assets.scene("S", R"({"objects":[
      {"name":"A","components":[{"type":"Panel","count":-7,"speed":2.5,"on":true,"title":"机甲已启动",
        "offset":[1,2,3],"items":["/B","/B/C",null],"other":"/B","spawn":"Bit",
        "onTap":{"target":"/B","call":"Panel.Pick","arg":4}}]},
      {"name":"B","components":[{"type":"Panel"}],"children":[{"name":"C"}]}]})");
    Harness h(assets.dir());
    ASSERT_TRUE(h.load("S")) << h.engine().fatalError();
    auto* a = h.find("/A")->get<Panel>();
    auto* b = h.find("/B")->get<Panel>();
    EXPECT_EQ(a->count, -7);
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_TRUE(a->on);
    EXPECT_EQ(a->title, "机甲已启动");
    EXPECT_EQ(a->offset, (Vec3{1, 2, 3}));
    // The null entry keeps its place as an empty reference: three entries in the text give three
    // items, with the third one unset. The size is asserted because the next lines index into the
    // list.
    ASSERT_EQ(a->items.size(), 3u);
    EXPECT_EQ(a->items[1].get(), h.find("/B/C"));
    EXPECT_FALSE(a->items[2]);
    EXPECT_EQ(a->other.get(), b);
    ASSERT_TRUE(a->spawn);
    // Runs Pick(4) on B's panel, so the target, the operation and the stored argument are all
    // proved by picked going from 0 to 4.
    EXPECT_TRUE(a->onTap.invoke());
    EXPECT_EQ(b->picked, 4);
}

TEST_F(LoaderTest, APlacedTemplateCanSwitchItsComponentsOff) {
    // In "set", the empty key addresses the root of the placed template, then comes the component,
    // then its fields; "enabled" is accepted beside the described fields. The second copy has no
    // "set", so it would show a change that had leaked into the template.
    assets.scene("S", R"({"objects":[{"template":"Bit","name":"Off","set":{"":{"Panel":{"enabled":false,"count":5}}}},
                                     {"template":"Bit","name":"On"}]})");
    Harness h(assets.dir());
    ASSERT_TRUE(h.load("S")) << h.engine().fatalError();
    auto* off = h.find("/Off")->get<Panel>();
    EXPECT_FALSE(off->enabled());
    EXPECT_EQ(off->count, 5);
    EXPECT_TRUE(h.find("/On")->get<Panel>()->enabled()) << "the template itself is unchanged";
}

TEST_F(LoaderTest, MistakesNameFileObjectAndField) {
    struct Case { const char* json; std::vector<std::string> mentions; };
    // Every fragment listed for a case must occur in its message. The nested object must be
    // reported by its full path '/A/B', not by its name alone; 3000000000 is an integer but
    // exceeds the 32-bit maximum of 2147483647; and Pick is bound without the "arg" it needs.
    const Case cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})", {"bad.json", "'/A'", "Nope", "unknown component type"}},
        {R"({"objects":[{"name":"A","components":[{"type":"Panel","cuont":1}]}]})", {"'/A'", "'cuont'", "unknown field"}},
        {R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Panel","count":"3"}]}]}]})",
         {"'/A/B'", "'count'", "an integer"}},
        {R"({"objects":[{"name":"A","components":[{"type":"Panel","count":3000000000}]}]})", {"'count'", "32-bit"}},
        {R"({"objects":[{"name":"A","components":[{"type":"Panel","items":["/Missing"]}]}]})", {"'items'", "/Missing"}},
        {R"({"objects":[{"name":"A"},{"name":"B","components":[{"type":"Panel","other":"/A"}]}]})", {"'other'", "no component"}},
        {R"({"objects":[{"name":"A","components":[{"type":"Panel","onTap":{"target":"/A","call":"Panel.Fly"}}]}]})",
         {"'onTap'", "Fly"}},
        {R"({"objects":[{"name":"A","components":[{"type":"Panel","onTap":{"target":"/A","call":"Panel.Pick"}}]}]})",
         {"'onTap'", "integer"}},
        {R"({"objects":[{"name":"A","components":[{"type":"Panel","spawn":"NoSuchTemplate"}]}]})", {"'spawn'", "NoSuchTemplate"}},
        {R"({"objects":[{"name":"A","colour":"red"}]})", {"'/A'", "colour"}},
        {R"({"objects":[{"template":"Bit","name":"X","set":{"":{"Panel":{"count":"x"}}}}]})", {"'/X'", "'count'"}},
        {R"({"objects":[{"template":"Bit","name":"X","set":{"":{"Panel":{"enabled":1}}}}]})", {"'/X'", "'enabled'", "true or false"}},
        {R"({"objects":[{"name":"A","components":[{"type":"Panel","offset":[1,2]}]}]})", {"'offset'", "[x, y, z]"}},
        {R"({"objects":[{"name":"A",]})", {"bad.json", "not valid JSON"}},
    };
    for (const Case& c : cases) {
        std::string err = compileError(c.json);
        // An accepted text ends the test here, while a missing fragment below is only recorded, so
        // one run shows all the wording that differs.
        ASSERT_FALSE(err.empty()) << c.json;
        for (const auto& m : c.mentions) EXPECT_NE(err.find(m), std::string::npos) << err << "\n  should mention " << m;
    }
}

// Builds a scene with the given number of objects, each the only child of the one before.
// nested(1) is {"objects":[{"name":"N","children":[]}]}: one opening piece, one "]}" for it, and a
// last "]}" for the scene.
std::string nested(int depth) {
    std::string s = R"({"objects":[)";
    for (int i = 0; i < depth; ++i) s += R"({"name":"N","children":[)";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

// Values that would crash the game, or load as something else, were the
// loader to take them.
TEST_F(LoaderTest, HostileValuesAreRefusedWithWhere) {
    using namespace std::string_literals;
    // Puts the given fields on a Panel of object /A. The comma after the type is already there, so
    // the argument must hold at least one field and neither start nor end with a comma.
    auto panel = [](const std::string& fields) {
        return R"({"objects":[{"name":"A","components":[{"type":"Panel",)" + fields + "}]}]}";
    };
    // The text is a std::string and not a C string because the last case contains a NUL, which
    // would otherwise end the text early and hide what follows it.
    struct Case { std::string json; std::vector<std::string> mentions; };
    // Cut to 32 bits, 4294967295 would turn into -1 and -2147483649 into 2147483647. 1e39 is past
    // the largest float, while -3e6 fits a float and is still refused, so the loader's range is
    // narrower than the type's. 1e400 does not even fit a double and already fails as JSON. In the
    // last case 26 characters of complete JSON come before the NUL, hence column 27.
    const Case cases[] = {
        {panel(R"("count":18446744073709551615)"), {"'/A'", "'count'", "32-bit"}},
        {panel(R"("count":4294967295)"), {"'count'", "32-bit"}},
        {panel(R"("count":-2147483649)"), {"'count'", "32-bit"}},
        {panel(R"("speed":1e39)"), {"'speed'", "beyond"}},
        {panel(R"("speed":-3e6)"), {"'speed'", "beyond"}},
        {panel(R"("offset":[0,1e300,0])"), {"'offset'", "beyond"}},
        {panel(R"("speed":1e400)"), {"not valid JSON", "overflow"}},
        {R"({"objects":[{"name":"A","position":[1e7,0,0]}]})", {"'/A'", "'position'", "beyond the 100000"}},
        {R"({"objects":[{"name":"A","position":[0,-3.5e38,0]}]})", {"'position'", "beyond"}},
        {R"({"objects":[{"name":"A","scale":20000}]})", {"'scale'", "beyond the 10000"}},
        {R"({"objects":[{"template":"Bit","name":"X","position":[0,0,1e9]}]})", {"'/X'", "'position'"}},
        {R"({"objects":[{"name":"A","rotation":[0,1e30,0]}]})", {"'rotation'", "beyond"}},
        {nested(33), {"nested deeper than 32 levels"}},
        {nested(5000), {"not valid JSON", "nested deeper"}},
        {R"({"objects":[{"name":"A"}]})"s + '\0' + R"(,{"name":"B"})", {"not valid JSON", "line 1, column 27", "NUL"}},
    };
    for (const Case& c : cases) {
        std::string err = compileError(c.json);
        // Only the first 200 characters are printed, as the text with 5000 levels would flood the
        // output.
        ASSERT_FALSE(err.empty()) << c.json.substr(0, 200);
        for (const auto& m : c.mentions) EXPECT_NE(err.find(m), std::string::npos) << err << "\n  should mention " << m;
    }
    // The other side of the limit: 32 levels still compile, where 33 were refused above.
    EXPECT_TRUE(compileError(nested(32)).empty()) << compileError(nested(32));
}

// Templates that each consist of the next one placed: no object depth, but a
// compile inside a compile for every link.
TEST_F(LoaderTest, AChainOfTemplatesIsCutAtTheDepthLimit) {
    // T0 to T39 each place the next template and T40 is a plain object. Starting at T0 the chain
    // is 41 templates long and must be cut; starting at T10 it is 31 long and must pass.
    for (int i = 0; i < 40; ++i)
        assets.prefab("T" + std::to_string(i), R"({"template":"T)" + std::to_string(i + 1) + R"(","name":"L"})");
    assets.prefab("T40", R"({"name":"End"})");
    std::string err = compileError(R"({"objects":[{"template":"T0","name":"X"}]})");
    EXPECT_NE(err.find("templates placed inside each other more than 32 deep"), std::string::npos) << err;
    // Makes the second compile walk its chain afresh instead of relying on templates kept from the
    // refused one.
    clearTemplateCache();
    err = compileError(R"({"objects":[{"template":"T10","name":"X"}]})");
    EXPECT_TRUE(err.empty()) << err;
}

// A name that makes a path longer than the system allows throws inside the
// file-system library: the loader turns that into its message, the game goes on.
TEST_F(LoaderTest, LongAndClimbingNamesAreMessagesNotCrashes) {
    // Longer than Linux allows for a single file name (255 bytes) and for a whole path (4096
    // bytes).
    const std::string longName(5000, 'n');
    struct Case { std::string json; std::vector<std::string> mentions; };
    // The sprite name that climbs out of the folder must get the same answer as one that does not
    // exist, so the message says nothing about files elsewhere.
    const Case cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"Image","sprite":")" + longName + R"("}]}]})",
         {"S.json", "'/A'", "'sprite'", "no sprite asset"}},
        {R"({"objects":[{"name":"A","components":[{"type":"Image","sprite":"../../../etc/logo"}]}]})",
         {"'sprite'", "no sprite asset"}},
        {R"({"objects":[{"template":")" + longName + R"(","name":"X"}]})", {"S.json", "template", "cannot open"}},
        {R"({"objects":[{"name":"A","components":[{"type":"Panel","spawn":")" + longName + R"("}]}]})",
         {"'spawn'", "cannot open"}},
    };
    for (const Case& c : cases) {
        assets.scene("S", c.json);
        // A new engine for each case, so the message examined cannot be left over from the case
        // before.
        Harness h(assets.dir());
        EXPECT_FALSE(h.load("S"));
        for (const auto& m : c.mentions)
            EXPECT_NE(h.engine().fatalError().find(m), std::string::npos)
                << h.engine().fatalError().substr(0, 300) << "\n  should mention " << m;
    }
    Harness h(assets.dir());
    // Here the scene name itself is too long, and the reason is looked for in the log. Clearing
    // the capture first ties the match to this load.
    logcapture::clear();
    EXPECT_FALSE(h.load(longName));
    EXPECT_TRUE(logcapture::contains("cannot be loaded"));
}

TEST_F(LoaderTest, ABrokenSceneStopsTheAppWithItsMessage) {
    assets.scene("Broken", R"({"objects":[{"name":"A","components":[{"type":"NoSuchType"}]}]})");
    // The build list names the broken scene, so the program meets it on starting up.
    assets.write("scenes/build.json", R"({"scenes":["Broken"]})");
    test::RunResult r = test::runMecha("--headless --seconds 0.1 --prefs " + assets.dir() + "/p.sqlite --assets " + assets.dir());
    // -1 would also pass the nonzero check that follows, so it is ruled out first.
    ASSERT_NE(r.status, -1);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("Broken.json: object '/A', component 'NoSuchType'"), std::string::npos) << r.out;
}

// A broken build list stops the app with a message, never with an exception
// out of the engine's constructor.
TEST_F(LoaderTest, ABrokenBuildListStopsTheAppWithItsMessage) {
    using namespace std::string_literals;
    // The scene named in the lists exists and is valid, which leaves the list itself as the only
    // cause of failure.
    assets.scene("S", R"({"objects":[]})");
    struct Case { std::string list; const char* mentions; };
    // The lists are, in order, cut off, holding a number among the names, giving a text where an
    // array belongs, and complete but followed by a NUL and more bytes. The s suffix on the last
    // keeps the bytes after the NUL.
    const Case cases[] = {
        {R"({"scenes":["S")", "not valid JSON"},
        {R"({"scenes":["S", 3]})", "scene names are texts"},
        {R"({"scenes":"S"})", "needs \"scenes\""},
        {"{\"scenes\":[\"S\"]}\0garbage"s, "NUL"},
    };
    for (const Case& c : cases) {
        assets.write("scenes/build.json", c.list);
        // Both ways of starting must report the list. /dev/null is an empty script, so the failure
        // comes from starting up and not from a command.
        for (const char* mode : {"--headless --seconds 0.1", "--script /dev/null"}) {
            test::RunResult r =
                test::runMecha(std::string(mode) + " --prefs " + assets.dir() + "/p.sqlite --assets " + assets.dir());
            ASSERT_NE(r.status, -1);
            EXPECT_FALSE(r.signalled) << "killed by a signal: " << r.out;
            EXPECT_NE(r.status, 0) << r.out;
            EXPECT_NE(r.out.find("build.json: "), std::string::npos) << r.out;
            EXPECT_NE(r.out.find(c.mentions), std::string::npos) << mode << ": " << r.out;
        }
        Harness h(assets.dir());  // and the engine is made, with the reason kept
        EXPECT_NE(h.engine().fatalError().find(c.mentions), std::string::npos) << h.engine().fatalError();
    }
}

TEST(BuildListText, NamesThatNoSceneFileHasAreRefused) {
    // The names come back in the order of the text.
    EXPECT_EQ(parseBuildList(R"({"scenes":["A","B"]})", "b.json"), (std::vector<std::string>{"A", "B"}));
    for (const char* text : {R"({"scenes":[""]})", R"({"scenes":["../secret"]})", R"({"scenes":["a/b"]})"}) {
        try {
            parseBuildList(text, "b.json");
            // Without this, a text that was accepted would leave the try block quietly and the
            // test would pass.
            ADD_FAILURE() << text << " was accepted";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("b.json: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("not a scene file name"), std::string::npos) << e.what();
        }
    }
}

TEST_F(LoaderTest, CallbackMessagesReachOnlyBindableOperations) {
    assets.scene("S", R"({"objects":[{"name":"Bridge","components":[{"type":"Panel"}]}]})");
    Harness h(assets.dir());
    ASSERT_TRUE(h.load("S"));
    auto* p = h.find("/Bridge")->get<Panel>();
    EXPECT_TRUE(h.engine().sendMessage("Bridge", "Receive", "reward"));
    EXPECT_EQ(p->received, "reward");
    // Ping takes no argument: the message is still delivered and its text is left out, so received
    // becomes "ping" and not "ignored text".
    EXPECT_TRUE(h.engine().sendMessage("Bridge", "Ping", "ignored text"));
    EXPECT_EQ(p->received, "ping");
    logcapture::clear();
    // start is a lifecycle hook that describe never lists as an action, so a message cannot call
    // it even though the component has one.
    EXPECT_FALSE(h.engine().sendMessage("Bridge", "start", ""));
    EXPECT_FALSE(h.engine().sendMessage("Bridge", "Pick", "3")) << "integer operations take no text";
    EXPECT_FALSE(h.engine().sendMessage("Nobody", "Ping", ""));
    EXPECT_TRUE(logcapture::contains("dropped"));
}

TEST(BuildList, EverySceneLoads) {
    Harness h;
    // With an empty list the loop below would check nothing and pass.
    ASSERT_FALSE(h.engine().buildList().empty());
    for (const auto& name : h.engine().buildList()) {
        EXPECT_TRUE(h.load(name)) << name << ": " << h.engine().fatalError();
        // Runs two frames in each scene, so hooks that wait for a frame are exercised too and not
        // just the load.
        h.frames(2);
    }
}

}  // namespace
