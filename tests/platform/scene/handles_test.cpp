// Handles and types that cannot lie: a handle from an earlier engine never
// resolves, a component type name names one class, word fields take only their
// words, and messages name classes as their developer writes them.
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "platform/scene/Registry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Widgets.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

// Two empty classes that differ only in being different types, which is all the name clash below
// needs.
struct Marker final : Component {};
struct OtherMarker final : Component {};
// Its typed reference gives the loader something to refuse when the target object has no Text.
struct Holder final : Component {
    Ref<ui::Text> label;
    static void describe(Fields<Holder>& f) { f.field("label", &Holder::label); }
};

TEST(Handles, AHandleFromAnEarlierEngineNeverResolvesInALaterOne) {
    test::TempAssets assets;
    // Declared outside the block so that the handle outlives the engine that issued it.
    ObjectRef old;
    {
        Harness h{assets.dir()};
        old = h.engine().create("Kept")->ref();
        ASSERT_TRUE(old);
    }
    Harness h{assets.dir()};
    // The new engine's first object takes the same slot and generation.
    SceneObject* fresh = h.engine().create("Fresh");
    // These two checks keep the test honest: with index and generation both equal, the old handle
    // can only be told apart by something beyond them. If the slots differed, it would read empty
    // for a lesser reason.
    ASSERT_EQ(fresh->ref().index, old.index);
    ASSERT_EQ(fresh->ref().generation, old.generation);
    EXPECT_FALSE(old);
    EXPECT_EQ(old.get(), nullptr);
    EXPECT_EQ(fresh->ref().get(), fresh);
}

TEST(Registry, TheSameClassMayRegisterItsNameAgain) {
    ComponentType& first = registry().add<Marker>("Marker");
    // Compares addresses: the second call must return the existing entry, not an equal copy.
    // Fixtures that register in SetUp for each test depend on it.
    EXPECT_EQ(&registry().add<Marker>("Marker"), &first);
}

TEST(RegistryDeathTest, AnotherClassUnderATakenNameStopsTheProcess) {
    // In this style the child process runs the test binary afresh up to the death statement,
    // instead of carrying on from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Makes sure the name is taken even when this test runs alone, or in the fresh child process.
    registry().add<Marker>("Marker");
    EXPECT_DEATH(registry().add<OtherMarker>("Marker"),
                 "component type name \"Marker\" is taken by Marker; it cannot also name OtherMarker");
}

TEST(Registry, TypeNamesReadAsWritten) {
    // The outer mecha and unnamed namespaces are dropped but ui:: stays, also inside template
    // arguments.
    EXPECT_EQ(readableTypeName<ui::Text>(), "ui::Text");
    EXPECT_EQ(readableTypeName<Marker>(), "Marker");
    EXPECT_EQ(readableTypeName<Ref<ui::Image>>(), "Ref<ui::Image>");
}

// Registered without a name, a class goes by its own name, namespaces dropped,
// and is the same type the named form would make.
TEST(Registry, AClassRegisteredWithoutANameGoesByItsOwn) {
    // The registered name is shorter than the readable one: here ui:: goes too, since this is the
    // word that scene files use as a component's type.
    EXPECT_EQ(registry().add<ui::Text>().name, "Text");
    EXPECT_EQ(registry().find("Text"), &registry().add<ui::Text>("Text"));
    EXPECT_EQ(registry().add<Marker>().name, "Marker");
    // A class local to a function must also lose the function's name.
    struct Local final : Component {};
    EXPECT_EQ(registry().add<Local>().name, "Local");
}

struct WordFieldTest : ::testing::Test {
    test::TempAssets assets;
    // Has to follow assets, because members are built in the order they are declared and this one
    // uses the directory.
    Harness h{assets.dir()};  // registers every component type
    void SetUp() override { registry().add<Holder>("Holder"); }
    // Returns the loader's message, or an empty string when the text compiles. Only LoadError is
    // caught; another exception would fail the test.
    std::string compileError(const std::string& json) {
        try {
            compileSceneText(assets.dir(), "words.json", json, false);
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(WordFieldTest, AWordOutsideItsSetIsRefusedAtLoad) {
    // The last member is a piece of the list of allowed words that the message must quote.
    struct Case { const char* component; const char* field; const char* word; const char* listed; };
    const Case cases[] = {
        {"MeshRenderer", "shape", "cube", "box, cylinder, sphere"},
        {"MeshRenderer", "pattern", "bricks", "plain, windows, road"},
        {"Image", "imageType", "tiled", "simple, sliced, filled"},
        {"Image", "fillMethod", "radial360", "horizontal, vertical, radial"},
        {"Text", "alignment", "center", "upperLeft, upperCenter"},
        {"Text", "alignment", "MiddleCenter", "middleCenter"},  // the words are case-sensitive
    };
    for (const Case& c : cases) {
        std::string json = std::string(R"({"objects":[{"name":"Screen","children":[{"name":"Thing","components":[{"type":")") +
                           c.component + R"(",")" + c.field + R"(":")" + c.word + R"("}]}]}]})";
        std::string err = compileError(json);
        // The message must lead the reader to the mistake: file, object path, component, field,
        // allowed words and the word that was refused. For the first case that includes 'shape',
        // "cube" and box, cylinder, sphere.
        for (std::string m : {std::string("words.json"), std::string("'/Screen/Thing'"), std::string(c.component),
                              "'" + std::string(c.field) + "'", std::string(c.listed), "\"" + std::string(c.word) + "\""})
            EXPECT_NE(err.find(m), std::string::npos) << err << "\n  should mention " << m;
    }
    // Each word of a set loads.
    for (const char* w : ui::Text::kAlignments)
        EXPECT_EQ(compileError(std::string(R"({"objects":[{"name":"T","components":[{"type":"Text","alignment":")") + w +
                               "\"}]}]}"),
                  "")
            << w;
    // A value of the wrong JSON kind is refused as well, with a message saying that a text was
    // expected.
    EXPECT_NE(compileError(R"({"objects":[{"name":"T","components":[{"type":"MeshRenderer","shape":3}]}]})").find("a text"),
              std::string::npos);
}

TEST_F(WordFieldTest, AReferenceOfTheWrongTypeNamesTheTypeReadably) {
    // The path itself resolves, since /Plain exists; the load fails because that object carries no
    // Text.
    std::string err = compileError(R"({"objects":[{"name":"Plain"},
        {"name":"H","components":[{"type":"Holder","label":"/Plain"}]}]})");
    EXPECT_NE(err.find("(ui::Text)"), std::string::npos) << err;
}

}  // namespace
