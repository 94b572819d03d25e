/*
 * Puts the first icon of the alternate feed on the promotion button and opens its store page on a
 * tap. start() runs getData now or through CheckForData; the body becomes a FeedDocument,
 * processDocument stores its lists in parsejson, loadCrossPromotion adds one sprite per icon, and
 * populateData shows one. count and countlocal carry the position between these steps.
 */
#include "crosspromo/JsonOffline.h"

#include <chrono>
#include <future>

#include "crosspromo/Feed.h"
#include "platform/log/Log.h"
#include "platform/native/Links.h"
#include "platform/net/Http.h"
#include "platform/scene/Determinism.h"
#include "platform/ui/Sprites.h"

namespace mecha {

using namespace crosspromo;

void JsonOffline::start() {
    if (!net::networkReachable()) {
        startSequence(CheckForData());
        return;
    }
    startSequence(getData());
    DataLoaded = true;
}

Sequence JsonOffline::CheckForData() {
    co_await seconds(2);
    if (!net::networkReachable()) co_return;  // no further check in this life of the component
    if (!DataLoaded) {
        startSequence(getData());
        DataLoaded = true;
    }
}

Sequence JsonOffline::getData() {
    co_await seconds(1);
    logLine("inGetData");
    net::Response r = co_await net::http().getText(jsonHost(JsonHost) + "/things/bJK7.json");
    if (!r.ok()) {
        logLine("ERROR: " + r.error);
        co_return;
    }
    logLine("ProcessJSON");
    // Read on a thread of its own while frames go on: a feed near its 1 MiB
    // cap takes longer to read than a frame lasts.
    std::future<FeedDocument> reading =
        std::async(std::launch::async, [text = std::move(r.body)] { return readFeedDocument(text, std::nullopt); });
    // The future is a local of this sequence and stays alive across the wait, so the lambda may
    // refer to it. Once it has settled, get() returns without holding up the frame.
    co_await until([&reading] { return run::settled(reading); });
    processDocument(reading.get());
}

// Same steps as getData from the body onwards, but the parsing happens on the calling thread.
void JsonOffline::Processjson(const std::string& jsonString) {
    logLine("ProcessJSON");
    processDocument(readFeedDocument(jsonString, std::nullopt));
}

void JsonOffline::processDocument(FeedDocument doc) {
    if (!doc.ok()) {
        logLine("ERROR: feed: " + doc.error);
        return;
    }
    FeedPass pass = readFeedPass(doc, std::nullopt, {"icon", "linkofgame"});
    auto feed = std::make_shared<parseJSON1>();
    feed->title = doc.title;
    feed->icon = pass.values[0];
    feed->link = pass.values[1];
    // Published before the pass result is looked at, so a pass that stopped early still leaves its
    // links for a tap, though no icons are loaded.
    parsejson = feed;
    if (!logPass(pass, /*entries=*/false, /*tellSkipped=*/true)) return;
    if (!parsejson->icon.empty()) startSequence(loadCrossPromotion());
}

Sequence JsonOffline::loadCrossPromotion() {
    // One icon after the other, half a second apart.
    for (;;) {
        co_await seconds(0.5);
        // This copy keeps the feed alive during the download even if processDocument puts another
        // in parsejson meanwhile.
        std::shared_ptr<parseJSON1> feed = parsejson;
        if (!feed || count < 0 || size_t(count) >= feed->icon.size()) co_return;
        net::ImageResponse r = co_await net::http().getImage(feed->icon[size_t(count)], {kIconFit});
        if (!r.image) co_return;  // no answer: no more icons, and nothing goes on the button
        feed->sprite.push_back(spriteFor(feed->icon[size_t(count)], r, kIconFit));
        // With three icons count goes 0, 1, 2 and stays on the last index; populateData starts
        // only after the third sprite is stored.
        if (size_t(count) + 1 < feed->icon.size()) {
            ++count;
            continue;
        }
        startSequence(populateData());
        co_return;
    }
}

Sequence JsonOffline::populateData() {
    co_await seconds(3);
    if (!parsejson || countlocal < 0 || size_t(countlocal) >= parsejson->sprite.size()) co_return;
    showPicture(promotionButtonImage(), parsejson->sprite[size_t(countlocal)]);
    ++countlocal;
}

void JsonOffline::CrossPromotionClick() {
    if (!parsejson) return;
    // countlocal is one past the icon on show: 1 after the first picture, so index 0. Before any
    // picture it is 0, and a tap also takes the first link.
    size_t i = countlocal > 0 ? size_t(countlocal - 1) : 0;
    if (i < parsejson->link.size()) openLink(parsejson->link[i]);
}

}  // namespace mecha
