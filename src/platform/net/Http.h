#pragma once
// Downloads: HTTP(S) GET of texts and images, on libcurl's multi interface on
// one worker thread, so no frame ever waits on the network.
//
//   // a component's sequence (the cross-promotion's feed, crosspromo/Promo.cpp)
//   Sequence FeedComponent::fetchFeed(...) {
//       net::Response r = co_await net::http().getText(promoServer(server) + "/games/getjson");
//       if (!r.ok()) { logLine("ERROR: " + r.error); failed(); co_return; }
//       if (process(r.body)) *fetched = true;
//   }
//
// Contract
// - Threads. getText/getImage, the request handles and the results are main
//   thread only. The transfers run on the worker; finished results are posted to
//   the runtime's cross-thread inbox (platform/inbox/Inbox.h) and reach their
//   requests when the inbox is drained in the deliver step of a frame (step 1,
//   see Runtime.h). A sequence awaiting a request resumes in step 4 of that
//   frame at the earliest.
// - Lifetime and cancellation. A transfer lives as long as a handle to it (a
//   Request, or the sequence frame suspended on one). Dropping the last handle
//   cancels the transfer on the worker at the next deliver step; its result, if
//   any, is thrown away. So a sequence that ends with its object (scene unload,
//   destroy, deactivation) cancels its download, and nothing is delivered to a
//   dead component. Destroying the Http object cancels everything still running.
// - Limits (Limits below; libcurl's own defaults wait for ever and cap nothing):
//   connect and total timeouts, a low-speed abort, protocols http and https only
//   (redirects too, at most 5 hops), a body-size cap counted in the write
//   callback (text 1 MiB, images 4 MiB), TLS peer and host verification on with
//   the system's CA bundle or the bundle named in HttpOptions.
// - Outcomes. Every request ends with exactly one Response:
//     ok:           a status below 400 and a body within the cap; error empty.
//     error status: status >= 400; error is "404 Not Found" (the code, a space
//                   and the reason phrase).
//     no answer:    status 0 or a transfer cut short (no connection, DNS,
//                   refused protocol, timeout, reset, body over the cap); error
//                   is the transfer's own text.
// - Images are decoded on the worker, PNG or JPEG, after the dimensions in the
//   header are checked (at most kMaxImageSide on each side), then scaled down to
//   fit ImageOptions::fit. An error status, a body that is not an image or one
//   that is too big yields the small placeholder picture (so lists of images stay
//   aligned with their addresses); a request that got no usable answer at all
//   yields no picture.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/inbox/Inbox.h"
#include "platform/image/Bitmap.h"
#include "platform/scene/Engine.h"
#include "platform/time/Sequence.h"

namespace mecha::net {

constexpr size_t kMaxTextBytes = size_t(1) << 20;   // 1 MiB
constexpr size_t kMaxImageBytes = size_t(4) << 20;  // 4 MiB
constexpr int kMaxImageSide = 4096;                 // pixels, each side
constexpr int kPlaceholderSide = 8;                 // the placeholder picture's size

struct Limits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;     // the whole transfer, redirects included
    long lowSpeedBytesPerSecond = 64;  // below this for lowSpeedSeconds: aborted
    long lowSpeedSeconds = 10;
    size_t maxTextBytes = kMaxTextBytes;
    size_t maxImageBytes = kMaxImageBytes;
    int maxImageSide = kMaxImageSide;
};

struct HttpOptions {
    Limits limits;
    // PEM file of trusted certificate authorities; empty: the system's bundle.
    // (On Android the game ships its own bundle and names it here.) Read once
    // when the Http is made, on the calling thread, so the download worker never
    // opens a path that could block it: anything but a regular file of at most
    // kMaxCaBundleBytes is refused with an error line, and then no https
    // address verifies.
    std::string caBundle;
    // What was read of caBundle (the worker's copy); set by Http itself.
    std::string caBundlePem;
    // Where answers come from. Offline: no transfer starts; every request is
    // answered "no answer" in the next frame's deliver step, the same in every
    // run (the bot's). Replay: no transfer starts; the answers a recording
    // holds are handed in with answerText/answerImage.
    enum class Source { Network, Offline, Replay };
    Source source = Source::Network;
};
inline constexpr const char* kOfflineError = "offline: this run makes no downloads";
constexpr size_t kMaxCaBundleBytes = size_t(4) << 20;  // Debian's whole bundle is about 220 KB

