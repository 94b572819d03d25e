// HTTP on libcurl, in four parts:
//   helpers      reason phrases, fitting pictures, the placeholder image
//   worker side  the thread that runs the transfers and decodes pictures
//   main side    requests made and handed back on the main thread
//   reachability whether the network is up
#include "platform/net/Http.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/RegularFile.h"

namespace mecha::net {
namespace {

Http* g_current = nullptr;
// Negative means no override, 1 means reachable, and other values mean unreachable.
std::atomic<int> g_reachableOverride{-1};

// HTTP/2 and later send no reason phrase; these are the ones a feed server
// plausibly answers with.
const char* standardReason(long status) {
    switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 410: return "Gone";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // finish() asks only for statuses from 400 up, so 418 gives "Client Error" and 599 "Server
    // Error".
    default: return status < 500 ? "Client Error" : "Server Error";
    }
}

// Scales down by averaging every source pixel under each target pixel, so thin
// lines and text in a banner survive the reduction.
Bitmap fitInside(const Bitmap& src, int fit) {
    // Never enlarges: a picture that already fits, or a fit of zero or less, comes back as it is.
    if (fit <= 0 || (src.width <= fit && src.height <= fit)) return src;
    // The smaller ratio makes both sides fit: 1000 x 500 into 200 uses 0.2 and gives 200 x 100. A
    // very thin strip keeps at least one pixel: 4000 x 3 becomes 200 x 1.
    double scale = std::min(double(fit) / src.width, double(fit) / src.height);
    int w = std::max(1, int(src.width * scale + 0.5)), h = std::max(1, int(src.height * scale + 0.5));
    Bitmap out(w, h);
    for (int y = 0; y < h; ++y) {
        // Each target row covers source rows y0 up to but not including y1, with no gaps: 5 rows
        // into 2 gives 0-1 and 2-4. The 64-bit product cannot overflow for large pictures, and the
        // lower bound of one row keeps n above zero.
        int y0 = int(int64_t(y) * src.height / h), y1 = std::max(y0 + 1, int(int64_t(y + 1) * src.height / h));
        for (int x = 0; x < w; ++x) {
            int x0 = int(int64_t(x) * src.width / w), x1 = std::max(x0 + 1, int(int64_t(x + 1) * src.width / w));
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* p = src.at(x0, sy);
                for (int sx = x0; sx < x1; ++sx, p += 4)
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
            }
            uint32_t n = uint32_t((y1 - y0) * (x1 - x0));
            uint8_t* q = out.at(x, y);
            // Adding half of n rounds to nearest: a sum of 10 over 4 pixels gives 3 instead of 2.
            for (int c = 0; c < 4; ++c) q[c] = uint8_t((sum[c] + n / 2) / n);
        }
    }
    return out;
}

}  // namespace

std::shared_ptr<const Bitmap> placeholderImage() {
    // One opaque grey bitmap shared by all failed pictures. The worker thread also calls this, and
    // the language makes the first initialisation of a local static happen once even when threads
    // meet here.
    static const std::shared_ptr<const Bitmap> image = [] {
        auto b = std::make_shared<Bitmap>(kPlaceholderSide, kPlaceholderSide);
        for (size_t i = 0; i < b->rgba.size(); i += 4) {
            b->rgba[i] = b->rgba[i + 1] = b->rgba[i + 2] = 128;
            b->rgba[i + 3] = 255;
        }
        return b;
    }();
    return image;
}

// ------------------------------------------------------------------ worker side

// What the worker hands back: one finished transfer.
struct Finished {
    uint64_t id;
    // Tells which of the two answers below is filled; the other stays at its defaults.
    bool image;
    Response text;
    ImageResponse picture;
};

struct Http::Worker {
    static constexpr int kIdleWaitMs = 3'600'000;
    struct Job {
        uint64_t id;
        bool image;
        std::string url;
        ImageOptions imageOptions;
        Limits limits;
    };
    // curl keeps raw pointers to this object and its errbuf, so it lives behind a unique_ptr with
    // a fixed address and must outlast its easy handle.
    struct Transfer {
        uint64_t id;
        bool image;
        ImageOptions imageOptions;
        int maxSide = kMaxImageSide;
        CURL* easy = nullptr;
        std::string body;
        size_t cap = 0;
        bool overflow = false;
        std::string reason;  // reason phrase of the last status line
        char errbuf[CURL_ERROR_SIZE] = {};
    };

