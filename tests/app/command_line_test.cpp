// The game's command line, as a player or a build script types it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/App.h"
#include "platform/prefs/Prefs.h"
#include "scenes/ScenePaths.h"
#include "support/RunMecha.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

using test::RunResult;
using test::runMecha;

// Runs the real program, since the exit status and the printed text are what a caller sees. The
// third line puts another option first, so help has to win wherever it stands.
TEST(CommandLine, HelpPrintsTheUsageAndSucceeds) {
    for (const char* flag : {"--help", "-h", "--headless --help"}) {
        RunResult r = runMecha(flag);
        EXPECT_EQ(r.status, 0) << flag << ": " << r.out;
        // rfind from position 0 matches at the very start alone, so a warning or log line printed
        // before the usage fails here.
        EXPECT_EQ(r.out.rfind("usage: mecha", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("--frames N"), std::string::npos) << r.out;
    }
}

// The table calls parseOptions in this process, which is quick enough for many lines; one real run
// at the end checks that the program turns such an error into its exit status and message.
TEST(CommandLine, BadLinesAreRefusedNamingWhatIsWrong) {
    struct Case { std::vector<std::string> args; std::string mentions; };
    // Each row holds a fragment of the message, so the wording around it may change. The level
    // range is tried at its edges: 0-3 starts below 1, 3-2 runs backwards, and kLevelCount + 1
    // stays one past the end when levels are added. 99999999999 is a whole number but exceeds the
    // 2147483647 of a 32-bit int.
    const Case cases[] = {
        {{"--prefs", ""}, "--prefs needs a value, found an empty one"},
        {{"--assets", "/no/such/folder"}, "--assets: there is no folder \"/no/such/folder\""},
        {{"--assets", "/etc/hostname"}, "there is no folder \"/etc/hostname\""},
        {{"--assets", ""}, "--assets needs a value"},
        {{"--scene", ""}, "--scene needs a value"},
        {{"--prefs", "/tmp"}, "--prefs: \"/tmp\" is a folder"},
        {{"--frames", "2.5"}, "--frames needs a whole number"},
        {{"--frames", "-1"}, "--frames needs a whole number"},
        {{"--frames", "99999999999"}, "--frames needs a whole number"},
        {{"--seconds", "nan"}, "--seconds needs a number"},
        {{"--seconds", "1", "--frames", "2"}, "give one"},
        {{"--script", "x.txt", "--frames", "2"}, "--script runs until the script ends"},
        {{"--fly"}, "unknown option \"--fly\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--promo-server", "http://promo.example.com"}, "plain http only on this machine"},
        {{"--promo-server", "ftp://127.0.0.1"}, "only http:// and https://"},
        {{"--json-host", "https://"}, "no host"},
        {{"--json-host", "https://h.example/?x=1"}, "no user, query or fragment"},
        {{"--promo-server", "http://user@127.0.0.1"}, "no user, query or fragment"},
        {{"--promo-server", "http://127.0.0.1.evil.example"}, "plain http only on this machine"},
        {{"--promo-server"}, "--promo-server needs a value"},
        {{"--autoplay", "--levels", "0-3"}, "--levels needs A-B with 1 <= A <= B <= " + std::to_string(levels::kLevelCount)},
        {{"--autoplay", "--levels", "3-2"}, "--levels needs A-B"},
        {{"--autoplay", "--levels", "1-" + std::to_string(levels::kLevelCount + 1)}, "--levels needs A-B"},
        {{"--autoplay", "--levels", "1-"}, "--levels needs A-B"},
        {{"--autoplay", "--levels", "x"}, "--levels needs A-B"},
        {{"--levels", "1-3"}, "--levels goes with --autoplay"},
        {{"--novice"}, "--novice goes with --autoplay"},
        {{"--autoplay", "--novice", "--record", "run.rec"}, "--novice cannot be recorded"},
        {{"--autoplay", "--frames", "10"}, "--autoplay plays until it wins or loses"},
        {{"--quality", "ultra"}, "--quality needs low, medium, high or auto, found \"ultra\""},
    };
    for (const Case& c : cases) {
        // A fresh string for each row, so a message left by the row before cannot satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(parseOptions(c.args, error)) << c.mentions;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    // Lines that must be accepted follow, so that a parser refusing everything would not pass.
    // Each result is asserted before it is dereferenced.
    std::string error;
    auto range = parseOptions({"--headless", "--autoplay", "--levels", "2-5"}, error);
    ASSERT_TRUE(range) << error;
    EXPECT_TRUE(range->autoplay);
    EXPECT_EQ(range->firstLevel, 2);
    EXPECT_EQ(range->lastLevel, 5);
    EXPECT_FALSE(range->novice);
    auto novice = parseOptions({"--autoplay", "--novice", "--levels", "1-5"}, error);
    ASSERT_TRUE(novice) << error;
    EXPECT_TRUE(novice->novice);
    // A single number sets both ends of the range: 7 plays level 7 alone.
    auto one = parseOptions({"--autoplay", "--levels", "7"}, error);
    ASSERT_TRUE(one) << error;
    EXPECT_EQ(one->firstLevel, 7);
    EXPECT_EQ(one->lastLevel, 7);
    // The quotes must reach the program as one empty argument; without them --prefs would be the
    // last word and have no value at all, which is another case.
    RunResult r = runMecha("--headless --prefs ''");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("mecha: --prefs needs a value, found an empty one"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("usage: mecha"), std::string::npos) << r.out;
}

// A file the line names that is a FIFO (no writer), a socket, a device or far
// larger than its cap: refused at once, exit status 2, the path named. A run
// that blocked on one would be cut off by the runner's timeout instead.
TEST(CommandLine, PathsThatAreNotPlainFilesAreRefusedAtOnce) {
    namespace fs = std::filesystem;
    // mkdtemp writes the unique name over the six X's, so this has to be a writable array and not
    // a pointer to a literal.
    char tmpl[] = "/tmp/mecha-paths-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const fs::path fifo = dir / "fifo", sock = dir / "sock", huge = dir / "huge";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // bind creates the socket's name in the folder. That name outlives the descriptor, so the
    // socket can be closed at once and its path still is a socket.
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sock.c_str());
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(s);
    // Sparse: a gigabyte that takes no room.
    { std::ofstream(huge.string()); }
    // resize_file needs an existing file, hence the empty one made just before. 1 << 30 is the
    // 1073741824 that the table below expects in the message.
    fs::resize_file(huge, size_t(1) << 30);
    struct Kind { fs::path path; const char* says; };
    const Kind kinds[] = {{fifo, "is a FIFO"}, {sock, "is a socket"}, {"/dev/zero", "is a device"},
                          {huge, "is 1073741824 bytes, more than"}};
    for (const Kind& k : kinds) {
        // The assets' build list, as the same kind of path.
        const fs::path assets = dir / ("assets-" + k.path.filename().string());
        // A folder for each kind, such as assets-fifo or assets-zero: create_symlink throws when
        // the link already exists, so they cannot share one.
        fs::create_directories(assets / "scenes");
        fs::create_symlink(k.path, assets / "scenes" / "build.json");
        // The first of each pair is the option the message must name. --script goes without
        // --frames because the two are refused together, which would hide the refusal tested here.
        // The others carry --frames 1, so a run that wrongly accepts the path still ends and shows
        // a different status.
        const std::pair<std::string, std::string> lines[] = {
            {"--script", "--script " + k.path.string()},
            {"--prefs", "--headless --frames 1 --prefs " + k.path.string()},
            {"--ca-bundle", "--headless --frames 1 --ca-bundle " + k.path.string()},
            {"--assets", "--headless --frames 1 --assets " + assets.string()},
        };
        for (const auto& [option, line] : lines) {
            if (option == "--prefs" && k.path == huge) continue;  // see below: the store's cap is larger
            RunResult r = runMecha(line);
            EXPECT_EQ(r.status, 2) << line << ": " << r.out;
            // For --assets the odd path is the build list inside the folder, yet the message still
            // has to open with the option the player typed.
            EXPECT_EQ(r.out.rfind("mecha: " + option + ": ", 0), 0u) << line << ": " << r.out;
            EXPECT_NE(r.out.find(k.says), std::string::npos) << line << ": " << r.out;
        }
    }
    // One byte over the store's cap is the smallest size that must be refused. The file is resized
    // only now, since the loop relies on its gigabyte.
    fs::resize_file(huge, Prefs::kMaxStoreBytes + 1);
    RunResult r = runMecha("--headless --frames 1 --prefs " + huge.string());
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find(huge.string() + ": is " + std::to_string(Prefs::kMaxStoreBytes + 1) + " bytes"),
              std::string::npos) << r.out;
    // remove_all deletes symbolic links themselves without following them, so the link to
    // /dev/zero leaves the device alone.
    fs::remove_all(dir);
}

