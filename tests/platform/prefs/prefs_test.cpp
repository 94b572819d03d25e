#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/log/Log.h"

namespace mecha {
namespace {
namespace fs = std::filesystem;

std::string fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Checked with a connection of our own, so the store's code is not the judge.
std::string quickCheck(const fs::path& p) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(db, "PRAGMA quick_check", [](void* o, int, char** v, char**) {
            *static_cast<std::string*>(o) += v[0] ? v[0] : "?";
            return 0;
        }, &out, nullptr);
    else
        out = sqlite3_errmsg(db);
    sqlite3_close(db);
    return out;
}

std::vector<std::string> errorLines() {
    std::vector<std::string> out;
    for (const auto& l : logcapture::lines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = fs::temp_directory_path() / ("mecha-prefs-" + std::to_string(getpid())) / name;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        logcapture::clear();
    }
    void TearDown() override {
        logcapture::setEcho(true);
        fs::remove_all(dir_);
        std::error_code ec;
        fs::remove(dir_.parent_path(), ec);  // only once the last test's folder is gone
    }
    fs::path file() const { return dir_ / "prefs.sqlite"; }

    fs::path dir_;
};

// ---------------------------------------------------------------------------
// Values and kinds, on a store in memory and on one in a file (which is then
// reopened, so every check also covers what comes back from disk).

struct IntCase {
    const char* key;
    int value;
};
const IntCase kInts[] = {
    {"zero", 0}, {"negative", -1}, {"min", INT_MIN}, {"max", INT_MAX},
    {"level/3/stars", 3}, {"", 17}, {"机甲/等级", -42},
};

struct TextCase {
    const char* key;
    std::string value;
};
const TextCase kTexts[] = {
    {"name", "机甲城市"},
    {"mixed", "Mecha 城市 — ok 🚀"},
    {"empty", ""},
    {"looks-like-int", "42"},
    {"quote", "it's \"quoted\"; DROP TABLE prefs; --"},
    {"nul", std::string("a\0b", 3)},
    {"long", std::string(100000, 'x')},
};

class PrefsStoreTest : public PrefsTest, public ::testing::WithParamInterface<bool> {
protected:
    bool onFile() const { return GetParam(); }
    void SetUp() override {
        PrefsTest::SetUp();
        store_ = onFile() ? Prefs::open(file().string()) : Prefs::inMemory();
        ASSERT_EQ(store_->persistent(), onFile());
    }
    // Same store object again for memory; a fresh open of the file otherwise.
    Prefs& reopened() {
        if (onFile()) {
            store_.reset();
            store_ = Prefs::open(file().string());
        }
        return *store_;
    }
    std::unique_ptr<Prefs> store_;
};

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsStoreTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST_P(PrefsStoreTest, AbsentKeysGiveTheDefaultAndStayAbsent) {
    Prefs& p = *store_;
    EXPECT_EQ(p.getInt("missing"), 0);
    EXPECT_EQ(p.getInt("missing", -5), -5);
    EXPECT_EQ(p.getString("missing", "fallback"), "fallback");
    EXPECT_FALSE(p.hasKey("missing"));
    EXPECT_FALSE(reopened().hasKey("missing"));
}

TEST_P(PrefsStoreTest, ValuesRoundTripAndSurviveReopen) {
    for (const auto& c : kInts) store_->setInt(c.key, c.value);
    for (const auto& c : kTexts) store_->setString(c.key, c.value);
    for (int pass = 0; pass < 2; ++pass) {
        Prefs& p = pass == 0 ? *store_ : reopened();
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopen");
        for (const auto& c : kInts) {
            EXPECT_TRUE(p.hasKey(c.key)) << c.key;
            EXPECT_EQ(p.getInt(c.key, 12345), c.value) << c.key;
        }
        for (const auto& c : kTexts) EXPECT_EQ(p.getString(c.key, "<default>"), c.value) << c.key;
    }
    EXPECT_EQ(errorLines(), std::vector<std::string>{});
}

// A key is one kind at a time; reading it as the other kind is like reading a
// missing key, and nothing converts ("42" as text is not the int 42).
TEST_P(PrefsStoreTest, WritingOneKindReplacesTheOther) {
    store_->setInt("slot", 5);
    store_->setString("slot", "five");
    store_->setString("num", "42");
    store_->setString("back", "text first");
    store_->setInt("back", 6);
    for (int pass = 0; pass < 2; ++pass) {
        Prefs& p = pass == 0 ? *store_ : reopened();
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopen");
        EXPECT_EQ(p.getInt("slot", -1), -1);
        EXPECT_EQ(p.getString("slot", "d"), "five");
        EXPECT_EQ(p.getInt("num", 7), 7);
        EXPECT_EQ(p.getInt("back", -1), 6);
        EXPECT_EQ(p.getString("back", "d"), "d");
    }
}

TEST_P(PrefsStoreTest, LaterWritesWin) {
    store_->setInt("volume", 3);
    store_->setInt("volume", 8);
    store_->setInt("volume", 8);  // same value again: no write needed, still 8
    store_->setString("who", "a");
    store_->setString("who", "b");
    EXPECT_EQ(store_->getInt("volume"), 8);
    EXPECT_EQ(reopened().getInt("volume"), 8);
    EXPECT_EQ(store_->getString("who", ""), "b");
}

TEST_P(PrefsStoreTest, DeleteAllRemovesEveryKeyForGood) {
    for (const auto& c : kInts) store_->setInt(c.key, c.value);
    for (const auto& c : kTexts) store_->setString(c.key, c.value);
    store_->deleteAll();
    for (int pass = 0; pass < 2; ++pass) {
        Prefs& p = pass == 0 ? *store_ : reopened();
        for (const auto& c : kInts) EXPECT_FALSE(p.hasKey(c.key)) << c.key;
        for (const auto& c : kTexts) EXPECT_FALSE(p.hasKey(c.key)) << c.key;
    }
    // The same values again are real writes, not skipped as unchanged.
    store_->setInt("max", INT_MAX);
    EXPECT_EQ(reopened().getInt("max"), INT_MAX);
    EXPECT_FALSE(store_->hasKey("min"));
}

// ---------------------------------------------------------------------------
// Damaged files: moved aside, one error line naming both paths, empty store
// that works. Each case builds its own bad file.

std::string garbage(size_t n) {
    std::mt19937 rng(1234);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

// A real store with enough rows to span many pages, closed cleanly.
void makeRealStore(const fs::path& p) {
    auto store = Prefs::open(p.string());
    for (int i = 0; i < 2000; ++i) store->setString("key/" + std::to_string(i), std::string(100, 'v'));
}

void execRaw(const fs::path& p, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct DamageCase {
    const char* name;
    void (*make)(const fs::path& file);
    bool withWal;  // a leftover -wal/-shm that must move along
};

const DamageCase kDamage[] = {
    {"Garbage", [](const fs::path& f) { writeAll(f, garbage(8192)); }, false},
    {"GarbageWithWal",
     [](const fs::path& f) {
         writeAll(f, garbage(8192));
         writeAll(f.string() + "-wal", garbage(4096));
         writeAll(f.string() + "-shm", garbage(32768));
     },
     true},
    {"HeaderThenGarbage", [](const fs::path& f) { writeAll(f, std::string("SQLite format 3", 16) + garbage(8176)); },
     false},
    {"TruncatedToHalf",
     [](const fs::path& f) {
         makeRealStore(f);
         fs::resize_file(f, fs::file_size(f) / 2);
     },
     false},
    {"TruncatedToOnePage",
     [](const fs::path& f) {
         makeRealStore(f);
         fs::resize_file(f, 4096);
     },
     false},
    {"SmashedPage",  // header and schema intact: only quick_check sees it
     [](const fs::path& f) {
         makeRealStore(f);
         std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
         io.seekp(4096 * 3 + 100);
         io << std::string(512, '\xff');
     },
     false},
    {"SomeoneElsesTable",
     [](const fs::path& f) { execRaw(f, "CREATE TABLE prefs(id INTEGER PRIMARY KEY, blob BLOB)"); }, false},
    // Databases that are not ours were switched to WAL and given our table.
    {"UnrelatedDatabase",
     [](const fs::path& f) { execRaw(f, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)"); },
     false},
    {"PrefsView",
     [](const fs::path& f) { execRaw(f, "CREATE VIEW prefs AS SELECT 'key/0' AS key, 5 AS value"); }, false},
    {"OurTableAndAnother",
     [](const fs::path& f) {
         makeRealStore(f);
         execRaw(f, "CREATE TABLE extra(x)");
     },
     false},
};

class PrefsDamageTest : public PrefsTest, public ::testing::WithParamInterface<DamageCase> {};

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsDamageTest, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrefsDamageTest, IsMovedAsideAndTheStoreStartsEmpty) {
    const DamageCase& c = GetParam();
    c.make(file());
    const std::string original = fileText(file());
    const std::string originalWal = fileText(file().string() + "-wal");
    logcapture::clear();
    logcapture::setEcho(false);
    const auto before = std::time(nullptr);

    auto store = Prefs::open(file().string());

    const auto after = std::time(nullptr);
    ASSERT_TRUE(store->persistent());
    EXPECT_FALSE(store->hasKey("key/0"));

    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(dir_))
        if (std::regex_match(e.path().filename().string(), std::regex(R"(prefs\.sqlite\.corrupt-\d+)")))
            aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    const long long stamp = std::stoll(aside[0].string().substr(aside[0].string().rfind('-') + 1));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    // Byte for byte, and no EXPECT_EQ: a mismatch would print kilobytes of garbage.
    EXPECT_TRUE(fileText(aside[0]) == original) << "moved file differs from the damaged one";
    if (c.withWal) {
        EXPECT_TRUE(fileText(aside[0].string() + "-wal") == originalWal) << "-wal not moved along intact";
        EXPECT_TRUE(fs::exists(aside[0].string() + "-shm"));
    }

    const auto errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file().string() + " "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];

    store->setInt("after", 1);
    store->setString("after/text", "ok");
    store.reset();
    EXPECT_EQ(quickCheck(file()), "ok");
    store = Prefs::open(file().string());
    EXPECT_EQ(store->getInt("after"), 1);
    EXPECT_EQ(store->getString("after/text", ""), "ok");
    EXPECT_EQ(errorLines().size(), 1u);
}

// Going bad twice within a second must not overwrite the first copy.
TEST_F(PrefsTest, SecondDamagedFileKeepsTheFirstCopy) {
    logcapture::setEcho(false);
    writeAll(file(), garbage(4096));
    Prefs::open(file().string());
    writeAll(file(), garbage(5000));
    Prefs::open(file().string());
    size_t copies = 0;
    for (const auto& e : fs::directory_iterator(dir_))
        copies += e.path().filename().string().find(".corrupt-") != std::string::npos;
    EXPECT_EQ(copies, 2u);
}

// Nothing here is damaged, so nothing may be moved: the store just can't be saved.
TEST_F(PrefsTest, UnusablePathFallsBackToMemory) {
    writeAll(dir_ / "plain-file", "x");
    fs::create_directories(dir_ / "a-dir");
    const std::string paths[] = {
        (dir_ / "plain-file" / "prefs.sqlite").string(),  // parent is not a folder
        (dir_ / "a-dir").string(),                         // the path is a folder
        "",                                                // SQLite would make a hidden temp file
    };
    logcapture::setEcho(false);
    for (const std::string& path : paths) {
        SCOPED_TRACE("path '" + path + "'");
        logcapture::clear();
        auto store = Prefs::open(path);
        EXPECT_FALSE(store->persistent());
        store->setInt("k", 9);
        EXPECT_EQ(store->getInt("k"), 9);
        const auto errors = errorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path.empty() ? "''" : path), std::string::npos) << errors[0];
    }
    EXPECT_EQ(fileText(dir_ / "plain-file"), "x");
    EXPECT_TRUE(fs::is_directory(dir_ / "a-dir"));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
    EXPECT_EQ(entries, 2u);
}

