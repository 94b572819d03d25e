#pragma once
// What the 3D view draws, as components scene files place:
//   MeshRenderer     one procedural shape with a colour and a simple material
//   Camera           the eye (the enabled one with the highest depth draws)
//   FollowCamera     keeps its object's camera behind a target, orbited by drags
//   DirectionalLight the sun: direction is its object's forward (+z)
//   RenderSettings   sky, ambient light and fog of the scene
// Components enrol in the lists below while active and enabled, so the renderer
// never searches the scene. Main thread only.
#include <string>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Shapes.h"
#include "platform/scene/Registry.h"

namespace mecha {

// Surface patterns drawn by the mesh shader, in the object's own scaled units.
enum class Pattern : uint8_t { Plain, Windows, Road, Grass, Panels };
inline constexpr const char* kPatternNames[] = {"plain", "windows", "road", "grass", "panels"};
bool patternFromName(std::string_view name, Pattern& out);

// What the frame's gather reads of every renderer (its object, its shape, its
// material) is declared first, so it lies in the renderer's first cache line.
class alignas(64) MeshRenderer final : public Component {
    Shape shape_ = Shape::Box;
    Pattern pattern_ = Pattern::Plain;

public:
    bool castShadows = true;
    Color color{0.8f, 0.8f, 0.8f, 1};
    float shininess = 0.2f;  // 0 matte .. 1 polished
    float emission = 0;      // 0 lit by the sun .. 1 glows in its own colour
    std::string shape = "box";  // box | cylinder | sphere | capsule | plane | wedge | cone
    std::string pattern = "plain";  // plain | windows | road | grass | panels
    // Not a scene field: set while the game runs, by whoever must show what is
    // behind this mesh (the follow camera, for a body standing in front of the
    // hero). 1 draws it solid; less draws it see-through, its nearest surface
    // blended over what lies behind; its shadow stays whole. The colour's own
    // alpha is not used by meshes.
    float opacity = 1;

    Shape shapeKind() const { return shape_; }
    Pattern patternKind() const { return pattern_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Whether the segment from a to b comes within `pad` metres of this mesh's
    // box (the bounding box of its shape, at its object's place and scale).
    bool nearSegment(Vec3 a, Vec3 b, float pad = 0) const;

    static void describe(Fields<MeshRenderer>& f) {
        f.oneOf("shape", &MeshRenderer::shape, kShapeNames)
            .field("color", &MeshRenderer::color)
            .oneOf("pattern", &MeshRenderer::pattern, kPatternNames)
            .field("shininess", &MeshRenderer::shininess)
            .field("emission", &MeshRenderer::emission)
            .field("castShadows", &MeshRenderer::castShadows);
    }
    // Every MeshRenderer that is active and enabled, in no particular order.
    static const std::vector<MeshRenderer*>& all();

    // What the frame's gather keeps of each renderer in all(), at the same
    // index: its drawn bounds as of the last gather, so that a mesh out of
    // view costs one read of this dense list and no visit to the renderer or
    // its object. `stale` is set whenever the object's drawn place changes or
    // it is marked for removal (SceneObject::watchDrawnPlace) and when the
    // renderer is enabled; the gather then reads the object again.
    struct Gathered {
        MeshRenderer* renderer;
        SceneObject* object;
        Vec3 center{};   // drawn position
        float radius = 0;
        bool stale = true;
        bool gone = false;  // its object is marked for removal
    };
    static std::vector<Gathered>& gathered();
    // Every entry stale: the next gather reads every object (tests compare).
    static void forgetGathered();

    // Its entry in gathered() is read again at the next gather.
    void markGatheredStale();

private:
    size_t slot_ = SIZE_MAX;
};

class Camera final : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 400;
    int depth = 0;