    Worker(const HttpOptions& o, std::function<void(Finished)> deliver) : options(o), post(std::move(deliver)) {
        multi = curl_multi_init();
        // The multi handle closes its connections through an inner handle that
        // takes the no-signal setting from the transfers added to it; with none
        // added yet, its cleanup would swap the process's SIGPIPE handler for a
        // moment (a Java VM in the same process watches that handler). One
        // no-signal handle added and removed settles it before anything runs.
        CURL* quiet = curl_easy_init();
        curl_easy_setopt(quiet, CURLOPT_NOSIGNAL, 1L);
        curl_multi_add_handle(multi, quiet);
        curl_multi_remove_handle(multi, quiet);
        curl_easy_cleanup(quiet);
        // Started last, because run() uses the multi handle at once.
        thread = std::thread([this] { run(); });
    }
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        // Without the wake-up the join could wait until the poll's one-second timeout. The
        // remaining handles are released after the join, when no other thread uses them.
        curl_multi_wakeup(multi);
        thread.join();
        for (auto& [easy, t] : transfers) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        curl_multi_cleanup(multi);
    }

    void submit(Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            incoming.push_back(std::move(job));
        }
        curl_multi_wakeup(multi);
    }
    // An id that has already finished is ignored in run(), so a cancel may arrive late.
    void cancel(uint64_t id) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            cancels.push_back(id);
        }
        curl_multi_wakeup(multi);
    }

    static size_t onBody(char* data, size_t size, size_t n, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t bytes = size * n;
        // Checked before appending, so the body never exceeds the cap: with 900 bytes held and a
        // cap of 1000, a chunk of 200 ends the transfer and one of 100 still fits. The flag lets
        // finish() name the size instead of curl's general write error.
        if (t->body.size() + bytes > t->cap) {
            t->overflow = true;
            return 0;  // anything but `bytes` aborts the transfer
        }
        t->body.append(data, bytes);
        return bytes;
    }
    static size_t onHeader(char* data, size_t size, size_t n, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t bytes = size * n;
        std::string_view line(data, bytes);
        // Redirects bring several status lines, and each one replaces the reason before it.
        if (line.rfind("HTTP/", 0) == 0) {
            // "HTTP/1.1 404 Not Found\r\n": the reason follows the second space.
            t->reason.clear();
            size_t a = line.find(' ');
            size_t b = a == line.npos ? line.npos : line.find(' ', a + 1);
            if (b != line.npos) {
                std::string_view r = line.substr(b + 1);
                while (!r.empty() && (r.back() == '\r' || r.back() == '\n' || r.back() == ' ')) r.remove_suffix(1);
                // Cut to 128 characters. An HTTP/2 line such as "HTTP/2 404 " leaves an empty
                // reason, for which finish() uses standardReason().
                t->reason.assign(r.substr(0, 128));
            }
        }
        return bytes;
    }

    void start(Job& job) {
        auto t = std::make_unique<Transfer>();
        t->id = job.id;
        t->image = job.image;
        t->imageOptions = job.imageOptions;
        const Limits& l = job.limits;
        t->cap = job.image ? l.maxImageBytes : l.maxTextBytes;
        t->maxSide = l.maxImageSide;
        CURL* e = curl_easy_init();
        t->easy = e;
        curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, l.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, l.totalTimeoutMs);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, l.lowSpeedBytesPerSecond);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, l.lowSpeedSeconds);
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t->cap));
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.caBundle.empty()) {
            // In memory: a refused bundle is a newline, which trusts nobody.
            curl_blob blob{const_cast<char*>(options.caBundlePem.data()), options.caBundlePem.size(), CURL_BLOB_COPY};
            curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
            if (options.caBundlePem == "\n") curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
        }
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Worker::onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
        curl_multi_add_handle(multi, e);
        byId[t->id] = e;
        transfers[e] = std::move(t);
    }

    // The only way a single transfer ends while the thread runs. The Transfer is erased last
    // because curl may still use its buffers until the handle is cleaned up.
    void drop(CURL* e) {
        auto it = transfers.find(e);
        if (it == transfers.end()) return;
        byId.erase(it->second->id);
        curl_multi_remove_handle(multi, e);
        curl_easy_cleanup(e);
        transfers.erase(it);
    }

    // Picks one error in order: body too large, then a failed transfer, then an HTTP status of 400
    // or more. It moves the body out of t, so it can run just once per transfer.
    Finished finish(Transfer& t, CURLcode code) {
        Finished f{t.id, t.image, {}, {}};
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        const bool tooBig = t.overflow || code == CURLE_FILESIZE_EXCEEDED;
        std::string error;
        if (tooBig) {
            error = "response body larger than " + std::to_string(t.cap) + " bytes";
        } else if (code != CURLE_OK) {
            error = t.errbuf[0] ? std::string(t.errbuf) : std::string(curl_easy_strerror(code));
        } else if (status >= 400) {
            error = std::to_string(status) + " " + (t.reason.empty() ? standardReason(status) : t.reason);
        }
        if (!t.image) {
            f.text.status = status;
            f.text.error = error;
            // The body of an error answer is not passed on; the caller gets the status and the
            // message.
            if (error.empty()) f.text.body = std::move(t.body);
            return f;
        }
        ImageResponse& r = f.picture;
        r.status = status;
        r.error = error;
        // An answer that came whole but is not a picture (error page, wrong
        // data, too big) still takes a place in the list; a cut transfer does not.
        const bool answered = status > 0 && (code == CURLE_OK || tooBig);
        // A timeout half way through a 200 returns here with its error alone, while a 404 that
        // came whole goes on to the placeholder.
        if (!answered) return f;
        if (error.empty()) {
            Bitmap decoded;
            std::string why;
            const int side = t.maxSide;
            if (decodeImage(reinterpret_cast<const uint8_t*>(t.body.data()), t.body.size(), decoded, why, {side, side})) {
                r.image = std::make_shared<const Bitmap>(fitInside(decoded, t.imageOptions.fit));
                return f;
            }
            r.error = "not an image: " + why;
        }
        r.image = placeholderImage();
        r.placeholder = true;
        return f;
    }

    void run() {
        std::vector<Job> jobs;
        std::vector<uint64_t> cancelled;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) return;
                jobs.swap(incoming);
                cancelled.swap(cancels);
            }
            for (auto& j : jobs) start(j);
            jobs.clear();
            for (uint64_t id : cancelled)
                if (auto it = byId.find(id); it != byId.end()) drop(it->second);
            cancelled.clear();

            int running = 0;
            curl_multi_perform(multi, &running);
            std::vector<Finished> done;
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                auto it = transfers.find(m->easy_handle);
                if (it == transfers.end()) continue;
                done.push_back(finish(*it->second, m->data.result));
                drop(m->easy_handle);
            }
            for (auto& f : done) post(std::move(f));
            // Sleeps until a socket is ready, a timeout is due or submit/cancel
            // wakes us. With nothing in flight there is nothing to time out:
            // the thread sleeps until woken rather than waking the phone each second.
            curl_multi_poll(multi, nullptr, 0, transfers.empty() ? kIdleWaitMs : 1000, nullptr);
        }
    }

    HttpOptions options;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::vector<Job> incoming;       // guarded by mutex
    std::vector<uint64_t> cancels;   // guarded by mutex
    std::function<void(Finished)> post;  // hands a result to the main thread
    bool stopping = false;           // guarded by mutex
    // Worker thread only.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;
    std::unordered_map<uint64_t, CURL*> byId;
    std::thread thread;
};

