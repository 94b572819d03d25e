/*
 * Maps quality steps to scales, names and stored numbers, and steps the quality down when measured
 * frame intervals run too long.
 */
#include "platform/render/Quality.h"

#include <algorithm>

namespace mecha {

float renderScale(Quality q) {
    switch (q) {
        case Quality::Low: return 0.5f;
        case Quality::Medium: return 0.7f;
        case Quality::High: break;
    }
    return 1.0f;
}

const char* qualityName(Quality q) {
    switch (q) {
        case Quality::Low: return "low";
        case Quality::Medium: return "medium";
        case Quality::High: break;
    }
    return "high";
}

std::optional<Quality> qualityFromName(std::string_view name) {
    for (Quality q : {Quality::Low, Quality::Medium, Quality::High})
        if (name == qualityName(q)) return q;
    return std::nullopt;
}

std::optional<Quality> qualityFromStored(int value) {
    // The bounds follow the enum's order; -1 gives nullopt.
    if (value < 0 || value > 2) return std::nullopt;
    return Quality(value);
}

bool QualityChooser::frame(double ms) {
    if (settled()) return false;
    if (skip_ > 0) {
        --skip_;
        return false;
    }
    window_.push_back(ms);
    if (int(window_.size()) < kWindowFrames) return false;
    // Only the middle element must be in place: index 22 of 45, so one 200 ms hitch among 16 ms
    // frames leaves the median at 16.
    std::nth_element(window_.begin(), window_.begin() + kWindowFrames / 2, window_.end());
    const double median = window_[kWindowFrames / 2];
    window_.clear();
    if (median <= kBudgetMs) {
        ++passed_;
        return false;
    }
    // Low counts as settled and returned above, so this never goes below 0.
    quality_ = Quality(int(quality_) - 1);
    passed_ = 0;
    skip_ = kSettleFrames / 2;  // the frames drawn at the old size are still in flight
    return true;
}

void QualityChooser::sceneChanged() {
    if (quality_ == Quality::Low) return;
    passed_ = 0;
    skip_ = kSettleFrames;
    // Intervals of the old scene must not count towards the new one's median.
    window_.clear();
}

}  // namespace mecha
