// The preference store on SQLite, in four parts:
//   helpers      damaged-file codes, the aside name, the file's URI
//   opening      open, read every key, set up the writes, recover a damaged or
//                unreadable file (openAndRead, setUpWrites, openOrRecover)
//   writing      one key or every unsaved one, retried after a failed write
//   values       getInt/getString/setInt/setString/deleteAll, then the
//                process's store (prefs()) and its default path
#include "platform/prefs/Prefs.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "platform/log/Log.h"
#include "platform/scene/RegularFile.h"

namespace mecha {
namespace fs = std::filesystem;

namespace {

// The value column has no declared type on purpose: no affinity, so SQLite keeps
// each value with the type it was bound with, and the stored type is the key's
// kind (INTEGER or TEXT). WITHOUT ROWID: the key is the only lookup we do.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)";
constexpr const char* kClear = "DELETE FROM prefs";
constexpr const char* kLoad = "SELECT key, value FROM prefs";
// IMMEDIATE: the write lock is taken at once, before the batch reads anything,
// so what it reads is what it overwrites.
constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";
constexpr const char* kDataVersion = "PRAGMA data_version";

Prefs::StepHook g_stepHook = nullptr;
// How SQLite keeps our table's definition in sqlite_schema.
constexpr const char* kTableSql = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// SQLite reads a null pointer with length 0 as SQL NULL, not as an empty text;
// an empty string_view may well have a null data().
const char* bytes(std::string_view s) { return s.data() ? s.data() : ""; }

// Errors that mean the bytes of the file are bad, as opposed to the file being
// unreachable (permissions, locks, a full disk), which must never cost the
// player a healthy file.
bool meansDamaged(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A free name for the damaged file: "<path>.corrupt-<unix seconds>", with a
// counter if two stores go bad within one second.
std::string asideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n) name = base + "." + std::to_string(n);
    return name;
}

// A path as the path part of a file: URI.
std::string uriPath(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out;
}

}  // namespace

Prefs::Prefs(std::string path) : path_(std::move(path)) {}

Prefs::~Prefs() { closeDb(); }

std::unique_ptr<Prefs> Prefs::inMemory() { return std::unique_ptr<Prefs>(new Prefs(std::string())); }

std::unique_ptr<Prefs> Prefs::open(const std::string& path) {
    std::unique_ptr<Prefs> p(new Prefs(path));
    p->openOrRecover();
    return p;
}

void Prefs::setStepHook(StepHook hook) { g_stepHook = hook; }

int Prefs::step(sqlite3_stmt* st) {
    if (g_stepHook) g_stepHook();
    return sqlite3_step(st);
}

bool Prefs::run(sqlite3_stmt* st, std::string& err) {
    const int rc = step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) err = sqlite3_errmsg(db_);
    sqlite3_reset(st);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

void Prefs::closeDb() {
    // finalize/close accept null.
    for (sqlite3_stmt* st : {upsert_, clear_, begin_, commit_, rollback_, version_}) sqlite3_finalize(st);
    sqlite3_close(db_);
    upsert_ = clear_ = begin_ = commit_ = rollback_ = version_ = nullptr;
    db_ = nullptr;
}

bool Prefs::dataVersion(long long& out) {
    if (!version_ && sqlite3_prepare_v3(db_, kDataVersion, -1, SQLITE_PREPARE_PERSISTENT, &version_, nullptr) != SQLITE_OK)
        return false;
    const int rc = step(version_);
    if (rc == SQLITE_ROW) out = sqlite3_column_int64(version_, 0);
    sqlite3_reset(version_);
    return rc == SQLITE_ROW;
}

