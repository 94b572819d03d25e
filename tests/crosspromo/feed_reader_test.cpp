// Reading the cross-promotion feeds: texts of values, switches, the checks
// made before anything is touched, and where a pass stops.
#include <gtest/gtest.h>

#include "crosspromo/Feed.h"
#include "crosspromo/Promo.h"
#include "platform/log/Log.h"

using namespace mecha::crosspromo;

namespace {

// Checks the feed reader on literal JSON, with no server or scene. Text first goes through
// readFeedDocument, which refuses the whole feed when a value it checks is of the wrong kind, and
// then through readFeedPass, which pulls out the chosen keys and keeps what it collected before a
// gap. The own package name given to both decides which entry is skipped and supplies the
// switches, and nullopt stands for the alternate feed, which has no such entry. Passes do not use
// up the document, so several can run over the same one.
TEST(FeedReader, ValuesAreTakenAsTheirText) {
    // The "huge" integer does not fit 64 bits, so the JSON library stores it as a double and its
    // text comes out rounded, in exponent form.
    auto doc = nlohmann::json::parse(R"({"s": "abc", "i": 12, "n": -3, "whole": 1.0, "f": 1.5, "b": true, "z": null,
                                         "o": {}, "a": [],
                                         "huge": 555555555555555555555555555555555555555555555551})");
    struct Case {
        const char* key;
        // nullopt covers a missing key as well as a boolean, null, object or array: neither gives
        // a text.
        std::optional<std::string> text;
    } cases[] = {{"s", "abc"}, {"i", "12"}, {"n", "-3"}, {"whole", "1"}, {"f", "1.5"}, {"b", std::nullopt},
                 {"z", std::nullopt}, {"o", std::nullopt}, {"a", std::nullopt}, {"missing", std::nullopt},
                 {"huge", "5.555555555555556e+47"}};
    for (auto& c : cases) EXPECT_EQ(textOf(doc, c.key), c.text) << c.key;
}