// ------------------------------------------------------------------ main side

namespace {
using TextState = detail::RequestState<Response>;
using ImageState = detail::RequestState<ImageResponse>;
}  // namespace

// Requests in flight, by id. Weak: the handles own the states, and an expired
// one means nobody waits for the result any more. Shared with the tasks in the
// inbox, which find it gone when the Http went first.
struct Http::Pending {
    struct Entry {
        std::variant<std::weak_ptr<TextState>, std::weak_ptr<ImageState>> state;
        bool expired() const {
            return std::visit([](auto& w) { return w.expired(); }, state);
        }
    };
    std::unordered_map<uint64_t, Entry> inFlight;
    uint64_t nextId = 1;
    Http::AnswerTap tap;

    void complete(Finished& f) {
        auto it = inFlight.find(f.id);
        if (it == inFlight.end()) return;  // cancelled meanwhile
        if (tap) tap(f.id, f.image ? nullptr : &f.text, f.image ? &f.picture : nullptr);
        if (f.image) {
            if (auto s = std::get<std::weak_ptr<ImageState>>(it->second.state).lock()) {
                s->result = std::move(f.picture);
                s->done = true;
            }
        } else if (auto s = std::get<std::weak_ptr<TextState>>(it->second.state).lock()) {
            s->result = std::move(f.text);
            s->done = true;
        }
        inFlight.erase(it);
    }
};