int Prefs::readRows(KeyMap& disk, std::string& err) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, kLoad, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        err = sqlite3_errmsg(db_);
        return rc;
    }
    while ((rc = step(st)) == SQLITE_ROW) {
        const auto* k = static_cast<const char*>(sqlite3_column_blob(st, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        switch (sqlite3_column_type(st, 1)) {
        case SQLITE_INTEGER: {
            // Only setInt writes integers, so anything wider was put there by
            // hand; treating the key as absent beats truncating it.
            const sqlite3_int64 v = sqlite3_column_int64(st, 1);
            if (v >= INT_MIN && v <= INT_MAX) disk.insert_or_assign(std::move(key), static_cast<int>(v));
            break;
        }
        case SQLITE_TEXT: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            disk.insert_or_assign(std::move(key),
                                  std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, 1))));
            break;
        }
        default:  // REAL, BLOB, NULL: nothing the game wrote; the key reads as absent.
            break;
        }
    }
    if (rc != SQLITE_DONE) err = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    return rc;
}

Prefs::OpenResult Prefs::openAndRead(std::string& why, ReadMode mode) {
    // NOMUTEX: the store is main-thread only, so SQLite's per-call locking is waste.
    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = path_;
    switch (mode) {
    case ReadMode::ReadWrite: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case ReadMode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case ReadMode::Immutable:
        // No locks and no -shm: what is left when the disk cannot even take the
        // WAL's index. Only sound when no -wal holds commits the file lacks.
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = "file:" + uriPath(path_) + "?immutable=1";
        break;
    }
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    auto fail = [&](int code, std::string_view what) {
        why = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        return meansDamaged(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc, "open");
    // A second copy of the game holding the write lock: its writes take well under
    // a millisecond, so waiting a little rides them out, and waiting long would
    // freeze the frame. A lock is never taken for damage.
    sqlite3_busy_timeout(db_, 500);
    // Closing the last connection checkpoints the WAL into the main file and
    // deletes it. For a file we may yet move aside that would rewrite the damaged
    // bytes and throw away the -wal, so only a file that passed gets that back.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Nothing here writes to the file: a file we end up moving aside keeps its
    // bytes exactly, and one that is not ours is never touched.

    // quick_check is the first statement that reads the header, so garbage shows
    // up here as NOTADB. It reads every page (cheap at our size) and reports damage
    // as rows of text; a clean file gives the single row "ok".
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
    std::string problems;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(st);
        if (rc != SQLITE_ROW) break;
        const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (line && std::strcmp(line, "ok") == 0) continue;
        if (!problems.empty()) problems += "; ";
        problems += line ? line : "?";
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(rc, "quick_check");
    if (!problems.empty()) {
        // Keep the log line readable when there are a hundred problems.
        if (problems.size() > 200) problems = problems.substr(0, 200) + "...";
        why = "quick_check: " + problems;
        return OpenResult::Damaged;
    }

    // Ours is a file with nothing in it yet, or with our one table exactly as we
    // create it. Anything else (other tables, a view named prefs, our table with
    // other columns) is someone else's database: not ours to switch to WAL or to
    // add a table to, and not ours to lose.
    rc = sqlite3_prepare_v2(db_, "SELECT type, name, sql FROM sqlite_schema", -1, &st, nullptr);
    bool hasTable = false;
    std::string foreign;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(st);
        if (rc != SQLITE_ROW) break;
        auto text = [st](int col) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            return std::string(t ? t : "");
        };
        if (text(0) == "table" && text(1) == "prefs" && text(2) == kTableSql) hasTable = true;
        else if (foreign.empty()) foreign = text(0) + " " + text(1);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(rc, "read schema");
    if (!foreign.empty()) {
        why = "not the game's preference file (it holds the " + foreign + ")";
        return OpenResult::Foreign;
    }

    KeyMap disk;
    // Taken before the rows: a commit that slips in between shows as a change
    // at the next batch, which reads the rows again.
    if (!dataVersion(seenVersion_)) seenVersion_ = -1;
    if (hasTable) {
        std::string err;
        if (const int load = readRows(disk, err); load != SQLITE_DONE) {
            why = "load: " + err;
            return meansDamaged(load) ? OpenResult::Damaged : OpenResult::Failed;
        }
    }
    // What the game wrote this session and could not save is newer than the file;
    // after a delete-all that did not reach the disk, nothing on it counts.
    if (!clearPending_)
        for (auto& [k, v] : disk)
            if (!unsaved_.contains(k)) cache_.insert_or_assign(k, std::move(v));
    return OpenResult::Ok;
}

