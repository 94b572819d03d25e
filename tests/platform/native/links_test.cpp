// Addresses from scene data and settings open in the browser only when they are
// plain web addresses; the host's share and screen calls.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/log/Log.h"
#include "platform/native/Links.h"
#include "platform/native/NativeHost.h"

using namespace mecha;

namespace {

// Opening a link goes through a process-wide opener, so each test swaps in one that only records
// the address. The lambda captures this, so TearDown must put the default back before the fixture
// is destroyed, or a later openLink would write into a dead vector.
struct LinksTest : ::testing::Test {
    std::vector<std::string> opened;
    void SetUp() override { setLinkOpener([this](const std::string& url) { opened.push_back(url); }); }
    void TearDown() override { setLinkOpener(nullptr); }
};

TEST_F(LinksTest, WebAddressesOpenAsGiven) {
    // These vary the scheme's case, user, port, IPv6 host and non-ASCII text. The final comparison
    // of whole vectors also proves that nothing was normalised, dropped or reordered on the way to
    // the opener.
    const std::vector<std::string> accepted = {
        "http://example.com",
        "https://play.google.com/store/apps/details?id=com.mecha.city",
        "HTTPS://Example.COM/Path#top",
        "https://user@example.com:8443/a?b=c&d=e",
        "http://[::1]:8080/",
        "https://例子.测试/页面",
    };
    for (auto& url : accepted) EXPECT_TRUE(openLink(url)) << url;
    EXPECT_EQ(opened, accepted);
}

TEST_F(LinksTest, AnythingElseIsRefusedWithALogLineAndNeverOpened) {
    const char* refused[] = {
        "javascript:alert(1)",
        "file:///etc/passwd",
        "ftp://example.com/file",
        "market://details?id=com.mecha.city",
        "https://x y",
        "http://",
        "https://",
        "https:///path",
        "https://?q=1",
        "https://user@/",
        "https://example.com:80x/",
        "https://example.com/\nrm -rf ~",
        "https://example.com/; rm -rf ~",
        "https://example.com\t",
        "; rm -rf / #https://example.com",
        " https://example.com",
        "example.com",
        "",
    };
    logcapture::setEcho(false);
    for (const char* url : refused) {
        logcapture::clear();
        EXPECT_FALSE(openLink(url)) << url;
        // This has to be an ASSERT, because the checks below index the first line.
        ASSERT_EQ(logcapture::lines().size(), 1u) << url;
        EXPECT_EQ(logcapture::lines()[0].level, LogLevel::Error);
        EXPECT_EQ(logcapture::lines()[0].text.find('\n'), std::string::npos) << "one line even for " << url;
    }
    logcapture::setEcho(true);
    EXPECT_TRUE(opened.empty());
}

TEST_F(LinksTest, LinksOverTheLengthCapAreRefusedForTheirLength) {
    const std::string base = "https://example.com/";
    // The base is 20 bytes, so with the cap of 2048 this appends 2028 letters and lands exactly on
    // the limit, which is still accepted.
    const std::string atCap = base + std::string(kMaxLinkBytes - base.size(), 'a');
    EXPECT_TRUE(openLink(atCap));
    logcapture::setEcho(false);
    // One byte over tests the boundary; 200000 bytes shows that the log line stays under 300
    // characters however long the address is.
    for (size_t size : {kMaxLinkBytes + 1, size_t(200000)}) {
        logcapture::clear();
        EXPECT_FALSE(openLink(base + std::string(size - base.size(), 'a')));
        ASSERT_EQ(logcapture::lines().size(), 1u);
        EXPECT_NE(logcapture::lines()[0].text.find("links longer than 2048 bytes never open"), std::string::npos)
            << logcapture::lines()[0].text;
        EXPECT_LT(logcapture::lines()[0].text.size(), 300u);
    }
    logcapture::setEcho(true);
    EXPECT_EQ(opened, std::vector<std::string>{atCap});
}

// The real opener, with a stand-in xdg-open on PATH that writes down its
// arguments: shell syntax in an address arrives as one untouched argument.
TEST(LinksSpawn, TheAddressIsOneArgumentOfXdgOpenAndNoShellReadsIt) {
    namespace fs = std::filesystem;
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/mecha-links-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const fs::path out = dir / "args";
    // The script prints the argument count, then each argument, with a bar after each. It writes
    // to a .tmp name and renames it, so the wait loop below never sees a half-written file.
    // Streaming a path adds double quotes, which the shell script relies on.
    std::ofstream(dir / "xdg-open") << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > " << out << ".tmp && mv " << out
                                     << ".tmp " << out << "\n";
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    setLinkOpener(nullptr);
    const std::string url = "https://example.com/?q=$(touch%20pwned)&r=`id`;'x'|y";
    const bool ok = openLink(url);
    // Restored before the ASSERT, so a failure cannot leave the changed PATH to later tests.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(ok);
    // The opener runs detached: a loaded machine or a sanitizer build may take
    // seconds to start a shell, so the wait is long and ends when the file is there.
    for (int i = 0; i < 1000 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::stringstream got;
    got << std::ifstream(out).rdbuf();
    // A count of 1 followed by the exact address means nothing was split or expanded.
    EXPECT_EQ(got.str(), "1|" + url + "|");
    EXPECT_FALSE(fs::exists("pwned"));
    fs::remove_all(dir);
}

TEST(NativeHostShare, DesktopLogsOneLineAndRecordingHostRecordsTheCall) {
    DesktopHost desktop;
    logcapture::clear();
    desktop.share("Mecha City", "Beat the villain!\nhttps://example.com/app");
    desktop.keepScreenOn();
    // A single line for two calls: keepScreenOn logs nothing on the desktop host.
    ASSERT_EQ(logcapture::lines().size(), 1u);
    EXPECT_NE(logcapture::lines()[0].text.find("Mecha City | Beat the villain!\\nhttps://example.com/app"),
              std::string::npos);

    RecordingHost recording;
    recording.share("Mecha City", "text");
    recording.keepScreenOn();
    ASSERT_EQ(recording.calls.size(), 1u);
    EXPECT_EQ(recording.calls[0].method, "share");
    // The third, empty string is recorded although the call passed only two arguments.
    EXPECT_EQ(recording.calls[0].args, (std::vector<std::string>{"Mecha City", "text", ""}));
}

}  // namespace