// The accepted side of the host rule, whose refusals are in the table above: plain http by
// loopback number, by name and by IPv6 address, https for other hosts. Both options take the same
// value and must keep it unchanged, port and path included.
TEST(CommandLine, PromotionHostsMayBePlainHttpOnThisMachineOnly) {
    for (const char* url : {"http://127.0.0.1:8765", "http://localhost:1/base", "http://[::1]:80", "https://promo.example.com",
                            "https://promo.example.com:8443/feeds"}) {
        std::string error;
        auto o = parseOptions({"--promo-server", url, "--json-host", url}, error);
        ASSERT_TRUE(o) << url << ": " << error;
        EXPECT_EQ(o->promoServer, url);
        EXPECT_EQ(o->jsonHost, url);
    }
}

TEST(CommandLine, FramesWithoutAScreenshotRunThatManyFramesAndExit) {
    // A build list with one scene without objects, so the run needs nothing from the game's own
    // assets and only the frame count can end it.
    test::TempAssets assets;
    assets.scene("S", R"({"objects":[]})");
    assets.write("scenes/build.json", R"({"scenes":["S"]})");
    std::string error;
    auto o = parseOptions({"--headless", "--frames", "30"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->frames, 30);
    // The preferences go into the temporary folder too, which keeps the test away from a player's
    // stored ones.
    RunResult r = runMecha("--headless --frames 30 --prefs " + assets.dir() + "/p.sqlite --assets " + assets.dir());
    EXPECT_EQ(r.status, 0) << "a run of --frames must end by itself: " << r.out;
}

}  // namespace