Prefs::OpenResult Prefs::setUpWrites(std::string& why) {
    // A file that read cleanly is never moved aside for a failing write.
    auto fail = [&](int, std::string_view what) {
        why = std::string(what) + ": " + sqlite3_errmsg(db_);
        return OpenResult::Failed;
    };
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // Some file systems can't hold the shared-memory index WAL needs; the
        // rollback journal with synchronous=FULL is just as durable, only slower.
        if (!mode || std::strcmp(mode, "wal") != 0)
            logLine("prefs: " + path_ + " stays in journal mode " + (mode ? mode : "?") + ", not WAL");
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) return fail(rc, "journal_mode=WAL");

    // FULL, not NORMAL: in WAL mode NORMAL skips the fsync at commit, and power
    // loss could roll back writes that already returned to the game.
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "synchronous=FULL");

    rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "create table");
    // Kept for the life of the store: every write is one bind/step/reset.
    rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "prepare write");
    rc = sqlite3_prepare_v3(db_, kClear, -1, SQLITE_PREPARE_PERSISTENT, &clear_, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "prepare delete");
    for (auto [sql, st] : {std::pair{kBegin, &begin_}, {kCommit, &commit_}, {kRollback, &rollback_}}) {
        rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "prepare transaction");
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

Prefs::OpenResult Prefs::tryOpen(std::string& why) {
    OpenResult r = openAndRead(why, ReadMode::ReadWrite);
    if (r == OpenResult::Ok) r = setUpWrites(why);
    return r;
}

void Prefs::openOrRecover() {
    // SQLite reads "" as "a private temporary file" and ":memory:" as memory:
    // either would look saved and silently not be.
    if (path_.empty() || path_ == ":memory:" || path_.starts_with("file:")) {
        logError("prefs: '" + path_ + "' is not a file path; preferences will not be saved this session");
        return;
    }
    // A FIFO would block SQLite's first read for ever and a device never holds
    // a database; neither is touched.
    if (std::string why = whyNotRegularFile(path_, kMaxStoreBytes, "a store file", /*missingOk=*/true); !why.empty()) {
        logError("prefs: " + why + "; preferences will not be saved this session");
        return;
    }
    std::string why;
    OpenResult r = openAndRead(why, ReadMode::ReadWrite);
    if (r == OpenResult::Ok) {
        loaded_ = true;
        r = setUpWrites(why);
        if (r == OpenResult::Ok) return;
    }
    closeDb();

    if (r == OpenResult::Failed) {
        // Reachable but not writable (a read-only file or folder, a full disk, a
        // lock held elsewhere): the values are still the player's, so read them
        // if at all possible and keep trying to write.
        if (!loaded_) {
            std::string readWhy;
            loaded_ = openAndRead(readWhy, ReadMode::ReadOnly) == OpenResult::Ok;
            closeDb();
            std::error_code ec;
            const auto wal = fs::file_size(path_ + "-wal", ec);
            if (!loaded_ && (ec || wal == 0)) {
                loaded_ = openAndRead(readWhy, ReadMode::Immutable) == OpenResult::Ok;
                closeDb();
            }
        }
        if (!loaded_) {
            cache_.clear();
            logError("prefs: cannot open " + path_ + " (" + why + "); preferences will not be saved this session");
            return;
        }
        retrying_ = true;
        logError("prefs: " + path_ + " can be read but not written (" + why + "); its " +
                 std::to_string(cache_.size()) + " values stay for this session and every write tries the file again");
        return;
    }

    // Damaged, or someone else's. Keep the bytes for whoever wants to look at
    // them, and start over. The -wal must go along: left behind, SQLite would
    // replay it into the fresh file and damage that too.
    cache_.clear();
    const char* what = r == OpenResult::Foreign ? "is not ours" : "is damaged";
    const char* was = r == OpenResult::Foreign ? "was not ours" : "was damaged";
    const std::string aside = asideName(path_);
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
        logError("prefs: " + path_ + " " + what + " (" + why + ") and could not be moved to " + aside + " (" +
                 std::strerror(errno) + "); preferences will not be saved this session");
        return;
    }
    std::string extra;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = path_ + suffix;
        if (std::rename(from.c_str(), (aside + suffix).c_str()) != 0 && errno != ENOENT) {
            std::error_code ec;
            fs::remove(from, ec);
            extra += std::string("; could not keep ") + from + ", removed it";
        }
    }

    std::string again;
    if (tryOpen(again) != OpenResult::Ok) {
        closeDb();
        cache_.clear();
        logError("prefs: " + path_ + " " + was + " (" + why + "); moved it to " + aside + extra +
                 "; a new file could not be made either (" + again + "); preferences will not be saved this session");
        return;
    }
    loaded_ = true;
    logError("prefs: " + path_ + " " + was + " (" + why + "); moved it to " + aside + extra +
             " and started with empty preferences");
}

