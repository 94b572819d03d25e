#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mecha {

struct AppOptions {
    bool help = false;        // --help: print the usage and exit 0
    bool headless = false;
    bool gles = false;        // --gles: an OpenGL ES 3.0 context through EGL
    bool reportStart = false;  // --report-start: print when the first frame was shown
    std::string caBundle;     // --ca-bundle FILE: HTTPS trust (empty: the system's)
    std::string scene;        // empty: the first scene of the build list
    std::string prefsPath;    // empty: the user's data directory
    std::string assetDir;     // empty: the built-in asset folder
    std::string script;       // --script FILE (headless scenario run)
    bool render = false;      // --render: the script's frames are drawn in a window (its screenshot command)
    std::optional<double> seconds;  // stop after this much real time of frames
    std::string screenshot;   // --screenshot FILE: write a PNG after --frames N
    std::optional<int> frames;      // stop after this many frames (1/60 s each, as fast as they go)
    bool publisherSim = false;
    std::vector<std::pair<std::string, std::string>> simAnswers;  // --sim-answer METHOD=TEXT
    std::string clock;        // --clock 2024-10-01T09:30:00+08:00: the wall clock starts there
    std::string tz;           // --tz +08:00: the device's time zone
    std::string ipHost;       // --ip-host URL: the publisher's IP-location service
    std::string promoServer;  // --promo-server URL: replaces the scenes' cross-promotion server
    std::string jsonHost;     // --json-host URL: replaces the scenes' JSON-document host
    bool autoplay = false;    // --autoplay: the QA bot plays (app/Autoplay.h)
    bool novice = false;      // --novice: with --autoplay, the bot plays as a newcomer does
    int width = 1280, height = 720;  // --size WxH: the window (a phone held sideways: 2400x1080)
    std::string audioCapture;  // --audio-capture FILE.wav: the null device's mix, written there
    std::string quality;      // --quality low|medium|high|auto: the 3D view's quality, stored (empty: as stored)
    int firstLevel = 0, lastLevel = 0;  // --levels A-B: from the menu, every level in turn; 0: the current level
    std::string record;       // --record FILE: the run's inputs and checkpoints, written as it goes
    std::string replay;       // --replay FILE: play a recording back and compare
    bool replayAnyBuild = false;  // --replay-any-build: a recording from another build too
    std::optional<double> until;  // --until S: the replay stops there (paused, in the window)
    std::optional<double> screenshotAt;  // --screenshot-at S OUT.png: a picture of that moment of the replay
    std::string screenshotAtFile;
    std::vector<std::string> args;  // the command line as given (kept in a recording)
    std::optional<uint64_t> seed;  // --seed N: the run's random seed (default: fresh, the bot's 1)
};

// The usage text printed by --help and after a bad command line.
const char* usage();
// Parses the command line; on a bad one, returns nullopt and fills error.
std::optional<AppOptions> parseOptions(const std::vector<std::string>& args, std::string& error);
// Runs the game; returns the process exit status.
int runApp(const AppOptions& options);

}  // namespace mecha
