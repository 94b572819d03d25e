#pragma once
// Reading the cross-promotion feed and the alternate feed: the JSON document,
// then passes over its "games" the way the feed components walk them.
//
// Keys are read by exact, case-sensitive name. A value is taken as its text:
// a string gives its characters, a number its decimal text. The document is
// checked whole before any pass (so a caller can leave what it holds alone
// when the check fails): one JSON object within kFeedLimits, "title" and
// "games" present, "games" an array of objects, and every key a pass reads
// holding a string or a number where it is present. Keys no pass reads are
// not looked at, so a stray value elsewhere in the studio's shared feed costs
// nothing. A key missing from an entry is found by the pass that needs it,
// which stops at that entry. Never throws. Any thread.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"

namespace mecha::crosspromo {

// A feed is a few kilobytes and three levels deep; these leave room and no more.
inline constexpr JsonLimits kFeedLimits{size_t(1) << 20, 16};
// The games a pass lists at most: more than the screens show in a visit, and
// few enough that their pictures stay a bounded download. A feed that lists
// more (a 1 MiB feed holds thousands) has the rest skipped.
inline constexpr size_t kMaxListedGames = 50;

struct FeedDocument {
    // The checked document with only the entries a pass can reach: every one
    // up to the kMaxListedGames-th listed game, and own entries past it.
    nlohmann::json value;
    std::string title;
    size_t skipped = 0;  // the other games past the cap: counted and dropped
    std::string error;  // empty when the document passed its checks
    bool ok() const { return error.empty(); }
};

// With the running game's package name (the cross-promotion feed): every
// entry's "packagename"; the own entry's "BannerAd", "Interstitial" and
// "Slider"; every other entry's "icon", "linkofgame", "image", "fullimage" and
// "GameName". Without one (the alternate feed): "icon" and "linkofgame".
FeedDocument readFeedDocument(std::string_view text, std::optional<std::string_view> ownPackage);

// The own entry's switches, converted with the ordinary decimal conversion.
struct Switches {
    int32_t banner = 0, interstitial = 0, slider = 0;
};

struct FeedPass {
    // One per entry read, in feed order: true for the running game's own entry.
    std::vector<bool> own;
    // For each key asked for, the texts of the listed (not own) entries.
    std::vector<std::vector<std::string>> values;
    // The last own entry's switches, when the pass reads them.
    std::optional<Switches> switches;
    // Other games past the first kMaxListedGames: not read, not listed.
    size_t skipped = 0;
    std::string error;  // where the pass stopped; empty when it read every entry
    bool ok() const { return error.empty(); }
};

// One pass over "games" of a checked document. With an own package name, the
// entries whose "packagename" equals it are the game's own (their keys are not
// read; with readSwitches, "BannerAd", "Interstitial" and "Slider" are), and
// every entry needs a "packagename". Without one (the alternate feed), every
// entry is listed. Either way at most kMaxListedGames are listed; entries past
// them are only counted (an own entry there still gives its switches).
FeedPass readFeedPass(const FeedDocument& doc, std::optional<std::string_view> ownPackage,
                      std::initializer_list<const char*> keys, bool readSwitches = false);

// The text of a string or a number; nullopt for a missing key or another kind.
std::optional<std::string> textOf(const nlohmann::json& object, const char* key);
// Optional sign and decimal digits that fit 32 bits, nothing else.
bool parseInt32(std::string_view text, int32_t& out);

}  // namespace mecha::crosspromo
