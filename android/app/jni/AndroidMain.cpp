// The game's entry on Android. SDL's activity (MechaActivity) loads libmain.so
// and runs SDL_main on its own Java thread, so this thread sees the app's Java
// classes and the native host can be made here.
//
// The game's loaders read plain files. The assets travel inside the APK, where
// only SDL's file access (SDL_RWFromFile, backed by the Android asset manager)
// can read them, so the first start of each app version copies them through it
// into the app's internal storage; later starts find them there. The Gradle
// build writes asset-list.txt: its first line names the bundle's version (a
// digest of its files), the other lines the files.
#include <SDL.h>
#include <SDL_main.h>
#include <SDL_system.h>
#include <android/log.h>
#include <jni.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/App.h"
#include "platform/native/JniHost.h"

namespace fs = std::filesystem;

namespace {

// An app's stdout and stderr go nowhere; what the game prints there (a broken
// scene's message, a failed start) is piped into logcat, under the tag of the
// game's own log lines.
void stdioToLogcat() {
    int fds[2];
    if (pipe(fds) != 0) return;
    setvbuf(stdout, nullptr, _IOLBF, 0);
    setvbuf(stderr, nullptr, _IONBF, 0);
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[1]);
    std::thread([in = fds[0]] {
        FILE* f = fdopen(in, "r");
        char line[1024];
        while (f && std::fgets(line, sizeof line, f)) {
            line[std::strcspn(line, "\n")] = 0;
            __android_log_write(ANDROID_LOG_INFO, "MechaCity", line);
        }
    }).detach();
}

// A whole file from the APK's assets; false when it is not there.
bool readAsset(const std::string& name, std::string& out) {
    SDL_RWops* rw = SDL_RWFromFile(name.c_str(), "rb");
    if (!rw) return false;
    out.clear();
    char buf[64 * 1024];
    for (size_t n; (n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0;) out.append(buf, n);
    SDL_RWclose(rw);
    return true;
}

// Copies every listed asset under `dir` unless that version is there already.
// Each file is written beside its place and renamed into it, and the version
// stamp is written last, so a start killed half-way copies again next time.
bool unpackAssets(const fs::path& dir, std::string& error) {
    std::string list;
    if (!readAsset("asset-list.txt", list)) {
        error = "the APK has no asset-list.txt";
        return false;
    }
    std::istringstream lines(list);
    std::string version;
    std::getline(lines, version);
    const fs::path stamp = dir / "version.txt";
    {
        std::ifstream in(stamp);
        std::string have;
        if (in && std::getline(in, have) && have == version) return true;
    }
    std::error_code ec;
    fs::remove(stamp, ec);
    std::string body;
    for (std::string name; std::getline(lines, name);) {
        if (name.empty()) continue;
        // Names come from our own build, but a bad one must not write outside the folder.
        if (name.find("..") != std::string::npos || name[0] == '/') {
            error = "asset-list.txt: refused the name " + name;
            return false;
        }
        if (!readAsset(name, body)) {
            error = "cannot read the asset " + name;
            return false;
        }
        const fs::path to = dir / name, part = dir / (name + ".part");
        fs::create_directories(to.parent_path(), ec);
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(body.data(), std::streamsize(body.size()));
        out.close();
        if (!out || (fs::rename(part, to, ec), ec)) {
            error = "cannot write " + to.string();
            return false;
        }
    }
    std::ofstream(stamp) << version << "\n";
    return true;
}

}  // namespace

int SDL_main(int, char*[]) {
    stdioToLogcat();
    const char* internal = SDL_AndroidGetInternalStoragePath();
    if (!internal) {
        SDL_Log("mecha: no internal storage: %s", SDL_GetError());
        return 1;
    }
    const fs::path home = internal;
    // The desktop's data and cache folders (the preference store, the navmesh
    // cache) land in the app's internal storage.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);

    std::string error;
    const fs::path assets = home / "assets";
    if (!unpackAssets(assets, error)) {
        SDL_Log("mecha: %s", error.c_str());
        return 1;
    }

    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    JavaVM* vm = nullptr;
    if (env && env->GetJavaVM(&vm) == JNI_OK) mecha::setNativeHost(std::make_unique<mecha::JniHost>(vm));

    mecha::AppOptions options;
    options.assetDir = (assets / "game").string();
    options.prefsPath = (home / "prefs.sqlite").string();
    options.caBundle = (assets / "cacert.pem").string();
    return mecha::runApp(options);
}
