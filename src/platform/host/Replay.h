#pragma once
// Record and replay: a run of the game is its inputs. The game steps on one
// thread in a fixed order, so what reaches it from outside, frame by frame, is
// enough to play the run again exactly: the keys, pointers, touches, pad
// buttons and axes, window sizes (all as the input events of each frame), the
// real frame time, the messages the phone's side sends, every download's
// answer in the frame it arrived, the run's random seed, the wall clock's
// start and zone, the store's contents at the start, and the command line and
// build. Once a second of game time the recording also keeps a checkpoint of
// the game's state (every live object's transform and activity, every body's
// velocity, the shared flags and counters, the store's contents), which a
// replay compares with its own to tell where the two parted.
//
// The file (docs/replay-format.md): a magic word, then chunks, each with its
// length and checksum, written and flushed whole: the header, one chunk per
// second of game time (its frames, then its checkpoint), and an end. A run
// cut off mid-way leaves a file that replays up to its last whole chunk.
//
// Main thread only.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/Runtime.h"
#include "platform/image/Bitmap.h"
#include "platform/input/Input.h"
#include "platform/native/NativeHost.h"
#include "platform/net/Http.h"

namespace mecha::replay {

inline constexpr uint32_t kVersion = 1;

// This build of the game: the linker's build id of the running program (a
// replay from another build would go its own way at the first changed line).
std::string buildId();

struct StoreRow {
    std::string key;
    bool isInt = false;
    std::string value;
};

struct Header {
    uint32_t version = kVersion;
    std::string buildId;
    uint64_t seed = 0;
    std::vector<std::string> args;  // the command line, without the program
    std::string firstScene;
    int64_t wallClockMs = 0;  // the wall clock at the first frame
    int zoneOffset = 0;       // seconds east of UTC
    int width = 0, height = 0;
    std::vector<StoreRow> store;  // the store's contents at the start
};

// One thing from outside the game, in the order it was delivered in its frame.
// An action is a scenario's command that reaches into the world itself (a tap
// on a button by its path, a stored value set, a field written), done just
// before the frame: its words, as the scenario runner reads them back.
struct Outside {
    enum class Kind : uint8_t { Message, Text, Image, Action };
    Kind kind = Kind::Message;
    CallbackMessage message;
    uint64_t request = 0;  // Text, Image: the download's number
    net::Response text;
    net::ImageResponse image;
    std::vector<std::string> action;
};

struct Frame {
    float dt = 0;
    std::vector<InputEvent> input;
    std::vector<Outside> outside;
};

struct Checkpoint {
    uint64_t frame = 0;  // the frame after which it was taken (0-based)
    double second = 0;   // whole seconds of game time then
    uint64_t hash = 0;
    std::string delta;   // what changed since the previous checkpoint (StateDigest)
};

struct Recording {
    Header header;
    std::vector<Frame> frames;
    std::vector<Checkpoint> checkpoints;
    bool ended = false;  // false: the run was cut short (the file ends mid-way)
};

// Reads a recording; false with `error` for a file that is not one, or of a
// version this build cannot read. A cut-off tail is dropped, not an error.
bool read(const std::string& path, Recording& out, std::string& error);
// Writes a whole recording (tests' edits, the crash buffer).
bool write(const std::string& path, const Recording& r, std::string& error);

// The game's state as checkpoints: each one the changes since the last, and a
// checksum of the whole.
class StateDigest {
public:
    StateDigest();
    ~StateDigest();
    // The state now, as the change since the last call.
    Checkpoint take(Engine& engine);
    // After a take from the same state as the recording's run, where the
    // recorded change and this take's part first: "OBJECT FIELD recorded X,
    // replayed Y".
    std::string firstDifference(const std::string& recorded, const std::string& replayed) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Writes a run as it goes: installs itself on the runtime and the input, the
// native host and the downloads, and writes each second's chunk when it ends.
//
// Without a file it keeps the recent run in memory instead, for a crash or a
// failed expectation to leave: a replay plays from the run's start (nothing
// else holds the game's whole state), so every second's frames are kept, but
// checkpoints only for the last kRecentSeconds, which are most of the bytes.
// The inputs of an hour take a few hundred kilobytes; past kMaxKept the
// oldest frames are no longer kept and the crash file is not made.
class Recorder final : public FrameWatcher {
public:
    static constexpr size_t kRecentSeconds = 60;
    static constexpr size_t kMaxKept = size_t(32) << 20;

