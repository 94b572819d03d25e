/*
 * Reads animation states from JSON and builds JSON from them. compile checks a state's fields,
 * hands each track to a helper that splits its keys into position, rotation and scale lists sorted
 * by time, and wraps the finished state as a plain value. Optional fields left out keep their
 * struct's defaults. Code after a check reads the value just checked, so it counts on fail not
 * returning.
 */
#include "platform/anim/AnimationData.h"

#include <algorithm>
#include <initializer_list>

namespace mecha {
namespace {

// A misspelled key such as "postion" fails here instead of being silently ignored. The object test
// comes first because it.key() works only on an object's iterator.
void onlyKeys(const nlohmann::json& v, CompileContext& c, const char* what, std::initializer_list<const char*> keys) {
    if (!v.is_object()) c.fail(std::string(what) + " must be an object");
    for (auto it = v.begin(); it != v.end(); ++it)
        if (std::find_if(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }) == keys.end())
            c.fail(std::string("unknown key \"") + it.key() + "\" in " + what);
}

AnimTrack track(const nlohmann::json& v, CompileContext& c) {
    onlyKeys(v, c, "an animation track", {"part", "keys"});
    AnimTrack t;
    if (!v.contains("part")) c.fail("an animation track needs a \"part\"");
    t.part = codec::toString(v["part"], c);
    if (!v.contains("keys") || !v["keys"].is_array() || v["keys"].empty()) c.fail("an animation track needs \"keys\"");
    // One entry can feed up to three lists, all with the same time; a missing pos, rot or scale
    // adds nothing, so the lists may differ in length.
    for (const auto& k : v["keys"]) {
        onlyKeys(k, c, "an animation key", {"t", "pos", "rot", "scale"});
        float time = k.contains("t") ? codec::toFloat(k["t"], c) : 0;
        if (k.contains("pos")) t.positions.push_back({time, codec::toVec3(k["pos"], c)});
        if (k.contains("rot")) {
            Vec3 e = codec::toVec3(k["rot"], c);
            t.rotations.push_back({time, Quat::euler(e.x, e.y, e.z)});
        }
        if (k.contains("scale")) {
            const auto& sv = k["scale"];
            // A bare number scales all axes alike: 2 becomes (2, 2, 2).
            Vec3 sc = sv.is_number() ? Vec3{1, 1, 1} * codec::toFloat(sv, c) : codec::toVec3(sv, c);
            t.scales.push_back({time, sc});
        }
    }
    // Entries may come in any order. Equal times keep file order: 0.5, 0, 0.5 becomes 0, then the
    // two 0.5 keys as written.
    auto byTime = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::stable_sort(t.positions.begin(), t.positions.end(), byTime);
    std::stable_sort(t.rotations.begin(), t.rotations.end(), byTime);
    std::stable_sort(t.scales.begin(), t.scales.end(), byTime);
    return t;
}

}  // namespace

ValueSetter<AnimState> FieldCodec<AnimState>::compile(const nlohmann::json& v, CompileContext& c) {
    onlyKeys(v, c, "an animation state", {"name", "length", "loop", "next", "fade", "tracks", "transitions"});
    AnimState s;
    if (!v.contains("name")) c.fail("an animation state needs a \"name\"");
    s.name = codec::toString(v["name"], c);
    if (v.contains("length")) s.length = codec::toFloat(v["length"], c);
    // Tested outside the if above, so a state that gives no length is judged on its default.
    if (s.length <= 0) c.fail("animation state \"" + s.name + "\" needs a length above 0");
    if (v.contains("loop")) s.loop = codec::toBool(v["loop"], c);
    if (v.contains("next")) s.next = codec::toString(v["next"], c);
    if (v.contains("fade")) s.fade = codec::toFloat(v["fade"], c);
    if (v.contains("tracks")) {
        if (!v["tracks"].is_array()) c.fail("\"tracks\" must be an array");
        for (const auto& t : v["tracks"]) s.tracks.push_back(track(t, c));
    }
    if (v.contains("transitions")) {
        if (!v["transitions"].is_array()) c.fail("\"transitions\" must be an array");
        for (const auto& t : v["transitions"]) {
            onlyKeys(t, c, "an animation transition", {"to", "when", "is", "fade"});
            AnimTransition tr;
            if (!t.contains("to") || !t.contains("when")) c.fail("a transition needs \"to\" and \"when\"");
            tr.to = codec::toString(t["to"], c);
            tr.when = codec::toString(t["when"], c);
            if (t.contains("is")) tr.is = codec::toBool(t["is"], c);
            if (t.contains("fade")) tr.fade = codec::toFloat(t["fade"], c);
            s.transitions.push_back(tr);
        }
    }
    return plainValue(std::move(s));
}

nlohmann::json FieldCodec<AnimState>::write(const AnimState& s) {
    using json = nlohmann::json;
    json tracks = json::array(), transitions = json::array();
    for (const AnimTrack& t : s.tracks) {
        json keys = json::array();
        // Each list is written on its own, so an entry that had both pos and rot comes out as two
        // with the same t.
        for (auto& [at, p] : t.positions) keys.push_back({{"t", at}, {"pos", {p.x, p.y, p.z}}});
        for (auto& [at, q] : t.rotations) {
            // Worked out from the stored quaternion, so the angles may differ from those first
            // given for the same rotation.
            Vec3 e = q.eulerDegrees();
            keys.push_back({{"t", at}, {"rot", {e.x, e.y, e.z}}});
        }
        tracks.push_back({{"part", t.part}, {"keys", keys}});
    }
    for (const AnimTransition& t : s.transitions)
        transitions.push_back({{"to", t.to}, {"when", t.when}, {"is", t.is}, {"fade", t.fade}});
    return {{"name", s.name}, {"length", s.length}, {"loop", s.loop}, {"next", s.next},
            {"fade", s.fade}, {"tracks", tracks}, {"transitions", transitions}};
}

}  // namespace mecha