bool Prefs::reopen(std::string& why) {
    if (openAndRead(why, ReadMode::ReadWrite) != OpenResult::Ok || setUpWrites(why) != OpenResult::Ok) {
        closeDb();
        return false;
    }
    retrying_ = false;
    return true;
}

bool Prefs::writeKey(std::string_view key, std::string& err) {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return true;  // deleted since: nothing to write
    // SQLITE_STATIC: the bytes outlive the step below, and nothing reads the
    // bindings after the reset.
    sqlite3_bind_text(upsert_, 1, bytes(key), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* v = std::get_if<int>(&it->second)) {
        sqlite3_bind_int(upsert_, 2, *v);
    } else {
        const std::string& t = std::get<std::string>(it->second);
        sqlite3_bind_text(upsert_, 2, bytes(t), static_cast<int>(t.size()), SQLITE_STATIC);
    }
    return run(upsert_, err);
}

bool Prefs::writeUnsaved(std::string& err) {
    // Inside the batch's transaction: nothing is marked saved until it commits.
    if (clearPending_ && !run(clear_, err)) return false;
    for (const std::string& key : unsaved_)
        if (!writeKey(key, err)) return false;
    return true;
}

bool Prefs::beginWrite(std::string& err) {
    if (!db_ && !retrying_) return false;  // a store in memory
    if (!db_ && !reopen(err)) return false;
    if (!run(begin_, err)) return false;
    // Another copy of the game committed since we read: its values are the
    // file's now, and what this batch reads must be them. Ours that have not
    // reached the file yet still win.
    long long version = -1;
    if (dataVersion(version) && version == seenVersion_) return true;
    KeyMap disk;
    if (readRows(disk, err) != SQLITE_DONE) {
        std::string ignored;
        run(rollback_, ignored);
        return false;
    }
    if (!clearPending_)
        for (auto& [k, v] : disk)
            if (!unsaved_.contains(k)) cache_.insert_or_assign(k, std::move(v));
    // A key the other copy removed (its delete-all) goes here too.
    for (auto it = cache_.begin(); it != cache_.end();)
        it = !disk.contains(it->first) && !unsaved_.contains(it->first) ? cache_.erase(it) : std::next(it);
    seenVersion_ = version;
    return true;
}

