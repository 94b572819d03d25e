// Linked programs kept between runs: an entry is taken only when it is whole
// and was made by this driver from this source; anything else is made again,
// a damaged file with a line in the log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/GameComponents.h"
#include "platform/host/Runtime.h"
#include "platform/log/Log.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/ProgramCache.h"

namespace mecha {
namespace {

namespace pc = programcache;

TEST(ProgramCache, TakesOnlyAWholeEntryMadeForTheSameDriverAndSource) {
    const uint64_t key = pc::keyOf("Mesa llvmpipe 22.3", "vertex text", "fragment text");
    EXPECT_NE(key, pc::keyOf("Mesa llvmpipe 23.0", "vertex text", "fragment text")) << "another driver";
    EXPECT_NE(key, pc::keyOf("Mesa llvmpipe 22.3", "vertex text", "fragment text 2")) << "other source";
    EXPECT_NE(key, pc::keyOf("Mesa llvmpipe 22.3", "vertex tex", "tfragment text")) << "text moved between stages";
    const std::vector<uint8_t> binary = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::string good = pc::pack(key, 0x8741, binary);
    struct Case {
        const char* what;
        std::string bytes;
        uint64_t key;
        pc::Read want;
    };
    std::string flipped = good, cut = good.substr(0, good.size() - 1), badMagic = good, longer = good + "x";
    flipped[flipped.size() - 3] ^= 0x10;
    badMagic[0] = 'X';
    const Case cases[] = {
        {"as written", good, key, pc::Read::ok},
        {"no file", "", key, pc::Read::missing},
        {"a flipped bit in the binary", flipped, key, pc::Read::damaged},
        {"cut short", cut, key, pc::Read::damaged},
        {"bytes after it", longer, key, pc::Read::damaged},
        {"not an entry", badMagic, key, pc::Read::damaged},
        {"a header alone", good.substr(0, 12), key, pc::Read::damaged},
        {"made by another driver", good, key + 1, pc::Read::stale},
    };
    for (const Case& c : cases) {
        uint32_t format = 0;
        std::vector<uint8_t> out;
        EXPECT_EQ(pc::unpack(c.bytes, c.key, format, out), c.want) << c.what;
        if (c.want == pc::Read::ok) {
            EXPECT_EQ(format, 0x8741u);
            EXPECT_EQ(out, binary);
        }
    }
}

// The real driver: a second renderer takes every program from the cache; a
// damaged or foreign entry is compiled again (and rewritten) and the renderer
// works as before.
TEST(ProgramCache, ASecondStartSkipsCompilingAndABadEntryIsMadeAgain) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    RuntimeOptions ro;
    ro.assetDir = "/nonexistent";
    ro.registerGameTypes = registerAllComponents;
    ro.presentation = {.headless = false, .width = 320, .height = 240, .vsync = false, .audio = false, .hidden = true};
    std::string error;
    auto rt = Runtime::create(std::move(ro), error);
    ASSERT_TRUE(rt) << error;
    char tmpl[] = "/tmp/mecha-programs-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    GlRenderer::setProgramCacheDir(dir);
    struct Reset {
        std::string dir;
        ~Reset() {
            GlRenderer::setProgramCacheDir({});
            std::filesystem::remove_all(dir);
        }
    } reset{dir};
    auto fresh = [&] {
        auto r = std::make_unique<GlRenderer>();
        std::string why;
        EXPECT_TRUE(r->init(false, why)) << why;
        return r;
    };
    // A mesh program per surface pattern, and the depth, sky and interface programs.
    const int programs = kPatternCount + 3;
    EXPECT_EQ(fresh()->programsFromCache(), 0) << "an empty cache";
    const std::string mesh = dir + "/mesh-windows-gl.bin";
    ASSERT_TRUE(std::filesystem::exists(mesh));
    EXPECT_EQ(fresh()->programsFromCache(), programs) << "every program from the cache";

    std::string bytes;
    ASSERT_TRUE(pc::readFile(mesh, bytes));
    const std::string whole = bytes;
    bytes[bytes.size() / 2] ^= 0x5a;
    ASSERT_TRUE(pc::writeFile(mesh, bytes));
    logcapture::clear();
    EXPECT_EQ(fresh()->programsFromCache(), programs - 1) << "the damaged one compiled";
    EXPECT_TRUE(logcapture::contains("mesh-windows-gl.bin is damaged")) << "and said so";
    ASSERT_TRUE(pc::readFile(mesh, bytes));
    EXPECT_EQ(bytes, whole) << "and written again whole";

    // An entry another driver made: intact, but not this one's.
    uint32_t format = 0;
    std::vector<uint8_t> binary;
    ASSERT_EQ(pc::unpack(whole, pc::keyOf("", "", ""), format, binary), pc::Read::stale);
    ASSERT_TRUE(pc::writeFile(mesh, pc::pack(pc::keyOf("another driver", "", ""), 0x1234, {1, 2, 3})));
    EXPECT_EQ(fresh()->programsFromCache(), programs - 1);
    EXPECT_EQ(fresh()->programsFromCache(), programs) << "made again for this driver";
}

}  // namespace
}  // namespace mecha
