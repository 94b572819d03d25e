/*
 * Turns the server's feed into a readable document and its picture addresses into sprites.
 * fetchFeed downloads the text, has another thread parse it and parks the result in preread_,
 * where a readFeed call made inside `process` picks it up instead of parsing again. downloadChain
 * then walks a list of addresses, one request at a time, and gets each sprite from spriteFor,
 * which remembers what it converted earlier in the run. The sequences give up control while they
 * wait, so what they point at must outlive them and may change between steps.
 */
#include "crosspromo/Promo.h"

#include <chrono>
#include <future>
#include <unordered_map>

#include "crosspromo/JsonScrollHandler.h"
#include "platform/log/Log.h"
#include "platform/net/Http.h"
#include "platform/scene/Determinism.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Sprites.h"

namespace mecha::crosspromo {

namespace {
// Every trailing slash goes, so "host//" becomes "host"; a text of slashes alone ends up empty,
// where the empty test keeps back() valid.
std::string trimmed(std::string host) {
    while (!host.empty() && host.back() == '/') host.pop_back();  // the paths bring their own slash
    return host;
}
}  // namespace

// An empty override counts as not set, so the command line cannot blank out the scene's host. The
// override is read at each call, and whichever value wins is trimmed.
std::string promoServer(const std::string& sceneSetting) {
    return trimmed(HostOverrides::promoServer.get().empty() ? sceneSetting : HostOverrides::promoServer.get());
}
std::string jsonHost(const std::string& sceneSetting) {
    return trimmed(HostOverrides::jsonHost.get().empty() ? sceneSetting : HostOverrides::jsonHost.get());
}

// The tests run from the whole text inwards: characters, scheme, then host. `error` is written
// only on a refusal, and the scheme must be in lower case.
bool acceptableHost(std::string_view url, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "\"" + std::string(url) + "\": " + why;
        return false;
    };
    // Unsigned, because a plain char may be negative for bytes above 0x7f and would then pass for
    // a control character.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return fail("spaces and control characters have no place in an address");
    bool https = url.rfind("https://", 0) == 0;
    if (!https && url.rfind("http://", 0) != 0) return fail("only http:// and https:// addresses");
    std::string_view rest = url.substr(https ? 8 : 7);
    // This must come before the host is cut out: in "localhost:1@other" the cut at the first colon
    // would yield "localhost", though the real host is "other".
    if (rest.find_first_of("?#@\\") != std::string_view::npos) return fail("no user, query or fragment in a host address");
    std::string_view authority = rest.substr(0, rest.find('/'));
    std::string_view host = authority;
    // An IPv6 literal has colons of its own, so it is taken up to its bracket before a port is
    // looked for: "[::1]:8080" gives "[::1]".
    if (!host.empty() && host[0] == '[') {
        size_t close = host.find(']');
        if (close == std::string_view::npos) return fail("an unclosed [ in the host");
        host = host.substr(0, close + 1);
    } else if (size_t colon = host.find(':'); colon != std::string_view::npos) {
        host = host.substr(0, colon);
    }
    if (host.empty()) return fail("no host");
    if (!https && host != "127.0.0.1" && host != "localhost" && host != "[::1]")
        return fail("plain http only on this machine (127.0.0.1, localhost, [::1]); use https");
    return true;
}

// The texts and callbacks are taken by value because the sequence outlives the call; `fetched` is
// only a pointer and has to stay valid until the end.
Sequence FeedComponent::fetchFeed(std::string log, std::string server, std::string ownPackage, ProcessValue<bool>* fetched,
                                  std::function<bool(const std::string&)> process, std::function<void()> failed) {
    if (!log.empty()) logLine(log);
    net::Response r = co_await net::http().getText(promoServer(server) + "/games/getjson");
    if (!r.ok()) {
        logLine("ERROR: " + r.error);
        failed();
        co_return;
    }
    // The body stays with this frame; the thread reads its own copy. Left
    // early (the component destroyed), the future's end waits for the read,
    // which is bounded by the feed's cap.
    std::future<Reading> reading = std::async(std::launch::async, [text = r.body, own = std::move(ownPackage)] {
        Reading out{readFeedDocument(text, own), {}};
        // The second copy is made on the thread as well, so readFeed only has to move it.
        if (out.doc.ok()) out.copy = out.doc.value;
        return out;
    });
    // Polling leaves the frames running during the parse; once it is settled, get() returns
    // without blocking.
    co_await until([&reading] { return run::settled(reading); });
    preread_ = reading.get();
    const bool ok = process(r.body);
    // Dropped even when `process` did not use it, so a later readFeed cannot mistake it for the
    // reading of another text.
    preread_.reset();
    if (ok) *fetched = true;
}

FeedDocument FeedComponent::readFeed(std::string_view log, const std::string& text, std::string_view ownPackage,
                                     std::string& title) {
    if (!log.empty()) logLine(log);
    nlohmann::json copy;
    FeedDocument doc;
    // With a parked reading, `text` and `ownPackage` are not looked at: it already stands for
    // them. It is used once, and a second call parses its text anew.
    if (preread_) {
        doc = std::move(preread_->doc);
        copy = std::move(preread_->copy);
        preread_.reset();
    } else {
        doc = readFeedDocument(text, ownPackage);
        if (doc.ok()) copy = doc.value;
    }
    if (!doc.ok()) {
        // Nothing of the catalogue is touched by a feed that is not one.
        logLine("ERROR: feed: " + doc.error);
        return doc;
    }
    jsonvale = std::move(copy);
    title = doc.title;
    return doc;
}