void Prefs::commitWrite(bool began, const std::string& beginErr, std::string_view what) {
    if (!db_ && !retrying_) {  // a store in memory
        unsaved_.clear();
        clearPending_ = false;
        return;
    }
    if (unsaved_.empty() && !clearPending_) {
        // Nothing changed: let go of the lock.
        if (began) {
            std::string ignored;
            run(rollback_, ignored);
        }
        return;
    }
    std::string err = beginErr;
    const bool wasFailing = failing_ || retrying_;
    if (began && writeUnsaved(err) && run(commit_, err)) {
        unsaved_.clear();
        clearPending_ = false;
        if (wasFailing) logLine("prefs: writes to " + path_ + " work again; the unsaved values are written");
        failing_ = false;
        return;
    }
    // All or nothing: what this batch wrote before the failure goes too, and
    // stays unsaved for the next write that works.
    if (began && sqlite3_get_autocommit(db_) == 0) {
        std::string ignored;
        run(rollback_, ignored);
    }
    // A full disk fails every write; one line per failing stretch, not per write.
    if (!failing_ && !retrying_) {
        if (what.empty())
            logError("prefs: could not delete the preferences in " + path_ + " (" + err +
                     "); they read as deleted and are deleted when the file takes writes again");
        else
            logError("prefs: could not save \"" + std::string(what) + "\" to " + path_ + " (" + err +
                     "); the value holds and is written when the file takes writes again");
    }
    failing_ = true;
}

void Prefs::batch(const std::function<void()>& body) {
    if (depth_ > 0) {
        body();
        return;
    }
    std::string err;
    const bool began = beginWrite(err);
    depth_ = 1;
    firstKey_.clear();
    struct Close {
        Prefs& p;
        bool began;
        const std::string& err;
        ~Close() {
            p.depth_ = 0;
            p.commitWrite(began, err, p.firstKey_);
        }
    } close{*this, began, err};
    body();
}

int Prefs::getInt(std::string_view key, int def) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

std::string Prefs::getString(std::string_view key, std::string_view def) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return std::string(def);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

bool Prefs::hasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

Prefs::Kind Prefs::kindOf(std::string_view key) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return Kind::None;
    return std::holds_alternative<int>(it->second) ? Kind::Int : Kind::Text;
}

void Prefs::forEach(const std::function<void(const std::string&, Kind, const std::string&)>& fn) const {
    std::vector<const KeyMap::value_type*> rows;
    rows.reserve(cache_.size());
    for (const auto& row : cache_) rows.push_back(&row);
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->first < b->first; });
    for (const auto* row : rows) {
        if (const int* i = std::get_if<int>(&row->second)) fn(row->first, Kind::Int, std::to_string(*i));
        else fn(row->first, Kind::Text, std::get<std::string>(row->second));
    }
}

void Prefs::setKey(std::string_view key, Value value) {
    if (depth_ == 0) {
        batch([&] { setKey(key, std::move(value)); });
        return;
    }
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        if (it->second == value && !unsaved_.contains(key)) return;
        it->second = std::move(value);
    } else {
        cache_.emplace(std::string(key), std::move(value));
    }
    if (firstKey_.empty() && !clearPending_) firstKey_ = key;
    unsaved_.emplace(key);
}

void Prefs::setInt(std::string_view key, int value) { setKey(key, value); }

void Prefs::setString(std::string_view key, std::string_view value) { setKey(key, std::string(value)); }

void Prefs::deleteAll() {
    if (depth_ == 0) {
        batch([this] { deleteAll(); });
        return;
    }
    // Like a write: kept, and done when the file takes writes again.
    cache_.clear();
    unsaved_.clear();
    clearPending_ = true;
    firstKey_.clear();
}

namespace {
std::unique_ptr<Prefs> g_prefs;
}

Prefs& prefs() {
    if (!g_prefs) {
        logError("prefs: used before setPrefs(); using an in-memory store");
        g_prefs = Prefs::inMemory();
    }
    return *g_prefs;
}

void setPrefs(std::unique_ptr<Prefs> store) { g_prefs = std::move(store); }

std::string defaultPrefsPath() {
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        std::error_code cwd;
        base = home && *home ? fs::path(home) / ".local" / "share" : fs::current_path(cwd);
    }
    const fs::path dir = base / "mecha-city";
    std::error_code ec;
    fs::create_directories(dir, ec);
    // open() reports the failure that matters (and falls back to memory).
    if (ec) logError("prefs: cannot create " + dir.string() + " (" + ec.message() + ")");
    return (dir / "prefs.sqlite").string();
}

}  // namespace mecha
