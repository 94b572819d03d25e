/*
 * Holds the GLSL text of four vertex and fragment pairs that draw shadow depth, lit meshes, the
 * sky and the flat UI. The depth pair has to fill the shadow map first, because the mesh fragment
 * shader compares its own light-space position against that map. Mesh and sky take the sun
 * direction, sun colour, camera position and night level as uniforms of the same names, so both
 * need the same frame's values to agree on screen. Within a pair, every input of the fragment
 * stage must match an output of the vertex stage in name and type, or the program fails to link.
 * The strings are compiled only at run time, so the C++ build does not notice a mistake in them.
 */
#include "platform/render/Shaders.h"

namespace mecha::shaders {

// The instance matrix arrives as four column attributes, and the lengths of the first three
// columns give the object's scale, which is right only while the matrix has no shear. vLocal is
// the corner in the object's own axes but already scaled, so patterns keep their real size when an
// object is stretched: a unit box scaled to 12 wide runs from -6 to 6 and gets 12 / 2.4 = 5 window
// columns. The world position is computed once and feeds both the camera and the light projection.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aParams;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vLocal;
out vec3 vScale;
out vec4 vColor;
out vec4 vParams;
out vec4 vLight;
void main() {
    mat4 M = mat4(aM0, aM1, aM2, aM3);
    vec3 s = vec3(length(aM0.xyz), length(aM1.xyz), length(aM2.xyz));
    vec4 w = M * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vLocal = aPos * s;
    vScale = s;
    vColor = aColor;
    vParams = aParams;
    vLight = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

// A pattern number without a branch, such as 0, leaves the instance colour plain. Window height is
// measured from the wall's foot: on a wall 30 high, glass is allowed from 3.0 to 29.2, which cuts
// off the row in the first 3.3 cell. A window is lit when its hash exceeds 0.8 by day or 0.45 at
// full night, so those lit by day stay lit. Points outside the shadow map count as lit, and the
// 0.0012 depth offset stops faces shadowing themselves. Fog start and end must differ even with
// fog off, since the division comes before the on factor.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vLocal;
in vec3 vScale;
in vec4 vColor;
in vec4 vParams;
in vec4 vLight;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;          // start, end, on
uniform vec3 uShapeHalf;    // the shape's half extents at unit scale
uniform float uShadowOn;
uniform float uShadowTexel;
uniform float uNight;       // 0 by day .. 1 at night: how many windows are lit
uniform sampler2DShadow uShadow;
layout(location = 0) out vec4 fragColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

// Patterns are box-filtered over the pixel's footprint (w = fwidth of the
// coordinate): a window row, a dash or a seam narrower than a pixel blends into
// its average instead of flickering as the camera moves.
// Integral from 0 to x of a pulse train of period 1 that is 1 on [a, b].
float pulseIntegral(float x, float a, float b) { return floor(x) * (b - a) + clamp(fract(x), a, b) - a; }
float pulseFiltered(float x, float a, float b, float w) {
    w = max(w, 1e-4);
    return (pulseIntegral(x + 0.5 * w, a, b) - pulseIntegral(x - 0.5 * w, a, b)) / w;
}
// Coverage of the single interval [lo, hi] by a pixel of width w centred on x.
float boxFiltered(float x, float lo, float hi, float w) {
    w = max(w, 1e-4);
    return clamp((min(x + 0.5 * w, hi) - max(x - 0.5 * w, lo)) / w, 0.0, 1.0);
}
// How far per-cell variation must give way to its mean: 0 while a cell spans
// several pixels, 1 once it is about a pixel wide.
float cellFade(float cellsPerPixel) { return smoothstep(0.25, 0.9, cellsPerPixel); }

float shadowAt() {
    if (uShadowOn < 0.5) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.z > 1.0 || p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0) return 1.0;
    float z = p.z - 0.0012;
#if SOFT_SHADOWS
    // Four filtered taps: a soft edge at the window's own resolution.
    float s = 0.0;
    s += texture(uShadow, vec3(p.xy + vec2(-0.6, -0.6) * uShadowTexel, z));
    s += texture(uShadow, vec3(p.xy + vec2(0.6, -0.6) * uShadowTexel, z));
    s += texture(uShadow, vec3(p.xy + vec2(-0.6, 0.6) * uShadowTexel, z));
    s += texture(uShadow, vec3(p.xy + vec2(0.6, 0.6) * uShadowTexel, z));
    return s * 0.25;
#else
    // One filtered tap (2 x 2 texels) for a view drawn below the window's
    // size: its pixels are larger than the map's texels, and the stretch to
    // the window softens the edge again.
    return texture(uShadow, vec3(p.xy, z));
#endif
}

void main() {
    // The face's normal from how its position changes across the pixel: every
    // face is flat, so this is exact, and the mesh's corners need no normal of
    // their own. In the object's axes too (scaled, then back to the unit
    // shape's, where the patterns tell walls from roofs). Only faces towards
    // the camera are drawn, which settles the sign.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    float facing = dot(n, uCameraPos - vWorld) < 0.0 ? -1.0 : 1.0;
    n *= facing;
    vec3 localN = normalize(cross(dFdx(vLocal), dFdy(vLocal)) * vScale) * facing;
    vec3 base = vColor.rgb;
    float shine = vParams.x;
    float glow = 0.0;
    // Each program draws one pattern (PATTERN, set when it is compiled): the
    // software renderer runs both sides of every branch, so a pattern's cost
    // would otherwise fall on every pixel of every other.
    const int pattern = PATTERN;
    vec3 half_ = uShapeHalf * vScale;
    // Footprints taken before any branch: derivatives are only defined in
    // uniform control flow.
    vec3 dLocal = fwidth(vLocal);
    vec2 dWorld = fwidth(vWorld.xz);
    if (pattern == 1) {
        // Building: rows of windows on the walls, some lit; a darker roof.
        if (abs(localN.y) < 0.5) {
            bool sideX = abs(localN.x) > 0.5;
            float u = sideX ? vLocal.z : vLocal.x;
            float du = sideX ? dLocal.z : dLocal.x;
            float v = vLocal.y + half_.y;
            float dv = dLocal.y;
            vec2 cell = vec2(u / 2.4, v / 3.3);
            vec2 dCell = vec2(du / 2.4, dv / 3.3);
            float win = pulseFiltered(cell.x, 0.2, 0.8, dCell.x) * pulseFiltered(cell.y, 0.28, 0.78, dCell.y) *
                        boxFiltered(v, 3.0, 2.0 * half_.y - 0.8, dv);
            // The key must be exact per window: the interpolated seed and normal are
            // rounded (their last bits vary across a face, and the hash magnifies them
            // into sparkles), and the seed is kept small so sin() stays precise.
            float seed = floor(vParams.w + 0.5);
            vec2 key = floor(cell) + vec2(mod(seed, 61.0) * 7.31,
                                          floor(seed / 61.0) * 1.7 + round(localN.x) * 3.0 + round(localN.z) * 5.0);
            float r = hash(key);
            // One window in five is lit by day, more than half at night, and brighter.
            float litShare = mix(0.2, 0.55, uNight);
            float glow1 = mix(0.55, 1.1, uNight);
            vec3 dark = mix(vec3(0.12, 0.18, 0.26), vec3(0.42, 0.55, 0.68), r) * (1.0 - 0.6 * uNight);
            vec3 glass = r > 1.0 - litShare ? vec3(1.0, 0.85, 0.55) : dark;
            float lit = r > 1.0 - litShare ? glow1 : 0.0;
            // The mean window: the lit share of warm light, the rest spread over the dark-to-light glass.
            vec3 meanGlass = litShare * vec3(1.0, 0.85, 0.55) + (1.0 - litShare) * mix(vec3(0.12, 0.18, 0.26), vec3(0.42, 0.55, 0.68), 0.4) * (1.0 - 0.6 * uNight);
            float fade = cellFade(max(dCell.x, dCell.y));
            glass = mix(glass, meanGlass, fade);
            lit = mix(lit, litShare * glow1, fade);
            float street = 1.0 - boxFiltered(v, -1e4, 3.0, dv) * 0.28;
            base = mix(base * street, glass, win);
            glow = lit * win;
            shine = mix(shine, 0.8, win);
        } else {
            base *= 0.62;
        }
    } else if (pattern == 2) {
        // Road along the local x axis: asphalt, a dashed centre line, edge lines.
        float across = vLocal.z, along = vLocal.x;
        float dA = dLocal.z, dL = dLocal.x;
        float grain = mix(hash(floor(vWorld.xz * 3.0)), 0.5, cellFade(max(dWorld.x, dWorld.y) * 3.0));
        base = vec3(0.19, 0.19, 0.21) * (0.92 + 0.16 * grain);
        float dash = boxFiltered(across, -0.12, 0.12, dA) * pulseFiltered(along / 4.0, 0.0, 0.55, dL / 4.0);
        base = mix(base, vec3(0.95, 0.82, 0.3), dash);
        float edge = half_.z - 0.45;
        float edges = boxFiltered(across, edge - 0.1, edge + 0.1, dA) + boxFiltered(across, -edge - 0.1, -edge + 0.1, dA);
        base = mix(base, vec3(0.9), clamp(edges, 0.0, 1.0));
    } else if (pattern == 3) {
        float grain = mix(hash(floor(vWorld.xz * 1.3)), 0.5, cellFade(max(dWorld.x, dWorld.y) * 1.3));
        base *= 0.82 + 0.3 * grain;
    } else if (pattern == 4) {
        // Armour plates: thin dark seams on a grid in the object's own units,
        // on the two axes that lie in the face.
        vec3 g = vLocal * 1.25 + 0.5;
        vec3 dg = dLocal * 1.25;
        vec3 on = vec3(abs(localN.x) > 0.5 ? 0.0 : 1.0, abs(localN.y) > 0.5 ? 0.0 : 1.0, abs(localN.z) > 0.5 ? 0.0 : 1.0);
        vec3 c = vec3(pulseFiltered(g.x, 0.475, 0.525, dg.x), pulseFiltered(g.y, 0.475, 0.525, dg.y),
                      pulseFiltered(g.z, 0.475, 0.525, dg.z)) * on;
        float seam = 1.0 - (1.0 - c.x) * (1.0 - c.y) * (1.0 - c.z);
        base *= 1.0 - 0.4 * seam;
    }

    float ndl = max(dot(n, uToLight), 0.0);
    float sh = ndl > 0.0 ? shadowAt() : 1.0;
    vec3 hemi = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
    vec3 V = normalize(uCameraPos - vWorld);
    vec3 H = normalize(V + uToLight);
    float specular = pow(max(dot(n, H), 0.0), mix(8.0, 90.0, shine)) * shine * ndl * sh;
    // A little rim light keeps silhouettes readable against the sky.
    float rim = pow(1.0 - max(dot(n, V), 0.0), 3.0) * 0.15;
    vec3 col = base * (hemi + uLightColor * ndl * sh) + uLightColor * specular + hemi * rim;
    col = mix(col, base, vParams.y) + base * glow;
    float d = length(vWorld - uCameraPos);
    float fog = clamp((d - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) * uFog.z;
    fragColor = vec4(mix(col, uFogColor, fog), vColor.a);  // alpha: opacity, blended only for see-through bodies
}
)";

// Position and matrix columns sit at the same attribute locations as in kMeshVertex, so the same
// vertex and instance layout can feed both. The transform must also stay the same, model matrix
// first and then uLightViewProj: the mesh shader repeats it for vLight, and if the two differed,
// shadows would shift away from the objects that cast them.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0)); }
)";