Sequence FeedComponent::startWhenSet(const bool* flag, std::function<Sequence()> chain) {
    logLine("ConvertTospriteCall");
    co_await until([flag] { return *flag; });
    startSequence(chain());
}

// Entries read before an error are logged too, ahead of the error itself. Skipped games are no
// failure: they leave the result true.
bool logPass(const FeedPass& pass, bool entries, bool tellSkipped) {
    if (entries)
        for (bool own : pass.own) logLine(own ? "Skip Data" : "ADD Data");
    if (tellSkipped && pass.skipped > 0)
        logLine("feed: " + std::to_string(pass.skipped) + " more games past the first " +
                std::to_string(kMaxListedGames) + " are skipped");
    if (!pass.ok()) logLine("ERROR: feed: " + pass.error);
    return pass.ok();
}

Sequence FeedComponent::downloadChain(std::string log, const Addresses* addresses, const Addresses* bound, Pictures* images, int fit,
                                      std::function<void()> end, std::function<void()> afterEach) {
    if (!log.empty()) logLine(log);
    // An absent `bound` ends the loop like a finished list, so `end` still runs. With 3 games in
    // `bound` but 2 addresses, two pictures are appended and `end` does not run.
    for (size_t i = 0; *bound && i < (*bound)->size(); ++i) {
        // The lists are aligned by construction; a shorter address list ends the chain.
        if (!*addresses || i >= (*addresses)->size() || !*images) co_return;
        net::ImageResponse r = co_await net::http().getImage((**addresses)[i], {fit});
        if (!r.image) co_return;  // no answer: this chain is over for the run
        // The list may have been reset during the download, and an absent list cannot be appended
        // to.
        if (!*images) co_return;
        (*images)->push_back(spriteFor((**addresses)[i], r, fit));
        if (afterEach) afterEach();
    }
    if (end) end();
}

namespace {
// Downloads a dropped picture again, one request at a time; a request that
// brought nothing is tried again a few seconds later, not every frame.
ui::Refetch refetchOf(std::string address, int fit) {
    struct State {
        net::ImageRequest request;
        double retryAt = 0;  // the game's real time, so a replay retries in the same frame
    };
    // Shared, so that copies of the returned function use one request and one retry time between
    // them.
    auto state = std::make_shared<State>();
    return [state, address = std::move(address), fit]() -> std::shared_ptr<const Bitmap> {
        if (!state->request) {
            if (!Engine::exists() || Engine::current().realTime() < state->retryAt || !net::Http::exists()) return nullptr;
            state->request = net::http().getImage(address, {fit});
        }
        if (!state->request.done()) return nullptr;
        // A placeholder counts as no picture here, so the real one is asked for again.
        std::shared_ptr<const Bitmap> image = state->request.result().placeholder ? nullptr : state->request.result().image;
        state->request = {};
        // After a miss at 12.0 s, calls return nothing and start no request until 17.0 s.
        if (!image) state->retryAt = Engine::current().realTime() + 5;
        return image;
    };
}
}  // namespace

ui::SpriteRef spriteFor(const std::string& address, const net::ImageResponse& picture, int fit) {
    static std::unordered_map<std::string, std::string> byAddress;
    static std::string placeholder;
    if (!picture.image) return {};
    // Not stored under the address, so a later download that brings the real picture still gets
    // its own sprite.
    if (picture.placeholder) {
        if (placeholder.empty()) placeholder = ui::addPicture(picture.image);
        return {placeholder};
    }
    auto it = byAddress.find(address);
    if (it == byAddress.end()) {
        std::string name = ui::addPicture(picture.image, refetchOf(address, fit));
        // A failed conversion is not remembered either; the next call for this address tries
        // again.
        if (name.empty()) return {};
        it = byAddress.emplace(address, std::move(name)).first;
    }
    return {it->second};
}

void showPicture(ui::Image* image, const ui::SpriteRef& picture) {
    if (!image) return;
    image->sprite = picture;
    image->color = {1, 1, 1, 1};
    image->imageType = "simple";
}

void enableScrollHandler(ObjectRef object) {
    if (SceneObject* o = object.get())
        if (auto* h = o->get<JsonScrollHandler>()) h->setEnabled(true);
}

ui::Image* promotionButtonImage() {
    SceneObject* o = engine().findWithTag("CPButton");
    return o ? o->get<ui::Image>() : nullptr;
}

// An absent list and an empty one both read "[]"; names "a" and "b" give "[a, b]".
std::string describe(const Pictures& pictures) {
    if (!pictures) return "[]";
    std::string s = "[";
    for (size_t i = 0; i < pictures->size(); ++i) s += (i ? ", " : "") + (*pictures)[i].name;
    return s + "]";
}

}  // namespace mecha::crosspromo