Http::Http(Engine& engine, Inbox& inbox, HttpOptions options)
    : engine_(engine), inbox_(inbox), options_(std::move(options)), pending_(std::make_shared<Pending>()) {
    assert(!g_current && "one Http at a time");
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!curlReady) logError("downloads: libcurl failed to initialise");
    if (!options_.caBundle.empty()) {
        std::string why;
        if (!readRegularFile(options_.caBundle, kMaxCaBundleBytes, options_.caBundlePem, why, "a CA bundle")) {
            logError("downloads: " + why + "; no https address will verify");
            options_.caBundlePem = "\n";
        }
    }
    g_current = this;
}

// The thread starts with the first download, not with the facility: a scene
// that downloads nothing keeps no thread waking, and a process that forks
// (the store's kill tests) has no second thread whose locks a child inherits.
Http::Worker& Http::worker() {
    if (!worker_) {
        std::weak_ptr<Pending> pending = pending_;
        worker_ = std::make_unique<Worker>(options_, [&inbox = inbox_, pending](Finished f) {
            inbox.post([pending, f = std::move(f)]() mutable {
                if (auto p = pending.lock()) p->complete(f);
            });
        });
    }
    return *worker_;
}

Http::~Http() {
    // First, because the thread may post until it is joined.
    worker_.reset();  // stops the thread; unfinished transfers are dropped
    pending_.reset();  // results still in the inbox find nobody
    g_current = nullptr;
}

bool Http::exists() { return g_current != nullptr; }

Http& http() {
    // Callers that may run without a download facility must ask exists() first; the assert is gone
    // in builds with NDEBUG.
    assert(g_current && "no download facility: the runtime makes one after the engine");
    return *g_current;
}

TextRequest Http::getText(std::string url) {
    auto s = std::make_shared<TextState>();
    uint64_t id = pending_->nextId++;
    pending_->inFlight.emplace(id, Pending::Entry{std::weak_ptr<TextState>(s)});
    start(id, false, std::move(url), {});
    return TextRequest(std::move(s));
}

ImageRequest Http::getImage(std::string url, ImageOptions o) {
    auto s = std::make_shared<ImageState>();
    uint64_t id = pending_->nextId++;
    pending_->inFlight.emplace(id, Pending::Entry{std::weak_ptr<ImageState>(s)});
    start(id, true, std::move(url), o);
    return ImageRequest(std::move(s));
}

void Http::start(uint64_t id, bool image, std::string url, ImageOptions o) {
    using Source = HttpOptions::Source;
    if (options_.source == Source::Network) return worker().submit({id, image, std::move(url), o, options_.limits});
    if (options_.source == Source::Replay) return;  // the recording answers
    // Offline: the answer a machine without a network gets, in the next frame.
    Finished f{id, image, {}, {}};
    f.text.error = f.picture.error = kOfflineError;
    inbox_.post([pending = std::weak_ptr<Pending>(pending_), f = std::move(f)]() mutable {
        if (auto p = pending.lock()) p->complete(f);
    });
}

void Http::setAnswerTap(AnswerTap tap) { pending_->tap = std::move(tap); }

void Http::answerText(uint64_t request, Response r) {
    Finished f{request, false, std::move(r), {}};
    pending_->complete(f);
}

void Http::answerImage(uint64_t request, ImageResponse r) {
    Finished f{request, true, {}, std::move(r)};
    pending_->complete(f);
}

// Still counts requests whose handle was dropped, until sweep() or their result removes them.
size_t Http::inFlight() const { return pending_->inFlight.size(); }

void Http::deliver() { sweep(); }

void Http::sceneLoaded() { sweep(); }

void Http::sweep() {
    auto& m = pending_->inFlight;
    for (auto it = m.begin(); it != m.end();) {
        if (it->second.expired()) {
            if (worker_) worker_->cancel(it->first);  // offline and replayed runs never start one
            it = m.erase(it);
        } else {
            ++it;
        }
    }
}

// ------------------------------------------------------------------ reachability

bool networkReachable() {
    if (int o = g_reachableOverride.load(); o >= 0) return o == 1;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // Some interfaces have no address, so the null test comes first. One running interface
        // other than loopback with an IPv4 or IPv6 address is enough; whether a given server
        // answers is not tested.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
        up = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return up;
}

// Pass -1 to go back to asking the interfaces.
void setNetworkReachableForTests(int reachable) { g_reachableOverride = reachable; }

}  // namespace mecha::net