// Another connection holds the write lock (as a full disk would, writes fail):
// the game keeps its values for the session, the log gets one line for the whole
// stretch, and the first write that works takes every failed one along (the
// store knows them unsaved, so none is lost).
TEST_F(PrefsTest, FailedWritesAreLoggedOnceAndRetried) {
    auto store = Prefs::open(file().string());
    store->setInt("a", 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    logcapture::clear();
    logcapture::setEcho(false);

    store->setInt("a", 1);
    store->setString("b", "kept");
    EXPECT_EQ(store->getInt("a"), 1);
    EXPECT_EQ(store->getString("b", ""), "kept");
    EXPECT_EQ(errorLines().size(), 1u);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store->setInt("a", 1);
    EXPECT_TRUE(logcapture::contains("work again"));
    store = Prefs::open(file().string());
    EXPECT_EQ(store->getInt("a"), 1);
    EXPECT_EQ(store->getString("b", ""), "kept");
    EXPECT_EQ(errorLines().size(), 1u);
}

// The file stops growing (a full disk, here a file-size limit of zero bytes):
// values and a delete-all that failed reach the file once it grows again.
struct NoRoom {
    rlimit saved{};
    NoRoom() {
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit none = saved;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoom() { setrlimit(RLIMIT_FSIZE, &saved); }
};

TEST_F(PrefsTest, WritesThatFailedOnAFullDiskAreWrittenWhenThereIsRoomAgain) {
    auto store = Prefs::open(file().string());
    store->setInt("before", 1);
    store->setInt("Score", 10);
    logcapture::setEcho(false);
    logcapture::clear();
    {
        NoRoom full;
        store->setInt("Score", 500);
        store->setString("name", "机甲");
        store->deleteAll();
        store->setInt("Level1", 1);
        store->setInt("Score", 700);
        EXPECT_EQ(store->getInt("Score"), 700);
        EXPECT_FALSE(store->hasKey("before"));
        EXPECT_EQ(errorLines().size(), 1u);
    }
    store->setInt("Level2", 1);
    EXPECT_TRUE(logcapture::contains("work again"));
    store = Prefs::open(file().string());
    EXPECT_FALSE(store->hasKey("before"));  // the delete-all reached the file
    EXPECT_FALSE(store->hasKey("name"));
    EXPECT_EQ(store->getInt("Score"), 700);
    EXPECT_EQ(store->getInt("Level1"), 1);
    EXPECT_EQ(store->getInt("Level2"), 1);
    EXPECT_EQ(errorLines().size(), 1u);
}

// A store that can be read but not written is not dropped as unusable (the
// player would see 0 coins and locked levels): its values stay readable, and
// every write tries the file again.
struct ReadOnlyCase {
    const char* name;
    bool needsNonRoot;  // permissions do not stop root
    std::function<void(const fs::path& file)> spoil;
    std::function<void(const fs::path& file)> mend;
};

class PrefsReadOnlyTest : public PrefsTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

sqlite3* g_locker = nullptr;
std::unique_ptr<NoRoom> g_noRoom;

const ReadOnlyCase kReadOnly[] = {
    {"DiskFullAtStart",  // a WAL file cannot even get its -shm
     false, [](const fs::path&) { g_noRoom = std::make_unique<NoRoom>(); }, [](const fs::path&) { g_noRoom.reset(); }},
    {"LockHeldElsewhere",  // in rollback mode, switching to WAL needs the lock another process holds
     false,
     [](const fs::path& f) {
         execRaw(f, "PRAGMA journal_mode=DELETE");
         sqlite3_open(f.c_str(), &g_locker);
         sqlite3_exec(g_locker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
     },
     [](const fs::path&) {
         sqlite3_exec(g_locker, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(g_locker);
         g_locker = nullptr;
     }},
    {"ReadOnlyFile", true, [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read); },
     [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write); }},
    {"ReadOnlyFolder", true,
     [](const fs::path& f) { fs::permissions(f.parent_path(), fs::perms::owner_read | fs::perms::owner_exec); },
     [](const fs::path& f) { fs::permissions(f.parent_path(), fs::perms::owner_all); }},
};

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsReadOnlyTest, ::testing::ValuesIn(kReadOnly),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrefsReadOnlyTest, KeepsItsValuesAndWritesWhenItCan) {
    const ReadOnlyCase& c = GetParam();
    if (c.needsNonRoot && geteuid() == 0) GTEST_SKIP() << "file permissions do not stop root";
    {
        auto store = Prefs::open(file().string());
        store->setInt("Score", 5000);
        store->setInt("Level1", 1);
        store->setString("name", "机甲");
    }
    logcapture::setEcho(false);
    logcapture::clear();
    c.spoil(file());
    auto store = Prefs::open(file().string());
    EXPECT_EQ(store->getInt("Score"), 5000);
    EXPECT_EQ(store->getInt("Level1"), 1);
    EXPECT_EQ(store->getString("name"), "机甲");
    store->setInt("Score", 6000);
    store->setInt("Level2", 1);
    EXPECT_EQ(store->getInt("Score"), 6000);
    const auto errors = errorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file().string()), std::string::npos) << errors[0];
    c.mend(file());

    store->setString("name", "城市");
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(logcapture::contains("work again"));
    store = Prefs::open(file().string());
    EXPECT_EQ(store->getInt("Score"), 6000);
    EXPECT_EQ(store->getInt("Level1"), 1);
    EXPECT_EQ(store->getInt("Level2"), 1);
    EXPECT_EQ(store->getString("name"), "城市");
    EXPECT_EQ(errorLines().size(), 1u);
    // Nothing was moved aside: nothing was damaged.
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
}