    // path empty: nothing is written as the run goes; the recent run is kept.
    Recorder(Runtime& runtime, Header header, std::string path);
    ~Recorder() override;
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Writes the end chunk: the run is over.
    void finish();
    // A scenario's action, done before the next frame.
    void noteAction(std::vector<std::string> words);
    // The kept run up to this frame (the second under way too, without its
    // checkpoint), as a file that replays. False with `error` when it cannot
    // be written or the run outgrew kMaxKept.
    bool writeKept(const std::string& path, std::string& error) const;
    // From now on a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT)
    // writes the kept run up to its last whole second to `path` before the
    // process dies, and says so on stderr. The bytes are made ready each
    // second, so the signal's handler only opens, writes and closes.
    void writeOnCrash(const std::string& path);
    uint64_t frames() const { return frameIndex_; }

    void beforeFrame(float& realDt) override;
    void afterFrame() override;

private:
    struct Second {
        uint64_t first = 0, count = 0;
        std::string frames;
        std::string chunk;  // with its checkpoint
    };
    void flushChunk(const Checkpoint* cp);
    void keep(Second s);
    void publishCrashImage();

    Runtime& runtime_;
    Header header_;
    std::string path_;
    std::FILE* file_ = nullptr;
    std::string error_;
    StateDigest digest_;
    Frame current_;
    std::string pending_;  // encoded frames of the chunk under way
    uint64_t chunkFirst_ = 0, chunkFrames_ = 0, frameIndex_ = 0;
    float lastDt_ = 0;
    long long lastSecond_ = 0;
    std::string headerChunk_;
    std::vector<std::vector<std::string>> actions_;  // noted since the last frame
    // Kept without a file: older seconds' chunks without their checkpoints,
    // then the recent seconds whole.
    bool keeping_ = false, outgrown_ = false;
    std::string older_;
    std::deque<Second> recent_;
    // The crash file's bytes, made anew each second into the one not shown.
    bool crashArmed_ = false;
    std::string images_[2];
    int shown_ = -1;
    bool finished_ = false;
};

// Plays a recording back on a runtime built from its header: each frame's
// time, input and outside answers come from the file; after each frame with a
// checkpoint the state is compared.
class Player final : public FrameWatcher {
public:
    using ActionHandler = std::function<void(const std::vector<std::string>&)>;
    // onAction does a recorded scenario action (a run without them needs none).
    Player(Runtime& runtime, const Recording& recording, ActionHandler onAction = nullptr);
    ~Player() override;
    // Frames left to play, and no difference seen yet.
    bool more() const { return !diverged_ && next_ < rec_.frames.size(); }
    float nextDt() const { return rec_.frames[next_].dt; }
    bool diverged() const { return diverged_; }
    // The replay's own window was closed (its events never reach the game).
    bool windowClosed() const { return windowClosed_; }
    uint64_t framesPlayed() const { return next_; }
    size_t checkpointsMatched() const { return matched_; }
    // The line the replay ends with.
    std::string verdict() const;

    void beforeFrame(float& realDt) override;
    void afterFrame() override;

private:
    Runtime& runtime_;
    const Recording& rec_;
    ActionHandler onAction_;
    StateDigest digest_;
    long long lastSecond_ = 0;
    size_t next_ = 0, nextCheckpoint_ = 0, matched_ = 0;
    bool diverged_ = false;
    bool windowClosed_ = false;
    std::string difference_;
    uint64_t divergedFrame_ = 0;
    double divergedSecond_ = 0;
};

}  // namespace mecha::replay