    void onEnable() override;
    void onDisable() override;
    static void describe(Fields<Camera>& f) {
        f.field("fieldOfView", &Camera::fieldOfView).field("nearClip", &Camera::nearClip).field("farClip", &Camera::farClip).field("depth", &Camera::depth);
    }
    // The camera that draws, or nullptr.
    static Camera* main();
};

// Behind-and-above chase camera. Drags on the 3D view (the "Look" axes) orbit it
// around the target; it eases towards where it should be. It never lets level
// geometry come between itself and the target: a sphere of collisionRadius
// swept from the target's look point towards the wanted spot stops at the
// first static collider (buildings, kerbs, trunks; moving bodies are ignored),
// and the camera comes in to that distance in the same frame, then eases back
// out at easeOut once the way is clear again. With the target backed against
// a wall (the sphere stops within minDistance of the look point) it rises
// over the target instead, to look down from behind and above, and settles
// back at easeOut when it can.
// The sphere is wider than the near clip plane, so no wall is ever cut open;
// only a look point already nearer a wall than that (a slim robot hugging
// it) sweeps a sphere half as wide, which the wall behind the camera allows.
// Moving bodies (enemies, cars, crates) never pull it in: pulling in for every
// soldier that walks behind the hero would make the view jump about in a
// fight. Instead a body that comes near the lines from the camera to the look
// point and to the target's middle (within blockRadius of them) fades to
// seeThrough opacity while it stays there and back to solid after, over a few
// frames each way, so the hero stays in sight and nothing pops. Thin props
// marked SeeThrough (lamp posts, trees, signs) fade the same way and their
// colliders (blocksCamera off) never pull it in.
// It never looks down steeper than maxPitch: backed against a wall it rises
// only that far, and if that still leaves it in the target's head it swings
// round beside the target instead. Both are the obstacle's doing, not the
// player's: once the way is clear it eases back to the angle the player's
// drags chose, and a drag moves it whatever it is doing.
class FollowCamera final : public Component {
public:
    ObjectRef target;
    std::string targetTag;    // set: follows the active object with this tag when target is missing or hidden
    float distance = 9;
    float height = 4;
    float lookHeight = 1.5f;  // looks at the target's position plus this much up
    float smoothing = 8;      // 1/s; 0 snaps
    float orbitSpeed = 0.25f;  // degrees per pixel of drag
    float yaw = 0;            // degrees around the target, 0 behind it
    bool followHeading = true;  // swing round behind the target as it turns; false: only drags turn it
    float collisionRadius = 0.4f;  // metres; 0: no collision (menu backdrops)
    float easeOut = 3;             // 1/s: how fast it moves back out after being pulled in
    float minDistance = 2.5f;      // metres: closer than this to the look point, it rises instead
    float seeThrough = 0.35f;      // opacity of a moving body in the way; 1: never fade
    float blockRadius = 0.5f;      // metres around the line to the look point that count as in the way
    float maxPitch = 60;           // degrees below level at most, whatever pulls it up (the shake adds a little)

    void lateUpdate() override;
    void onEnable() override { shown_ = true; }
    void onDisable() override;  // what it faded is solid again
    // The camera's distance from the look point now (pulled in or not).
    float currentDistance() const { return current_; }
    // A short shake of every follow camera (a blow landing): up to `metres`
    // off, dying away over `seconds` of real time. A stronger shake replaces a
    // weaker one; a weaker one does not cut a stronger one short.
    static void shake(float metres, float seconds = 0.25f);
    static float shakeNow();  // metres of shake left (0 when still)
    // A moment that must be seen (a cage opening): every follow camera turns
    // to `focus` from a spot a few metres off it, on the side it looks from,
    // for `seconds` of real time, easing over and back. Nothing else of the
    // camera changes meanwhile; drags count for after it.
    static void showFor(Vec3 focus, float seconds);
    static float showingNow();  // seconds of it left (0: following)
    static void describe(Fields<FollowCamera>& f) {
        f.field("target", &FollowCamera::target)
            .field("targetTag", &FollowCamera::targetTag)
            .field("distance", &FollowCamera::distance)
            .field("height", &FollowCamera::height)
            .field("lookHeight", &FollowCamera::lookHeight)
            .field("smoothing", &FollowCamera::smoothing)
            .field("orbitSpeed", &FollowCamera::orbitSpeed)
            .field("yaw", &FollowCamera::yaw)
            .field("followHeading", &FollowCamera::followHeading)
            .field("collisionRadius", &FollowCamera::collisionRadius)
            .field("easeOut", &FollowCamera::easeOut)
            .field("minDistance", &FollowCamera::minDistance)
            .field("seeThrough", &FollowCamera::seeThrough)
            .field("blockRadius", &FollowCamera::blockRadius)
            .field("maxPitch", &FollowCamera::maxPitch);
    }

private:
    bool placed_ = false;
    float heading_ = 0;  // radians
    Vec3 ideal_{};       // where it would be with nothing in the way (smoothed)
    float current_ = 0;  // metres from the look point
    float rise_ = 0;     // radians added to the chosen pitch by a wall behind
    float swing_ = 0;    // radians turned from the chosen heading by a wall behind
    Vec3 lastEye_{};
    bool shown_ = false;  // enabled since the last frame: what is in the way fades at once