// The useful result of this pass is the depth that the rasteriser writes from gl_Position; the
// white colour carries no information. There is no discard, so a caster blocks light over its
// whole outline whatever its opacity.
const char* const kDepthFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Needs no vertex buffer, just a draw of three vertices numbered from 0. They land at (-1, -1),
// (3, -1) and (-1, 3), and the long edge passes exactly through the screen corner (1, 1), so
// nothing is left uncovered. Depth 0.9999 lies just inside the far plane: nearer geometry hides
// the sky, yet it still passes a less-than test against a depth buffer cleared to 1.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle covering the screen.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// Each pixel is carried back to the far plane and the camera position subtracted to get its view
// direction, so uInvViewProj and uCameraPos must come from the same camera. Both gradients equal
// uHorizon at up = 0, which leaves no seam; at up = 0.25 the sky is about 0.47 of the way to uTop,
// and at -0.25 the ground colour is complete. Testing up first also keeps pow() from a negative
// base, where it is undefined. The 0.12 and 0.3 added to up keep the divisions finite at the
// horizon. The octave weights sum to 1, so the cloud thresholds work on a 0 to 1 range.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform float uNight;
layout(location = 0) out vec4 fragColor;
float hash2(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash2(i), hash2(i + vec2(1, 0)), f.x), mix(hash2(i + vec2(0, 1)), hash2(i + vec2(1, 1)), f.x), f.y);
}
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float up = dir.y;
    vec3 col = up > 0.0 ? mix(uHorizon, uTop, pow(up, 0.55)) : mix(uHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
    float sun = max(dot(dir, uToLight), 0.0);
    col += uLightColor * (pow(sun, 900.0) * 1.5 + pow(sun, 12.0) * 0.12);
    if (up > 0.0) {
        // Clouds on a flat layer overhead: three octaves of value noise, thinned
        // towards the horizon where the layer is seen edge on.
        vec2 p = dir.xz / (up + 0.12) * 1.6;
        float n = noise(p) * 0.55 + noise(p * 2.3 + 7.1) * 0.3 + noise(p * 5.1 + 3.7) * 0.15;
        float cover = smoothstep(0.5, 0.78, n) * smoothstep(0.0, 0.25, up);
        vec3 lit = mix(uHorizon, vec3(1.0), 0.55) * (0.55 + 0.45 * min(length(uLightColor), 1.2));
        vec3 cloud = mix(lit, uHorizon * 0.8, smoothstep(0.65, 0.95, n) * 0.5);
        col = mix(col, cloud, cover * 0.85);
        // Stars at night, between the clouds.
        vec2 cell = floor(dir.xz / (up + 0.3) * 90.0);
        float star = step(0.996, hash2(cell)) * uNight * (1.0 - cover) * smoothstep(0.1, 0.4, up);
        col += vec3(star * 0.9);
    }
    fragColor = vec4(col, 1.0);
}
)";

// Positions are in the units of uScreen with the origin at the bottom left and y upwards: on an
// 800 by 600 screen, (400, 150) becomes (0, -0.5). uScreen must not be zero in either axis. Every
// vertex gets the same depth, so overlapping elements are layered by the order they are drawn in.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform vec2 uAtlasInv;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv * uAtlasInv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Texel and vertex colour are multiplied in all four channels, so a white opaque texel yields the
// plain vertex colour and two alphas of 0.5 give 0.25. The colour is not multiplied by the alpha
// here, which matters when choosing the blend function.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uAtlas, vUv) * vColor; }
)";

}  // namespace mecha::shaders