TEST(FeedReader, SwitchesUseTheOrdinaryDecimalConversion) {
    // The conversion takes the whole text or nothing: one optional sign, then digits, with no
    // spaces. 2147483647 is the largest int32_t, and one more is refused rather than wrapped. The
    // text "1.0" is refused too, although textOf turns the JSON number 1.0 into "1", which passes.
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {{"1", true, 1},          {"+7", true, 7},           {"-5", true, -5}, {"0", true, 0},
                 {"2147483647", true, 2147483647}, {"2147483648", false, 0}, {"", false, 0}, {"1.0", false, 0},
                 {" 1", false, 0},        {"1 ", false, 0},          {"abc", false, 0}, {"+-1", false, 0}, {"++1", false, 0}};
    for (auto& c : cases) {
        int32_t v = 0;
        EXPECT_EQ(parseInt32(c.text, v), c.ok) << '"' << c.text << '"';
        // The value is compared on success alone, so the table's 0 for refused texts is a filler
        // and promises nothing about v.
        if (c.ok) EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(FeedReader, ADocumentThatFailsItsChecksSaysWhy) {
    struct Case {
        const char* text;
        const char* error;  // a fragment
    } cases[] = {
        {"[1, 2]", "not an object"},
        {R"({"games": []})", "no \"title\""},
        {R"({"title": "t"})", "no \"games\""},
        {R"({"title": {}, "games": []})", "\"title\" is an object"},
        {R"({"title": "t", "games": {"packagename": "x"}})", "\"games\" is an object, not an array"},
        {R"({"title": "t", "games": [7]})", "games[0] is a number"},
        {R"({"title": "t", "games": [{"packagename": "a"}, {"packagename": "b", "icon": ["x"]}]})",
         "games[1] \"icon\" is an array"},
        {R"({"title": "t", "games": [{"packagename": "me", "BannerAd": true}]})", "\"BannerAd\" is a boolean"},
        {R"({"title": "t", "games": [{"packagename": false}]})", "\"packagename\" is a boolean"},
        {"{\"title\": \"t\", \"games\": []}\n\x00", "NUL"},
        {"{\"title\": \"t\", \"games\": [", "line 1"},
    };
    for (auto& c : cases) {
        // strlen stops at the embedded NUL, so the comparison adds 1 for that case to bring the
        // NUL byte itself into the view. For the other cases it adds 0.
        FeedDocument d = readFeedDocument(std::string_view(c.text, std::strlen(c.text) + (c.error == std::string("NUL"))), "me");
        EXPECT_FALSE(d.ok()) << c.text;
        EXPECT_NE(d.error.find(c.error), std::string::npos) << c.text << " -> " << d.error;
    }
    // The brackets balance, so this is well-formed JSON, and it must still be refused.
    std::string deep = R"({"title": "t", "games": )" + std::string(100, '[') + std::string(100, ']') + "}";
    EXPECT_FALSE(readFeedDocument(deep, "me").ok());
    EXPECT_FALSE(readFeedDocument(std::string(kFeedLimits.maxBytes + 1, ' '), "me").ok());
}

TEST(FeedReader, OnlyTheKeysReadForAKindOfEntryAreChecked) {
    // The studio's feed is shared by many games: a stray value where this game
    // never looks must not cost it the whole feed, and a bad one where it does
    // still refuses the feed.
    struct Case {
        // The same value can pass or fail depending on whose entry it is in: a null "BannerAd" is
        // ignored on game "a", while a null "Slider" on our own entry refuses the feed. Likewise a
        // null "icon" is harmless on our own entry, which is never listed.
        std::optional<std::string_view> own;  // nullopt: the alternate feed
        const char* entry;
        const char* error;  // a fragment, or nullptr when the feed is read
    } cases[] = {
        {"me", R"({"packagename": "a", "icon": "i", "BannerAd": null})", nullptr},
        {"me", R"({"packagename": "me", "BannerAd": 1, "Interstitial": 1, "Slider": 1, "icon": null})", nullptr},
        {std::nullopt, R"({"packagename": false, "icon": "i", "linkofgame": "l"})", nullptr},
        {"me", R"({"icon": {}, "image": []})", nullptr},  // the passes stop at a missing "packagename"
        {"me", R"({"packagename": "a", "GameName": null})", "games[0] \"GameName\" is null"},
        {"me", R"({"packagename": "me", "Slider": null})", "games[0] \"Slider\" is null"},
        {"me", R"({"packagename": ["me"]})", "games[0] \"packagename\" is an array"},
        {std::nullopt, R"({"linkofgame": false})", "games[0] \"linkofgame\" is a boolean"},
    };
    for (auto& c : cases) {
        FeedDocument d = readFeedDocument(std::string(R"({"title": "t", "games": [)") + c.entry + "]}", c.own);
        if (!c.error) {
            EXPECT_TRUE(d.ok()) << c.entry << " -> " << d.error;
            // Leaving here also keeps the null error pointer away from the find below.
            continue;
        }
        EXPECT_FALSE(d.ok()) << c.entry;
        EXPECT_NE(d.error.find(c.error), std::string::npos) << c.entry << " -> " << d.error;
    }
}

TEST(FeedReader, PassesSkipTheOwnEntryAndStopAtAMissingKey) {
    FeedDocument d = readFeedDocument(R"({"title": "Games", "games": [
        {"packagename": "me", "BannerAd": "1", "Interstitial": 1, "Slider": "0"},
        {"packagename": "a", "icon": "ia", "linkofgame": "la", "image": "ba"},
        {"packagename": "b", "icon": "ib", "linkofgame": "lb"},
        {"packagename": "c", "icon": "ic", "linkofgame": "lc", "image": "bc"}]})",
                                      "me");
    // The document is accepted although games[2] lacks "image": a missing key in an entry ends the
    // pass that needs it, not the whole feed.
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.title, "Games");

    FeedPass icons = readFeedPass(d, "me", {"icon", "linkofgame"}, true);
    EXPECT_TRUE(icons.ok());
    // own has one flag per entry walked, ours included, while values has one list per requested
    // key and leaves our entry out. So values[0][0] is "ia", from games[1].
    EXPECT_EQ(icons.own, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(icons.values[0], (std::vector<std::string>{"ia", "ib", "ic"}));
    ASSERT_TRUE(icons.switches);
    EXPECT_EQ(icons.switches->banner, 1);
    EXPECT_EQ(icons.switches->interstitial, 1);
    EXPECT_EQ(icons.switches->slider, 0);

    FeedPass banners = readFeedPass(d, "me", {"image"});
    // The index in the message counts our own entry, so "b" is games[2]. The pass had walked "me"
    // and "a" by then, hence two own flags and one banner.
    EXPECT_EQ(banners.error, "games[2] has no \"image\"");
    EXPECT_EQ(banners.values[0], (std::vector<std::string>{"ba"})) << "what came before the gap is kept";
    EXPECT_EQ(banners.own.size(), 2u);

    // Under another package name "me" is an ordinary game, so the pass stops at the very first
    // entry, and with no own entry met the switches stay unset.
    FeedPass everyone = readFeedPass(d, "nobody", {"icon", "linkofgame"}, true);
    EXPECT_FALSE(everyone.ok()) << "with no own entry, ours is listed and lacks an icon";
    EXPECT_FALSE(everyone.switches);

    FeedPass alternate = readFeedPass(readFeedDocument(R"({"title": "t", "games": [{"icon": "i", "linkofgame": "l"}]})", std::nullopt),
                                      std::nullopt, {"icon", "linkofgame"});
    EXPECT_TRUE(alternate.ok()) << "the alternate feed needs no package names";
    EXPECT_EQ(alternate.values[1], std::vector<std::string>{"l"});
}