    // Bodies drawn see-through now, or fading back.
    struct Faded {
        ObjectRef body;
        float opacity = 1;
        bool inTheWay = false;
        bool prop = false;  // a SeeThrough prop rather than a moving body
    };
    std::vector<Faded> faded_;
    std::vector<RaycastHit> hits_;  // kept to spare an allocation a frame
    void fadeWhatBlocks(Vec3 focus, Vec3 eye, const SceneObject& target, float dt);
};

// A thin prop (lamp post, tree, sign) or a passing effect (a smash's
// debris): the follow camera shows the target
// through it rather than pulling in for it. While it comes near the line from
// the camera to the target its meshes are drawn see-through, as a moving body
// in the way is; its own colliders are marked blocksCamera false.
class SeeThrough final : public Component {
public:
    void onEnable() override;
    void onDisable() override;
    static void describe(Fields<SeeThrough>&) {}
    // Every SeeThrough that is active and enabled.
    static const std::vector<SeeThrough*>& all();
    // Whether any of its drawn meshes comes within `pad` of the segment.
    bool nearSegment(Vec3 a, Vec3 b, float pad) const;

private:
    mutable float reach_ = -1;  // metres its meshes reach from its origin; found at the first test
};

class DirectionalLight final : public Component {
public:
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    bool shadows = true;
    float shadowDistance = 60;  // metres of the world around the view that cast shadows

    void onEnable() override;
    void onDisable() override;
    static void describe(Fields<DirectionalLight>& f) {
        f.field("color", &DirectionalLight::color)
            .field("intensity", &DirectionalLight::intensity)
            .field("shadows", &DirectionalLight::shadows)
            .field("shadowDistance", &DirectionalLight::shadowDistance);
    }
    // The light enabled last: a level's own light over the scene's sun.
    static DirectionalLight* main();
};

class RenderSettings final : public Component {
public:
    Color skyTop{0.32f, 0.55f, 0.88f, 1};
    Color skyHorizon{0.78f, 0.86f, 0.95f, 1};
    Color ambient{0.42f, 0.46f, 0.55f, 1};
    Color groundAmbient{0.30f, 0.27f, 0.25f, 1};  // ambient from below (hemisphere light)
    bool fog = true;
    Color fogColor{0.74f, 0.82f, 0.92f, 1};
    float fogStart = 40;
    float fogEnd = 220;
    float night = 0;  // 0 by day .. 1 at night: the share of the city's windows that are lit follows it

    void onEnable() override;
    void onDisable() override;
    static void describe(Fields<RenderSettings>& f) {
        f.field("skyTop", &RenderSettings::skyTop)
            .field("skyHorizon", &RenderSettings::skyHorizon)
            .field("ambient", &RenderSettings::ambient)
            .field("groundAmbient", &RenderSettings::groundAmbient)
            .field("fog", &RenderSettings::fog)
            .field("fogColor", &RenderSettings::fogColor)
            .field("fogStart", &RenderSettings::fogStart)
            .field("fogEnd", &RenderSettings::fogEnd)
            .field("night", &RenderSettings::night);
    }
    // The settings enabled last (a level's own over the scene's); defaults when it has none.
    static const RenderSettings& current();
};

}  // namespace mecha
