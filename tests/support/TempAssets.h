/*
 * Gives a test a fresh asset folder under /tmp, filled through scene(), prefab() and write(), and
 * deletes it with all its contents when the object goes out of scope.
 */
#pragma once
// A throwaway asset folder for tests that need their own scenes and templates.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace mecha::test {

class TempAssets {
public:
    TempAssets() {
        char tmpl[] = "/tmp/mecha-assets-XXXXXX";
        dir_ = mkdtemp(tmpl);
        // An output file stream creates no folders, so both must exist before scene() or prefab()
        // writes; write() likewise needs the parent folder of its path to be there.
        std::filesystem::create_directories(dir_ + "/scenes");
        std::filesystem::create_directories(dir_ + "/prefabs");
    }
    ~TempAssets() { std::filesystem::remove_all(dir_); }
    const std::string& dir() const { return dir_; }
    void scene(const std::string& name, const std::string& json) { write("scenes/" + name + ".json", json); }
    void prefab(const std::string& name, const std::string& json) { write("prefabs/" + name + ".json", json); }
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(dir_ + "/" + rel) << text;
    }

private:
    std::string dir_;
};

}  // namespace mecha::test
