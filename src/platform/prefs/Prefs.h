#pragma once
// Persistent preferences: a flat map from text keys to 32-bit ints or texts,
// kept in one SQLite file (settings, unlocked levels, last-played slot...).
//
// Contract
// - Main thread only. The store keeps one SQLite connection opened without
//   SQLite's own mutexes; nothing here locks.
// - Durability: setInt/setString/deleteAll commit before they return, with
//   journal_mode=WAL and synchronous=FULL. A write that returned survives the
//   process being killed, and the machine losing power as far as the disk keeps
//   its fsync promises. Each write costs an fsync, so don't write every frame:
//   a write of the value a key already holds is skipped.
// - Types: a key holds either an int or a text. Writing one kind replaces the
//   other. Reading a key as the other kind returns the default, exactly as if
//   the key were absent: "42" stored as text is not the int 42, and we never
//   guess at conversions. Texts are bytes (UTF-8 by convention) and may hold any
//   byte, NUL included.
// - Reads never touch the disk: the whole map is loaded at open and every write
//   goes through to SQLite and to that cache.
// - Never fatal. A damaged file (garbage, truncated, failing quick_check) or a
//   SQLite file that is not ours (anything but our one table: someone else's
//   tables, a view named prefs) is moved aside, untouched, to
//   "<path>.corrupt-<unix seconds>" (with its -wal and -shm) and the store starts
//   empty. Nothing is written to a file before it has passed those checks.
// - A file that can be read but not written (read-only file or folder, a full
//   disk at start, a lock held by another process) keeps its values readable for
//   the session; every write tries the file again. A write that fails later (disk
//   full, I/O error) keeps its value too. Either way one error line per failing
//   stretch, and the first write that works also writes every value (and a
//   deleteAll) that had failed. A file that cannot be read at all gives an
//   in-memory store and is left alone.
// - Batches: batch(body) runs body with its writes held back and commits them
//   in one transaction when it ends, so a player action that changes several
//   keys (a purchase: the robot and the coins) reaches the file whole or not
//   at all, however the process dies. A single write outside a batch is a
//   batch of one. Batches nest; the outermost one commits.
// - More than one process on a file (a second copy of the game): each commit
//   holds SQLite's write lock from before body runs until it commits, and the
//   values are read again from the file first when another connection wrote
//   since. A read-modify-write inside one batch therefore never loses what
//   the other copy wrote. Reads outside a batch see this copy's cache, which
//   may lag the other copy's writes until the next batch.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace mecha {

class Prefs {
public:
    // Fault tests: called before every statement the store steps (the kill
    // tests count them to die between the writes of an action). Null: none.
    using StepHook = void (*)();
    static void setStepHook(StepHook hook);

    // A store file larger than this is not read (ours hold a few kilobytes);
    // like one that is not a regular file, it gives an in-memory store.
    static constexpr size_t kMaxStoreBytes = size_t(64) << 20;

    // The store backed by the file at `path`, created if missing. Always returns
    // a working store; see the contract above for what happens on failure.
    static std::unique_ptr<Prefs> open(const std::string& path);
    // A store that lives only as long as the object (tests, fallback).
    static std::unique_ptr<Prefs> inMemory();

    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int getInt(std::string_view key, int def = 0) const;
    void setInt(std::string_view key, int value);
    std::string getString(std::string_view key, std::string_view def = {}) const;
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    // Which kind the key holds (None when absent).
    enum class Kind { None, Int, Text };
    Kind kindOf(std::string_view key) const;
    void deleteAll();
    // Every key and its value, in key order (an int's value as its decimal text).
    void forEach(const std::function<void(const std::string& key, Kind kind, const std::string& value)>& fn) const;
    // Runs body (which reads and writes this store) as one transaction; see
    // the contract above. Read what a write depends on inside body.
    void batch(const std::function<void()>& body);

    // False for inMemory(), for a file store that fell back to memory, and for
    // one that can be read but not (yet) written.
    bool persistent() const { return db_ != nullptr; }
    // The file path given to open(); empty for inMemory().
    const std::string& path() const { return path_; }

private:
    using Value = std::variant<int, std::string>;
    // Lets the maps be searched with a string_view without building a string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
    };
    using KeyMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;
    enum class OpenResult { Ok, Damaged, Foreign, Failed };
    enum class ReadMode { ReadWrite, ReadOnly, Immutable };

    explicit Prefs(std::string path);
    // Opens the connection, checks the file and reads its values into cache_
    // (values unsaved this session win). Writes nothing.
    OpenResult openAndRead(std::string& why, ReadMode mode);
    // WAL, synchronous=FULL, the table and the prepared statements.
    OpenResult setUpWrites(std::string& why);
    OpenResult tryOpen(std::string& why);  // both, on a file we just made
    void openOrRecover();
    bool reopen(std::string& why);  // for a store that could be read but not written
    void closeDb();
    // Writes key from cache_ (a key no longer there is skipped).
    bool writeKey(std::string_view key, std::string& err);
    // A delete-all that did not reach the disk, then every unsaved key.
    bool writeUnsaved(std::string& err);
    // Starts the outermost batch: takes the write lock and reads the file again
    // when another connection changed it. False when the file takes no writes.
    bool beginWrite(std::string& err);
    // Ends the outermost batch: everything unsaved in one commit.
    void commitWrite(bool began, const std::string& beginErr, std::string_view what);
    // Reads every row of the table into out: SQLITE_DONE, or the failing
    // code with err set.
    int readRows(KeyMap& out, std::string& err);
    // Another connection's commits since we last looked, as SQLite counts them.
    bool dataVersion(long long& out);
    int step(sqlite3_stmt* st);  // sqlite3_step, with the fault hook first
    bool run(sqlite3_stmt* st, std::string& err);
    void setKey(std::string_view key, Value value);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* version_ = nullptr;
    long long seenVersion_ = -1;  // PRAGMA data_version when cache_ last matched the file
    int depth_ = 0;               // batches open
    std::string firstKey_;        // the first key the open batch wrote (for the error line)
    KeyMap cache_;
    // Keys whose value in cache_ is not on disk because its write failed; a write
    // of the same value must not be skipped for them, and the next write that
    // works takes them along.
    KeySet unsaved_;
    bool clearPending_ = false;  // deleteAll() has not reached the disk
    bool failing_ = false;       // the last write failed (log once per failing stretch)
    bool loaded_ = false;        // cache_ holds the file's values
    bool retrying_ = false;      // read but not writable: no connection, every write tries again
};

// The process-wide store the game reads and writes. The app installs a file
// store at start; tests install inMemory(). Used before anything is installed,
// it installs an in-memory store itself and logs an error, so play goes on.
Prefs& prefs();
void setPrefs(std::unique_ptr<Prefs> store);

// $XDG_DATA_HOME/mecha-city/prefs.sqlite, or $HOME/.local/share/mecha-city/
// prefs.sqlite when XDG_DATA_HOME is unset or not absolute. Creates the folder.
std::string defaultPrefsPath();

}  // namespace mecha
