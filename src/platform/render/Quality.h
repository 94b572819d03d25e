#pragma once
// The 3D view's quality: the scale of the window it is drawn at (the interface
// is always drawn at the window's own resolution). A player's choice is stored;
// without one the game starts at the quality it measured on this device before
// (or at high) and steps down while the frames it shows do not keep 60 a
// second, over the first seconds of each scene with a 3D view.
#include <optional>
#include <string_view>
#include <vector>

namespace mecha {

enum class Quality { Low, Medium, High };

// The stored settings: the player's choice (0 low, 1 medium, 2 high; none:
// automatic) and the quality the automatic choice settled on last.
inline constexpr const char* kQualityKey = "RenderQuality";
inline constexpr const char* kMeasuredQualityKey = "RenderQualityMeasured";

// The fraction of the window's width and height the 3D view is drawn at.
float renderScale(Quality q);
const char* qualityName(Quality q);
std::optional<Quality> qualityFromName(std::string_view name);
std::optional<Quality> qualityFromStored(int value);

// Watches the frames of a scene with a 3D view and tells when the quality must
// step down. After a few frames to settle in (a scene's first frames load and
// warm caches), the median interval of each window of frames is held against
// the 60 Hz budget: over it, one step down and a fresh window; within it, the
// quality stays, and after a few windows within it the scene is settled and no
// longer watched. Never steps up: a device that could not keep a quality once
// is not asked again in the same run. With vsync, intervals come in whole
// refreshes, so a median just above the budget means frames are being missed.
class QualityChooser {
public:
    static constexpr int kSettleFrames = 20, kWindowFrames = 45, kPassingWindows = 3;
    static constexpr double kBudgetMs = 1000.0 / 60.0 * 1.1;

    explicit QualityChooser(Quality start = Quality::High) : quality_(start) {}
    // One shown frame of a scene with a 3D view, `ms` after the one before.
    // True when the quality has just stepped down.
    bool frame(double ms);
    // A new scene: it is watched from its first frames again.
    void sceneChanged();
    Quality quality() const { return quality_; }
    bool settled() const { return passed_ >= kPassingWindows || quality_ == Quality::Low; }

private:
    Quality quality_;
    int skip_ = kSettleFrames;
    int passed_ = 0;
    std::vector<double> window_;
};

}  // namespace mecha
