#pragma once
// A closed loop of corners, walked in order and round again (the ambient
// traffic's roads, the passers-by's pavements): its length, and the point at
// a distance along it (any distance: it wraps both ways).
#include <cmath>
#include <vector>

#include "platform/scene/Math.h"

namespace mecha::loop {

inline float length(const std::vector<Vec3>& corners) {
    float total = 0;
    for (size_t i = 0; i < corners.size(); ++i) total += (corners[(i + 1) % corners.size()] - corners[i]).length();
    return total;
}

inline Vec3 pointAt(const std::vector<Vec3>& corners, float total, float along) {
    if (corners.empty() || total <= 0) return corners.empty() ? Vec3{} : corners[0];
    along = std::fmod(along, total);
    if (along < 0) along += total;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vec3 a = corners[i], b = corners[(i + 1) % corners.size()];
        const float l = (b - a).length();
        if (along <= l && l > 0) return a + (b - a) * (along / l);
        along -= l;
    }
    return corners[0];
}

}  // namespace mecha::loop
