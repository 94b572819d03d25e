#pragma once
// What the cross-promotion components share: the servers they ask (scene
// settings the command line may override), the download chain that turns a
// list of picture addresses into pictures, and small scene helpers.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crosspromo/Feed.h"
#include "platform/scene/ProcessState.h"
#include "platform/net/Http.h"
#include "platform/ui/Widgets.h"

namespace mecha::crosspromo {

// --promo-server and --json-host: when set, they replace the scenes' hosts.
struct HostOverrides {
    static inline ProcessValue<std::string> promoServer{"HostOverrides.promoServer", ""};
    static inline ProcessValue<std::string> jsonHost{"HostOverrides.jsonHost", ""};
};
std::string promoServer(const std::string& sceneSetting);
std::string jsonHost(const std::string& sceneSetting);
// An address the command line may name as a host: http or https with a host
// and nothing after the path; plain http only on this machine (127.0.0.1,
// localhost, [::1]), so the feed is never sent in the clear over a network.
bool acceptableHost(std::string_view url, std::string& error);

// The largest picture each kind is kept at, in pixels (width and height).
inline constexpr int kIconFit = 256;
inline constexpr int kBannerFit = 640;
inline constexpr int kFullFit = 768;

using Addresses = std::optional<std::vector<std::string>>;
using Pictures = std::optional<std::vector<ui::SpriteRef>>;

// The cross-promotion catalogue: the nine lists, index i of every list the
// same game, absent until a feed is processed. Process-wide (static); the
// owner, a feed component, gives each catalogue its own set.
template <class Owner>
struct FullCatalogue {
    static inline std::string title;
    static inline Addresses icon;
    static inline Addresses GameName;
    static inline Addresses link;
    static inline Pictures IconImages;
    static inline Pictures BackImages;
    static inline Pictures InterStitialImage;
    static inline Addresses BackImageLink;
    static inline Addresses InterStitialLink;

    // Every list present and empty; the title stays.
    static void emptyLists() { setLists(true); }
    // Back to app start: no title, every list absent.
    static void clear() {
        title.clear();
        setLists(false);
    }

private:
    static void setLists(bool present) {
        auto set = [present](auto* list) {
            if (present)
                list->emplace();
            else
                list->reset();
        };
        for (Addresses* a : {&icon, &GameName, &link, &BackImageLink, &InterStitialLink}) set(a);
        for (Pictures* p : {&IconImages, &BackImages, &InterStitialImage}) set(p);
    }
};

// The feed components (CallForData, CallForSliderImages, CrossPromoDataCall):
// what they share beyond Component. Each keeps its own catalogue and flags and
// says only what differs: which log lines, which lists, what shows at the end.
class FeedComponent : public Component {
public:
    nlohmann::json jsonvale;  // the feed as last read

protected:
    // The feed request: logs `log` (unless empty), asks the cross-promotion
    // server (`server`, the scene's setting) for "/games/getjson"; a request
    // that fails logs "ERROR: " and its error and runs `failed`; otherwise the
    // body goes to `process`, and `*fetched` is set when that returns true.
    Sequence fetchFeed(std::string log, std::string server, ProcessValue<bool>* fetched,
                       std::function<bool(const std::string&)> process, std::function<void()> failed);
    // Reads the feed text after logging `log` (unless empty). A text that is
    // not a feed logs "ERROR: feed: ..." and touches nothing (check ok());
    // otherwise the document is kept in `jsonvale` and its "title" in `title`.
    // `ownPackage` is the running game's package name (the own entry).
    FeedDocument readFeed(std::string_view log, const std::string& text, std::string_view ownPackage, std::string& title);
    // A waiting sequence: logs "ConvertTospriteCall", waits until `*flag` is
    // set (tested at once, then once per frame), then starts `chain`.
    Sequence startWhenSet(const bool* flag, std::function<Sequence()> chain);
    // The download chain: logs `log` (unless empty), then for i below the
    // length of `bound` fetches `addresses` at i, makes a sprite of the picture
    // and appends it to `images`, one download at a time; then runs `end`. A
    // request that got no answer stops the chain for good (no `end`); a
    // placeholder is appended like any picture. The lists are the catalogue's
    // (static), read afresh at every step. A member, so it belongs to the
    // component that runs it.
    Sequence downloadChain(std::string log, const Addresses* addresses, const Addresses* bound, Pictures* images,
                           int fit, std::function<void()> end, std::function<void()> afterEach = {});
};

// A pass's log lines: "Skip Data" (own entry) or "ADD Data" for each entry it
// read, when `entries`, then "ERROR: feed: ..." where it stopped. True when it
// read every entry.
bool logPass(const FeedPass& pass, bool entries = true);

// The sprite of a downloaded picture. An address converted before in this run
// gets its earlier sprite back, and every placeholder shares one, so visits
// that download again do not fill the interface atlas.
ui::SpriteRef spriteFor(const std::string& address, const net::ImageResponse& picture);

// Puts a downloaded picture on an image element, untinted and unsliced: the
// element's own colour is for the stand-in it showed before.
void showPicture(ui::Image* image, const ui::SpriteRef& picture);

// Switches on the JsonScrollHandler of that object (it starts disabled).
void enableScrollHandler(ObjectRef object);
// The image element of the first active object tagged "CPButton", or nullptr.
ui::Image* promotionButtonImage();
// The sprite names of a list of pictures, as a log line shows them.
std::string describe(const Pictures& pictures);

}  // namespace mecha::crosspromo