// ---------------------------------------------------------------------------
// Durability: a child writes in a loop and reports each write that returned;
// it is killed with SIGKILL at a random moment. Everything reported must be on
// disk afterwards, with its value or a later one.

constexpr int kSlots = 16;  // even slots are ints, odd slots texts
std::string slotKey(int slot) { return (slot % 2 ? "text/" : "int/") + std::to_string(slot); }
std::string textFor(int v) { return "第" + std::to_string(v) + "次"; }
std::optional<int> valueOfText(const std::string& s) {
    std::smatch m;
    if (!std::regex_match(s, m, std::regex("第(-?[0-9]+)次"))) return std::nullopt;
    return std::stoi(m[1]);
}

struct Report {
    int32_t slot;
    int32_t value;
};

[[noreturn]] void writeUntilKilled(const std::string& path, int fd, int32_t first) {
    logcapture::setEcho(false);
    auto store = Prefs::open(path);
    for (int32_t v = first;; ++v) {
        const int slot = v % kSlots;
        if (slot % 2) store->setString(slotKey(slot), textFor(v));
        else store->setInt(slotKey(slot), v);
        const Report r{slot, v};
        if (write(fd, &r, sizeof r) != sizeof r) _exit(1);
    }
}

// Kills and reaps the child however the test leaves the scope.
struct Child {
    pid_t pid = -1;
    int status = 0;
    void kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        pid = -1;
    }
    ~Child() { kill(); }
};

