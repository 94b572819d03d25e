#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mecha {

struct AppOptions {
    bool headless = false;
    std::string scene;        // empty: the first scene of the build list
    std::string prefsPath;    // empty: the user's data directory
    std::string assetDir;     // empty: the built-in asset folder
    std::string script;       // --script FILE (headless scenario run)
    bool render = false;      // --render: the script's frames are drawn in a window (its screenshot command)
    std::optional<double> seconds;  // stop after this much real time of frames
    std::string screenshot;   // --screenshot FILE: write a PNG after --frames N
    int frames = 0;
    bool publisherSim = false;
    std::vector<std::pair<std::string, std::string>> simAnswers;  // --sim-answer METHOD=TEXT
    std::string clock;        // --clock 2024-10-01T09:30:00+08:00: the wall clock starts there
    std::string tz;           // --tz +08:00: the device's time zone
    std::string ipHost;       // --ip-host URL: the publisher's IP-location service
};

// Parses the command line; on a bad one, returns nullopt and fills error.
std::optional<AppOptions> parseOptions(const std::vector<std::string>& args, std::string& error);
// Runs the game; returns the process exit status.
int runApp(const AppOptions& options);

}  // namespace mecha
