#pragma once
// Keyframed states for the Animator, as scene and template data write them:
//
//   { "name": "Fold", "length": 0.6, "loop": false, "next": "Car", "fade": 0.15,
//     "tracks": [ { "part": "Body/ArmL",
//                   "keys": [ { "t": 0, "pos": [0, 1, 0], "rot": [0, 0, 0] },
//                             { "t": 0.6, "rot": [90, 0, 0] } ] } ],
//     "transitions": [ { "to": "Fly", "when": "IsFlying", "is": true, "fade": 0.2 } ] }
//
// A track moves one named child part (a path under the animated object; "."
// is the object itself and counts as root motion). Keys give the part's local
// position (metres), rotation (Euler degrees, as scenes write them) and/or
// scale ("scale": [x, y, z] or one number, a factor of the part's own size) at
// a time in seconds from the state's start; a channel no key gives stays at
// the part's rest pose. Parts that no track of the playing state names go back to
// their rest pose. "next" is where a non-looping state goes when it ends.
// Transitions fire from this state when the boolean parameter `when` equals
// `is`.
#include <string>
#include <vector>

#include "platform/scene/Registry.h"

namespace mecha {

struct AnimTrack {
    std::string part;
    std::vector<std::pair<float, Vec3>> positions;  // sorted by time
    std::vector<std::pair<float, Quat>> rotations;  // sorted by time
    std::vector<std::pair<float, Vec3>> scales;     // sorted by time; local scale
};

struct AnimTransition {
    std::string to;
    std::string when;
    bool is = true;
    float fade = 0.2f;  // seconds
};

struct AnimState {
    std::string name;
    float length = 1;  // seconds
    bool loop = true;
    std::string next;   // for non-looping states; empty: hold the last pose
    float fade = 0.2f;  // seconds, into `next`
    std::vector<AnimTrack> tracks;
    std::vector<AnimTransition> transitions;
};

template <> struct FieldCodec<AnimState> {
    static ValueSetter<AnimState> compile(const nlohmann::json& v, CompileContext& c);
    static nlohmann::json write(const AnimState& s);
};

}  // namespace mecha
