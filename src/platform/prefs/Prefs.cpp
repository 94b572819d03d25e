#include "platform/prefs/Prefs.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "platform/log/Log.h"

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

}  // namespace

Prefs::Prefs(std::string path) : path_(std::move(path)) {}

Prefs::~Prefs() { closeDb(); }

std::unique_ptr<Prefs> Prefs::inMemory() { return std::unique_ptr<Prefs>(new Prefs(std::string())); }

std::unique_ptr<Prefs> Prefs::open(const std::string& path) {
    std::unique_ptr<Prefs> p(new Prefs(path));
    p->openOrRecover();
    return p;
}

void Prefs::closeDb() {
    // finalize/close accept null.
    sqlite3_finalize(upsert_);
    sqlite3_finalize(clear_);
    sqlite3_close(db_);
    upsert_ = clear_ = nullptr;
    db_ = nullptr;
}

Prefs::OpenResult Prefs::tryOpen(std::string& why) {
    // NOMUTEX: the store is main-thread only, so SQLite's per-call locking is waste.
    int rc = sqlite3_open_v2(path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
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

    // Nothing below writes to the file until it has passed quick_check and shown
    // our table layout: a file we end up moving aside keeps its bytes exactly.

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

    rc = sqlite3_prepare_v2(db_, kLoad, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        // No table yet is a new file. A table (or view...) named prefs that we
        // can't read as ours is someone else's file: unusable, and not ours to lose.
        const std::string err = sqlite3_errmsg(db_);
        rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_schema WHERE name = 'prefs'", -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        sqlite3_finalize(st);
        st = nullptr;
        if (rc == SQLITE_ROW) {
            why = "not our table layout: " + err;
            return OpenResult::Damaged;
        }
        if (rc != SQLITE_DONE) return fail(rc, "read schema");
    }
    while (st && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* k = static_cast<const char*>(sqlite3_column_blob(st, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        switch (sqlite3_column_type(st, 1)) {
        case SQLITE_INTEGER: {
            // Only setInt writes integers, so anything wider was put there by
            // hand; treating the key as absent beats truncating it.
            const sqlite3_int64 v = sqlite3_column_int64(st, 1);
            if (v >= INT_MIN && v <= INT_MAX) cache_.insert_or_assign(std::move(key), static_cast<int>(v));
            break;
        }
        case SQLITE_TEXT: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            cache_.insert_or_assign(std::move(key),
                                    std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, 1))));
            break;
        }
        default:  // REAL, BLOB, NULL: nothing the game wrote; the key reads as absent.
            break;
        }
    }
    if (st) {
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return fail(rc, "load");
    }

    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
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
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

void Prefs::openOrRecover() {
    // SQLite reads "" as "a private temporary file" and ":memory:" as memory:
    // either would look saved and silently not be.
    if (path_.empty() || path_ == ":memory:" || path_.starts_with("file:")) {
        logError("prefs: '" + path_ + "' is not a file path; preferences will not be saved this session");
        return;
    }
    std::string why;
    OpenResult r = tryOpen(why);
    if (r == OpenResult::Ok) return;
    closeDb();
    cache_.clear();

    if (r == OpenResult::Failed) {
        logError("prefs: cannot open " + path_ + " (" + why + "); preferences will not be saved this session");
        return;
    }

    // Damaged. Keep the bytes for whoever wants to look at them, and start over.
    // The -wal must go along: left behind, SQLite would replay it into the fresh
    // file and damage that too.
    const std::string aside = asideName(path_);
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
        logError("prefs: " + path_ + " is damaged (" + why + ") and could not be moved to " + aside + " (" +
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
        logError("prefs: " + path_ + " was damaged (" + why + "); moved it to " + aside + extra +
                 "; a new file could not be made either (" + again + "); preferences will not be saved this session");
        return;
    }
    logError("prefs: " + path_ + " was damaged (" + why + "); moved it to " + aside + extra +
             " and started with empty preferences");
}

template <class BindValue>
void Prefs::commit(std::string_view key, BindValue bindValue) {
    if (!db_) return;
    // SQLITE_STATIC: the bytes outlive the step below, and nothing reads the
    // bindings after the reset.
    sqlite3_bind_text(upsert_, 1, bytes(key), static_cast<int>(key.size()), SQLITE_STATIC);
    bindValue(upsert_);
    const int rc = sqlite3_step(upsert_);
    std::string err = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    if (rc == SQLITE_DONE) {
        if (!unsaved_.empty())
            if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
        if (failing_) logLine("prefs: writes to " + path_ + " work again");
        failing_ = false;
        return;
    }
    unsaved_.emplace(key);
    // A full disk fails every write; one line per failing stretch, not per write.
    if (!failing_)
        logError("prefs: could not save \"" + std::string(key) + "\" to " + path_ + " (" + err +
                 "); the value holds until the game quits");
    failing_ = true;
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

void Prefs::setInt(std::string_view key, int value) {
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        const int* old = std::get_if<int>(&it->second);
        if (old && *old == value && (unsaved_.empty() || !unsaved_.contains(key))) return;
    }
    commit(key, [value](sqlite3_stmt* st) { sqlite3_bind_int(st, 2, value); });
    if (it == cache_.end()) cache_.emplace(std::string(key), value);
    else it->second = value;
}

void Prefs::setString(std::string_view key, std::string_view value) {
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        const std::string* old = std::get_if<std::string>(&it->second);
        if (old && *old == value && (unsaved_.empty() || !unsaved_.contains(key))) return;
    }
    commit(key, [value](sqlite3_stmt* st) {
        sqlite3_bind_text(st, 2, bytes(value), static_cast<int>(value.size()), SQLITE_STATIC);
    });
    if (it == cache_.end()) cache_.emplace(std::string(key), std::string(value));
    else it->second = std::string(value);
}

void Prefs::deleteAll() {
    cache_.clear();
    if (!db_) return;
    const int rc = sqlite3_step(clear_);
    std::string err = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
    sqlite3_reset(clear_);
    if (rc == SQLITE_DONE) {
        unsaved_.clear();
        failing_ = false;
        return;
    }
    // The keys stay on disk and come back at the next start; nothing better to do.
    logError("prefs: could not delete the preferences in " + path_ + " (" + err + ")");
    failing_ = true;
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
