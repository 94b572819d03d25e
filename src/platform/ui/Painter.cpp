/*
 * Computes signed distances for simple shapes and paints any such distance as a one-colour picture
 * with a soft edge. The larger shapes build on the smaller: roundBox() grows a shrunken box,
 * polygon() measures its edges with segment(), and star() and triangle() just supply vertices to
 * polygon().
 */
#include "platform/ui/Painter.h"

#include <cmath>

namespace mecha::ui::painter {

Bitmap drawSdf(int size, const Sdf& sdf, uint8_t r, uint8_t g, uint8_t b) {
    const Rgba c{float(r) / 255, float(g) / 255, float(b) / 255, 0};
    // Dividing by px turns the distance into pixels: at size 64 px is 1/32, so a point 1/64
    // outside is half a pixel away and gets alpha 0.
    return paint(size, [&](float x, float y, float px) { return Rgba{c.r, c.g, c.b, cover(sdf(x, y) / px)}; });
}

float circle(float x, float y, float r) { return std::sqrt(x * x + y * y) - r; }
float box(float x, float y, float hx, float hy) {
    float dx = std::fabs(x) - hx, dy = std::fabs(y) - hy;
    float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
    // Outside, the first term is the distance and the second is 0; inside, the first is 0 and the
    // second is minus the distance to the nearest side.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0f);
}
float roundBox(float x, float y, float h, float r) { return box(x, y, h - r, h - r) - r; }
float segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    float qx = px - dx * t, qy = py - dy * t;
    return std::sqrt(qx * qx + qy * qy) - r;
}
float polygon(float x, float y, const float* vx, const float* vy, int n) {
    float best = 1e9f;
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        best = std::min(best, segment(x, y, vx[j], vy[j], vx[i], vy[i], 0));
        // Each edge crossed by a ray going right flips inside. Level edges fail the first test,
        // which also keeps the divisor from being 0.
        if (((vy[i] > y) != (vy[j] > y)) && (x < (vx[j] - vx[i]) * (y - vy[i]) / (vy[j] - vy[i]) + vx[i])) inside = !inside;
    }
    return inside ? -best : best;
}
float star(float x, float y, float r, float inner) {
    float vx[10], vy[10];
    for (int i = 0; i < 10; ++i) {
        float a = 3.14159265f / 2 + float(i) * 3.14159265f / 5;
        float rr = i % 2 ? r * inner : r;
        vx[i] = std::cos(a) * rr;
        vy[i] = std::sin(a) * rr;
    }
    return polygon(x, y, vx, vy, 10);
}

float triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    const float vx[3] = {ax, bx, cx}, vy[3] = {ay, by, cy};
    return polygon(x, y, vx, vy, 3);
}

}  // namespace mecha::ui::painter