TEST(FeedReader, AnOwnEntryWithABadSwitchStopsThePass) {
    for (const char* own : {R"({"packagename": "me", "BannerAd": "yes", "Interstitial": 1, "Slider": 0})",
                            R"({"packagename": "me", "BannerAd": 1, "Slider": 0})"}) {
        FeedDocument d = readFeedDocument(std::string(R"({"title": "t", "games": [)") + own + "]}", "me");
        // "yes" is a text and so of an accepted kind, and a missing "Interstitial" is no document
        // error either. Both come to light when a pass converts the switches.
        ASSERT_TRUE(d.ok()) << d.error;
        FeedPass p = readFeedPass(d, "me", {"icon", "linkofgame"}, true);
        EXPECT_FALSE(p.ok()) << own;
        // The switches are set together or not at all: in the first case the valid "Interstitial"
        // and "Slider" are not handed out without "BannerAd".
        EXPECT_FALSE(p.switches);
        EXPECT_TRUE(readFeedPass(d, "me", {"image"}).ok()) << "passes that do not read switches do not care";
    }
}

}  // namespace

// A feed may list thousands of games within its cap: a pass lists the first
// kMaxListedGames and only counts the rest, whose own entry still gives the
// switches; the first pass of a feed says so in one line.
namespace {

TEST(FeedReader, APassListsAtMostTheCapAndCountsTheRest) {
    std::string text = R"({"title":"many","games":[)";
    for (int i = 0; i < 120; ++i) {
        if (i) text += ",";
        // Our own entry goes in before p100, at index 100 and well past the cap, so its switches
        // are found only if the reader looks beyond the listed games.
        if (i == 100) text += R"({"packagename":"own","BannerAd":1,"Interstitial":"2","Slider":3},)";
        // Among the listed games a missing "packagename" would stop the pass. Past the cap the
        // entry is just counted, which makes 120 + 2 = 122 entries in all.
        if (i == 110) text += R"({"icon":"no package name past the cap"},)";
        const std::string n = std::to_string(i);
        text += R"({"packagename":"p)" + n + R"(","icon":"i)" + n + R"(","linkofgame":"l)" + n +
                R"(","image":"b","fullimage":"f","GameName":"g"})";
    }
    text += "]}";
    FeedDocument doc = readFeedDocument(text, "own");
    ASSERT_TRUE(doc.ok()) << doc.error;
    FeedPass pass = readFeedPass(doc, "own", {"icon", "linkofgame"}, /*readSwitches=*/true);
    EXPECT_TRUE(pass.ok()) << pass.error;
    ASSERT_EQ(pass.values[0].size(), kMaxListedGames);
    EXPECT_EQ(pass.values[0].back(), "i" + std::to_string(kMaxListedGames - 1));
    // 120 named games less the 50 listed leaves 70, and the nameless entry makes 71. Our own entry
    // is not counted as skipped.
    EXPECT_EQ(pass.skipped, 120 - kMaxListedGames + 1);
    ASSERT_TRUE(pass.switches);
    EXPECT_EQ(pass.switches->interstitial, 2);

    // Emptied first so that lines from earlier tests cannot add to the count below.
    mecha::logcapture::clear();
    mecha::logcapture::setEcho(false);
    logPass(pass, /*entries=*/false, /*tellSkipped=*/true);
    // Logged a second time without tellSkipped, this pass must stay silent about the skipped
    // games, so the count below is 1 and not 2.
    logPass(pass, /*entries=*/false);
    mecha::logcapture::setEcho(true);
    int told = 0;
    for (const auto& l : mecha::logcapture::lines()) told += l.text.find("are skipped") != std::string::npos;
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(mecha::logcapture::contains("feed: 71 more games past the first 50 are skipped"));

    // The document keeps only what a pass reaches (the listed games and the
    // own entry), so the frame that takes a feed of thousands walks 51.
    EXPECT_EQ(doc.value["games"].size(), kMaxListedGames + 1);
    FeedPass none = readFeedPass(doc, "own", {}, true);
    // The trimmed document holds 51 entries, yet 121 are reported, so the count must include the
    // games dropped while reading and not just those left in the array.
    EXPECT_EQ(none.skipped, 120u + 1) << "a pass that lists nothing skips every other game";
    FeedDocument alternate = readFeedDocument(text, std::nullopt);
    ASSERT_TRUE(alternate.ok()) << alternate.error;
    EXPECT_EQ(alternate.value["games"].size(), kMaxListedGames);
    // With no own name our entry counts as an ordinary game, so all 122 entries compete for the 50
    // places and 72 are skipped.
    EXPECT_EQ(readFeedPass(alternate, std::nullopt, {"icon"}).skipped, 122 - kMaxListedGames);
}

}  // namespace