TEST_F(PrefsTest, WritesThatReturnedSurviveSigkill) {
    const std::string path = file().string();
    // A failure prints its seed; MECHA_PREFS_SEED=<seed> replays the same moments.
    const char* fixed = std::getenv("MECHA_PREFS_SEED");
    const unsigned seed = fixed ? static_cast<unsigned>(std::stoul(fixed)) : std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::vector<int32_t> reported(kSlots, INT32_MIN);
    int32_t next = 1;
    size_t total = 0;

    // Eight rounds, and more while too few writes have returned to make the
    // check below mean something: on a loaded machine fsyncs are slow and the
    // random moments can all come early.
    for (int round = 0; round < 8 || (total <= static_cast<size_t>(kSlots) && round < 64); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        Child child;
        child.pid = fork();
        ASSERT_GE(child.pid, 0);
        if (child.pid == 0) {
            close(fds[0]);
            writeUntilKilled(path, fds[1], next);
        }
        close(fds[1]);

        // Random moments from the very start: some rounds die while opening.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::microseconds(std::uniform_int_distribution(0, 60000)(rng));
        int32_t last = next - 1;
        auto take = [&](bool untilEof) {
            Report r;
            for (;;) {
                if (!untilEof) {
                    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now());
                    if (left.count() <= 0) return;
                    pollfd pfd{fds[0], POLLIN, 0};
                    if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) return;
                }
                const ssize_t n = read(fds[0], &r, sizeof r);
                if (n <= 0) return;
                ASSERT_EQ(n, static_cast<ssize_t>(sizeof r));
                reported[r.slot] = r.value;
                last = r.value;
                ++total;
            }
        };
        take(false);
        child.kill();
        take(true);  // what the child wrote to the pipe before dying
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(child.status) && WTERMSIG(child.status) == SIGKILL) << "child ended on its own";
        // The write after the last reported one may or may not have landed;
        // start above it so every key's values keep increasing.
        next = last + 2;

        // Killed before it even made the file: then nothing can have been reported.
        if (fs::exists(file())) EXPECT_EQ(quickCheck(file()), "ok");
        else EXPECT_EQ(total, 0u);
        logcapture::clear();
        auto store = Prefs::open(path);
        ASSERT_TRUE(store->persistent());
        EXPECT_EQ(errorLines(), std::vector<std::string>{});
        for (int slot = 0; slot < kSlots; ++slot) {
            if (reported[slot] == INT32_MIN) continue;
            const int got = slot % 2 ? valueOfText(store->getString(slotKey(slot), "")).value_or(INT_MIN)
                                     : store->getInt(slotKey(slot), INT_MIN);
            EXPECT_GE(got, reported[slot]) << slotKey(slot);
            EXPECT_LE(got, last + 1) << slotKey(slot);
        }
    }
    // Not vacuous: the rounds together saw writes return.
    EXPECT_GT(total, static_cast<size_t>(kSlots));
}

