/*
 * Turns feed text into a checked, trimmed document and then pulls chosen texts out of its games.
 * readFeedDocument checks the kinds of values and drops entries past the cap; readFeedPass walks
 * what is left, fills one list per key and reports keys that are missing. Both recognise the
 * game's own entry by the same comparison and read values through textOf, so the two must change
 * together. Failures are returned in the error field.
 */
#include "crosspromo/Feed.h"

#include <charconv>
#include <span>

namespace mecha::crosspromo {
namespace {

using nlohmann::json;

// What the passes read of each kind of entry; nothing else in an entry is looked at.
const char* const kOwnKeys[] = {"BannerAd", "Interstitial", "Slider"};
// A key that a pass asks for belongs in these lists. Left out, a value of the wrong kind would get
// through the document check and only show up in the pass as a missing key.
const char* const kListedKeys[] = {"icon", "linkofgame", "image", "fullimage", "GameName"};
const char* const kAlternateKeys[] = {"icon", "linkofgame"};

// Accepts exactly the kinds for which textOf returns a text; the two must stay in step.
bool textual(const json& v) { return v.is_string() || v.is_number(); }

std::string kindOf(const json& v) {
    switch (v.type()) {
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::null: return "null";
    default: return "a " + std::string(v.type_name());
    }
}

}  // namespace

std::optional<std::string> textOf(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return it->dump();
    if (it->is_number_float()) {
        // Whole numbers written as 1.0 read as "1", as the feed's authors mean them.
        // The range check comes first: converting a double outside int64 is undefined.
        double d = it->get<double>();
        // 2.0 gives "2"; 2.5 does not equal int64_t(2.5), which is 2, so it falls through to
        // dump() and stays "2.5". Below 1e15 a double still holds every whole number exactly.
        if (d > -1e15 && d < 1e15 && d == double(int64_t(d))) return std::to_string(int64_t(d));
        return it->dump();
    }
    return std::nullopt;
}

// The whole text must be used up: "12x" and the empty text fail, and so does "2147483648", which
// is one too large. Look at the result before using out, since "12x" has already stored 12 there.
bool parseInt32(std::string_view text, int32_t& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    if (b != e && *b == '+') {
        ++b;  // from_chars takes '-' but not '+'
        // Without this check "+-5" would read as -5, because from_chars accepts the minus left
        // after the plus is skipped.
        if (b == e || *b < '0' || *b > '9') return false;
    }
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

FeedDocument readFeedDocument(std::string_view text, std::optional<std::string_view> ownPackage) {
    FeedDocument d;
    JsonResult parsed = parseJson(text, kFeedLimits);
    if (!parsed.ok()) {
        d.error = parsed.error;
        return d;
    }
    const json& v = parsed.value;
    if (!v.is_object()) {
        d.error = "the feed is " + kindOf(v) + ", not an object";
        return d;
    }
    auto title = v.find("title");
    if (title == v.end()) {
        d.error = "no \"title\"";
        return d;
    }
    if (!textual(*title)) {
        d.error = "\"title\" is " + kindOf(*title) + ", not a text";
        return d;
    }
    auto games = v.find("games");
    if (games == v.end()) {
        d.error = "no \"games\"";
        return d;
    }
    if (!games->is_array()) {
        d.error = "\"games\" is " + kindOf(*games) + ", not an array";
        return d;
    }
    // Checks every entry before any is dropped, so a value of the wrong kind in an entry far past
    // the cap still fails the whole feed.
    for (size_t i = 0; i < games->size(); ++i) {
        const json& g = (*games)[i];
        const std::string where = "games[" + std::to_string(i) + "]";
        if (!g.is_object()) {
            d.error = where + " is " + kindOf(g) + ", not an object";
            return d;
        }
        auto wrongKind = [&](std::span<const char* const> keys) {
            for (const char* key : keys)
                if (auto it = g.find(key); it != g.end() && !textual(*it)) {
                    d.error = where + " \"" + key + "\" is " + kindOf(*it) + ", not a text";
                    return true;
                }
            return false;
        };
        if (!ownPackage) {
            if (wrongKind(kAlternateKeys)) return d;
            continue;
        }
        static const char* const kPackage[] = {"packagename"};
        if (wrongKind(kPackage)) return d;
        // Without a package name the passes stop at this entry and read no more of it.
        auto name = textOf(g, "packagename");
        if (!name) continue;
        if (wrongKind(*name == *ownPackage ? std::span<const char* const>(kOwnKeys) : kListedKeys)) return d;
    }
    // textual() accepted this value above, so textOf has a text to give. It is read before
    // parsed.value is moved away.
    d.title = *textOf(v, "title");
    // Dropped here, on the thread that reads the feed, so that the frame that
    // takes it walks a few dozen entries however many thousand it lists.
    json& list = parsed.value["games"];
    json kept = json::array();
    size_t listed = 0;
    for (json& g : list) {
        bool own = false;
        bool counts = true;  // a game a pass lists (or stops at, lacking a package name)
        if (ownPackage) {
            auto name = textOf(g, "packagename");
            own = name && *name == *ownPackage;
            counts = !own;
        }
        // With 60 other games and our own entry among the last ten, the first 50 games and our
        // entry are kept, 51 in all, and skipped is 10. An entry without a package name counts as
        // another game.
        if (listed >= kMaxListedGames && !own) {
            ++d.skipped;
            continue;
        }
        if (counts) ++listed;
        kept.push_back(std::move(g));
    }
    // list refers into parsed.value, so the kept entries must be put back before the document
    // moves into d.
    list = std::move(kept);
    d.value = std::move(parsed.value);
    return d;
}

// Give the same ownPackage the document was read with, since the kind checks and the trimming were
// made for it. On an error the result still holds the entries read before the stop.
FeedPass readFeedPass(const FeedDocument& doc, std::optional<std::string_view> ownPackage,
                      std::initializer_list<const char*> keys, bool readSwitches) {
    FeedPass pass;
    pass.values.resize(keys.size());
    // A default-made FeedDocument has no error, so ok() is true although its value is null. This
    // lookup turns it into "not a checked feed".
    auto found = doc.ok() && doc.value.is_object() ? doc.value.find("games") : doc.value.end();
    if (!doc.ok() || found == doc.value.end() || !found->is_array()) {
        pass.error = doc.ok() ? "not a checked feed" : doc.error;
        return pass;
    }
    const json& games = *found;
    pass.skipped = doc.skipped;
    for (size_t i = 0; i < games.size(); ++i) {
        const json& g = games[i];
        // Made only for an error: a feed may hold thousands of entries.
        auto where = [i] { return "games[" + std::to_string(i) + "]"; };
        if (!g.is_object()) {
            pass.error = where() + " is not an object";
            return pass;
        }
        // The lists grow together, so the first one's length is the number of games listed. With
        // no keys asked for, nothing is to be listed and every other game is just counted, which
        // suits a pass that wants only the switches.
        const bool full = pass.values.empty() || pass.values[0].size() >= kMaxListedGames;
        bool own = false;
        if (ownPackage) {
            auto name = textOf(g, "packagename");
            if (!name && full) {
                ++pass.skipped;
                continue;
            }
            if (!name) {
                pass.error = where() + " has no \"packagename\"";
                return pass;
            }
            own = *name == *ownPackage;
        }
        if (!own && full) {
            ++pass.skipped;
            continue;
        }
        if (own) {
            if (readSwitches) {
                Switches s;
                int32_t* fields[] = {&s.banner, &s.interstitial, &s.slider};
                const char* names[] = {"BannerAd", "Interstitial", "Slider"};
                for (int k = 0; k < 3; ++k) {
                    auto t = textOf(g, names[k]);
                    if (!t || !parseInt32(*t, *fields[k])) {
                        pass.error = where() + " (our own entry) \"" + names[k] + "\" " + (t ? "is not an integer" : "is missing");
                        return pass;
                    }
                }
                // Set only after all three have converted, so a bad entry never leaves half-filled
                // switches. A later own entry replaces the values of an earlier one.
                pass.switches = s;
            }
            pass.own.push_back(true);
            continue;
        }
        // Every key first, so a failing entry appends to no list.
        std::vector<std::string> texts;
        for (const char* key : keys) {
            auto t = textOf(g, key);
            if (!t) {
                pass.error = where() + " has no \"" + key + "\"";
                return pass;
            }
            texts.push_back(std::move(*t));
        }
        for (size_t k = 0; k < texts.size(); ++k) pass.values[k].push_back(std::move(texts[k]));
        // own has one element per entry read, values only one per listed game. The entries game,
        // own, game give own = {false, true, false} and two texts for each key.
        pass.own.push_back(false);
    }
    return pass;
}

}  // namespace mecha::crosspromo