struct Response {
    long status = 0;    // HTTP status of the last hop; 0 when no answer came
    std::string body;   // text requests only; empty unless ok()
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

struct ImageResponse {
    long status = 0;
    std::string error;  // as Response::error; a placeholder comes with its reason here
    // The picture, rows top to bottom; the placeholder for an error status or
    // undecodable data; null when no usable answer came.
    std::shared_ptr<const Bitmap> image;
    bool placeholder = false;
    bool ok() const { return error.empty(); }
};

struct ImageOptions {
    // Largest width and height of the delivered picture; a bigger one is scaled
    // down on the worker, keeping its aspect. 0: delivered as decoded.
    int fit = 0;
};

namespace detail {
template <class R>
struct RequestState {
    bool done = false;
    R result;
};
}  // namespace detail

// A handle to one download. Copies share the transfer; awaiting it in a timed
// sequence suspends until the result is delivered, then yields a copy of it.
template <class R>
class Request {
public:
    Request() = default;
    explicit Request(std::shared_ptr<detail::RequestState<R>> s) : state_(std::move(s)) {}
    explicit operator bool() const { return state_ != nullptr; }
    bool done() const { return state_ && state_->done; }
    // Valid once done().
    const R& result() const { return state_->result; }

    bool await_ready() const noexcept { return !state_ || state_->done; }
    void await_suspend(std::coroutine_handle<SequencePromise> h) const {
        auto s = state_;
        seqdetail::suspendOn(h, [s] { return s->done; });
    }
    R await_resume() const { return state_ ? state_->result : R{}; }

private:
    std::shared_ptr<detail::RequestState<R>> state_;
};

using TextRequest = Request<Response>;
using ImageRequest = Request<ImageResponse>;

// The download facility. The runtime (platform/host/Runtime.h) makes it after
// the engine, destroys it before it and gives it its turn in the frame. Exactly
// one at a time; http() reaches it.
class Http final : public Subsystem {
public:
    // Results reach the main thread through `inbox`, which must outlive this.
    Http(Engine& engine, Inbox& inbox, HttpOptions options = {});
    ~Http() override;
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    static bool exists();

    // Starts a GET at once; the handle must be kept (or awaited) for the
    // transfer to go on.
    TextRequest getText(std::string url);
    ImageRequest getImage(std::string url, ImageOptions options = {});

    // Transfers started and not yet delivered or cancelled.
    size_t inFlight() const;
    const HttpOptions& options() const { return options_; }
    // For requests started from now on (tests shorten the timeouts).
    void setLimits(const Limits& limits) { options_.limits = limits; }

    // Recording: called with each answer in the frame it reaches its request
    // (in the inbox's drain), with the request's number (1, 2, … in the order
    // the requests were made). Exactly one of text and image is set.
    using AnswerTap = std::function<void(uint64_t request, const Response* text, const ImageResponse* image)>;
    void setAnswerTap(AnswerTap tap);
    // Replay: the answer to that request reaches it now (ignored when it was
    // cancelled meanwhile, as a late answer is).
    void answerText(uint64_t request, Response r);
    void answerImage(uint64_t request, ImageResponse r);

    void deliver() override;      // cancels transfers whose handles are all gone (results come through the inbox)
    void sceneLoaded() override;  // the old scene's sequences are gone: same sweep

private:
    struct Worker;
    struct Pending;
    void sweep();
    void start(uint64_t id, bool image, std::string url, ImageOptions o);
    Worker& worker();
    Engine& engine_;
    Inbox& inbox_;
    HttpOptions options_;
    std::shared_ptr<Pending> pending_;
    std::unique_ptr<Worker> worker_;  // started by the first request
};

Http& http();

// The small grey picture that stands in for an image that did not decode.
std::shared_ptr<const Bitmap> placeholderImage();

// Whether the device reports a network connection: an interface other than
// loopback that is up and has an address. It says nothing about whether a
// given host answers. Tests replace the answer.
bool networkReachable();
void setNetworkReachableForTests(int reachable);  // 1 yes, 0 no, -1: ask the system

}  // namespace mecha::net