// ---------------------------------------------------------------------------

TEST_F(PrefsTest, CurrentStoreIsTheInstalledOne) {
    logcapture::setEcho(false);
    setPrefs(nullptr);
    prefs().setInt("early", 1);  // nothing installed: still works, and says so
    EXPECT_EQ(errorLines().size(), 1u);
    setPrefs(Prefs::open(file().string()));
    prefs().setInt("k", 4);
    EXPECT_FALSE(prefs().hasKey("early"));
    setPrefs(Prefs::inMemory());  // closes the file store
    EXPECT_EQ(Prefs::open(file().string())->getInt("k"), 4);
    EXPECT_FALSE(prefs().hasKey("k"));
}

struct PathCase {
    const char* name;
    std::optional<std::string> xdg;  // relative to the test dir when not starting with '/'
    std::string expected;            // relative to the test dir
};

class PrefsPathTest : public PrefsTest, public ::testing::WithParamInterface<PathCase> {};

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsPathTest,
                         ::testing::Values(PathCase{"Xdg", "@/data", "data/mecha-city/prefs.sqlite"},
                                           PathCase{"NoXdg", std::nullopt, "home/.local/share/mecha-city/prefs.sqlite"},
                                           PathCase{"EmptyXdg", "", "home/.local/share/mecha-city/prefs.sqlite"},
                                           PathCase{"RelativeXdg", "rel", "home/.local/share/mecha-city/prefs.sqlite"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrefsPathTest, FollowsXdgAndCreatesTheFolder) {
    const PathCase& c = GetParam();
    auto saved = [](const char* n) { const char* v = std::getenv(n); return v ? std::optional<std::string>(v) : std::nullopt; };
    const auto oldXdg = saved("XDG_DATA_HOME"), oldHome = saved("HOME");
    auto restore = [](const char* n, const std::optional<std::string>& v) {
        v ? setenv(n, v->c_str(), 1) : unsetenv(n);
    };

    setenv("HOME", (dir_ / "home").c_str(), 1);
    if (!c.xdg) unsetenv("XDG_DATA_HOME");
    else if (c.xdg->starts_with("@")) setenv("XDG_DATA_HOME", (dir_.string() + c.xdg->substr(1)).c_str(), 1);
    else setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
    const std::string got = defaultPrefsPath();
    restore("XDG_DATA_HOME", oldXdg);
    restore("HOME", oldHome);

    EXPECT_EQ(got, (dir_ / c.expected).string());
    EXPECT_TRUE(fs::is_directory(fs::path(got).parent_path()));
}

}  // namespace
}  // namespace mecha
