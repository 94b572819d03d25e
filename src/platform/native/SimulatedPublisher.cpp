#include "platform/native/SimulatedPublisher.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Widgets.h"

namespace mecha {
namespace {

// Above anything a scene author would pick: the publisher's views sit on top of
// the game's whole activity.
constexpr int kOverlayOrder = 32000;

constexpr Color kShade{0.02f, 0.025f, 0.05f, 1};
constexpr Color kStrip{0.06f, 0.07f, 0.11f, 1};
constexpr Color kScreen{0.08f, 0.11f, 0.2f, 1};
constexpr Color kAmber{1.0f, 0.74f, 0.2f, 1};
constexpr Color kInk{0.08f, 0.06f, 0.02f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kMuted{0.62f, 0.66f, 0.76f, 1};
constexpr Color kGhost{1, 1, 1, 0.14f};

void log(std::string_view what) { logLine("publisher sim: " + std::string(what)); }

// The overlay's state lives with its objects, so a host replaced mid-video
// (tests, a new engine) never leaves a listener pointing at a dead host.
class PublisherOverlay final : public Component {
public:
    ObjectRef video, toast;
    Ref<ui::Text> countdown, toastLabel;
    Ref<ui::Image> progress;
    double videoStart = 0, videoEnd = -1;  // videoEnd < 0: no video
    double toastEnd = -1;

    bool playing() const { return videoEnd >= 0; }
    void closeVideo() {
        videoEnd = -1;
        if (SceneObject* v = video.get()) v->setActive(false);
    }
};

SceneObject* element(SceneObject* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                     Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    SceneObject* o = engine().create(name, parent);
    auto* rt = o->add<ui::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return o;
}

// Stretched over the parent, inset by `inset` on every side.
SceneObject* filling(SceneObject* parent, const char* name, float inset = 0) {
    return element(parent, name, {0, 0}, {1, 1}, {}, {-2 * inset, -2 * inset});
}

ui::Image* paint(SceneObject* o, Color color, const char* sprite = nullptr, bool blocks = false) {
    auto* img = o->add<ui::Image>();
    img->color = color;
    if (sprite) img->sprite.name = sprite;
    img->raycastTarget = blocks;
    return img;
}

// Rounded panels and pills stretch by their nine-slice border, keeping the corners round.
ui::Image* rounded(SceneObject* o, Color color, const char* sprite, bool blocks = false) {
    ui::Image* img = paint(o, color, sprite, blocks);
    img->imageType = "sliced";
    return img;
}

ui::Text* label(SceneObject* o, std::string text, int size, Color color, const char* alignment = "middleCenter") {
    auto* t = o->add<ui::Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = color;
    t->alignment = alignment;
    t->wrap = false;
    t->raycastTarget = false;
    return t;
}

void buildVideo(PublisherOverlay& ov, SceneObject* root) {
    // The shade takes every press: the game underneath cannot be played while
    // the advert runs, as with the real full-screen player.
    SceneObject* v = filling(root, "RewardedVideo");
    paint(v, kShade, nullptr, /*blocks=*/true);

    paint(element(v, "Header", {0, 1}, {1, 1}, {0, 0}, {0, 88}, {0.5f, 1}), kStrip);
    SceneObject* badge = element(v, "Badge", {0, 1}, {0, 1}, {36, -44}, {76, 38}, {0, 0.5f});
    rounded(badge, kAmber, "pill");
    label(filling(badge, "Label"), "广告", 22, kInk);
    label(element(v, "Title", {0, 1}, {0, 1}, {128, -44}, {620, 44}, {0, 0.5f}), "激励视频广告 · Rewarded video", 30,
          kWhite, "middleLeft");

    SceneObject* count = element(v, "Countdown", {1, 1}, {1, 1}, {-108, -44}, {300, 48}, {1, 0.5f});
    rounded(count, kGhost, "pill");
    ov.countdown = label(filling(count, "Label"), "", 24, kWhite)->object().refTo<ui::Text>();

    SceneObject* close = element(v, "Close", {1, 1}, {1, 1}, {-36, -44}, {52, 52}, {1, 0.5f});
    paint(close, kGhost, "circle", /*blocks=*/true);
    label(filling(close, "Label"), "×", 36, kWhite);
    auto* button = close->add<ui::Button>();
    button->addListener([&ov] {
        if (!ov.playing()) return;
        log("rewarded video closed early: no reward");
        ov.closeVideo();
    });

    // The "video": a 16:9 screen with a play mark and a progress bar.
    SceneObject* screen = element(v, "Screen", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -36}, {960, 540});
    rounded(screen, kScreen, "panel");
    paint(element(screen, "Glow", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {640, 640}), {0.35f, 0.55f, 1, 0.3f}, "glow");
    SceneObject* play = element(screen, "Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 70}, {150, 150});
    paint(play, kGhost, "circle");
    paint(element(play, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {8, 0}, {70, 70}), kWhite, "play");
    label(element(screen, "Caption", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {900, 52}), "广告播放中 · Advert playing", 38,
          kWhite);
    label(element(screen, "Hint", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -108}, {900, 34}),
          "看完广告即可获得奖励 · Watch to the end to earn the reward", 22, kMuted);
    SceneObject* track = element(screen, "Progress", {0.5f, 0}, {0.5f, 0}, {0, 40}, {860, 10});
    rounded(track, kGhost, "pill");
    ui::Image* fill = paint(filling(track, "Fill"), kAmber);
    fill->imageType = "filled";
    fill->fillMethod = "horizontal";
    fill->fillAmount = 0;
    ov.progress = fill->object().refTo<ui::Image>();

    label(element(v, "Footer", {0.5f, 0}, {0.5f, 0}, {0, 22}, {900, 26}), "模拟发行商 · simulated publisher (desktop)", 18,
          kMuted);
    ov.video = v->ref();
    v->setActive(false);
}

void buildToast(PublisherOverlay& ov, SceneObject* root) {
    // A toast never takes presses: the game goes on under it. It sits on the
    // bottom edge, between the sticks, clear of the timer and the screens'
    // titles at the top. A thin amber rim keeps it readable over dark and
    // bright screens alike.
    SceneObject* t = element(root, "Toast", {0.5f, 0}, {0.5f, 0}, {0, 20}, {464, 68}, {0.5f, 0});
    rounded(filling(t, "Rim"), {1.0f, 0.74f, 0.2f, 0.55f}, "pill");
    rounded(filling(t, "Body", 2), {0.07f, 0.08f, 0.13f, 0.96f}, "pill");
    SceneObject* badge = element(t, "Badge", {0, 0.5f}, {0, 0.5f}, {16, 0}, {72, 36}, {0, 0.5f});
    rounded(badge, kAmber, "pill");
    label(filling(badge, "Label"), "广告", 20, kInk);
    ov.toastLabel =
        label(element(t, "Label", {0, 0}, {1, 1}, {48, 0}, {-120, 0}), "", 22, kWhite)->object().refTo<ui::Text>();
    ov.toast = t->ref();
    t->setActive(false);
}

// The overlay of the current engine, made on first need.
PublisherOverlay* overlay(bool create) {
    if (!Engine::exists()) return nullptr;
    for (SceneObject* r : engine().roots())
        if (auto* ov = r->get<PublisherOverlay>(); ov && !r->destroying()) return ov;
    if (!create) return nullptr;
    SceneObject* root = engine().create("PublisherSim");
    engine().dontDestroyOnLoad(root);
    root->add<ui::Canvas>()->sortingOrder = kOverlayOrder;
    auto* ov = root->add<PublisherOverlay>();
    // The toast first: a full-screen video hides it, as the real player covers
    // everything of the game's.
    buildToast(*ov, root);
    buildVideo(*ov, root);
    return ov;
}

std::string countdownText(double remaining) {
    return std::to_string(int(std::ceil(std::max(remaining, 0.0)))) + " 秒后获得奖励";
}

const char* toastText(std::string_view method) {
    if (method == "ShowAD_YS") return "原生广告 · Native advert";
    if (method == "ShowAD_Panel") return "插屏广告 · Interstitial";
    if (method == "Policy") return "隐私政策 · Privacy policy";
    if (method == "MoreGame") return "更多精彩 · More games";
    return "测试广告 · Test advert";
}

}  // namespace

SimulatedPublisher::SimulatedPublisher(SimulatedPublisherOptions options)
    : options_(options),
      // What the publisher answers the compliance widgets on a phone: the
      // registered name, the mailbox account, and "1" (show) for the links.
      answers_{{"SetGameName", "机甲城市"},
               {"SetEmail", "mechacity"},
               {"SetPolicy", "1"},
               {"SetMoreGame", "1"},
               {"SetZhuXiao", "1"}} {}

void SimulatedPublisher::call(std::string_view method) {
    if (method == "ShowAD_JL") {
        PublisherOverlay* ov = overlay(true);
        if (!ov) return;
        if (ov->playing()) {
            log("ShowAD_JL ignored: a rewarded video is already playing");
            return;
        }
        const double now = engine().realTime();
        ov->videoStart = now;
        ov->videoEnd = now + options_.rewardedSeconds;
        if (auto* t = ov->countdown.get()) t->text = countdownText(options_.rewardedSeconds);
        if (auto* p = ov->progress.get()) p->fillAmount = 0;
        if (SceneObject* v = ov->video.get()) v->setActive(true);
        log("rewarded video started");
    } else if (method == "ShowAD_YS" || method == "ShowAD_Panel" || method == "ShowAD_Test" || method == "Policy" ||
               method == "MoreGame") {
        PublisherOverlay* ov = overlay(true);
        if (!ov) return;
        ov->toastEnd = engine().realTime() + options_.toastSeconds;
        if (auto* t = ov->toastLabel.get()) t->text = toastText(method);
        if (SceneObject* t = ov->toast.get()) t->setActive(true);
        log(std::string(method) + " shown");
    } else if (method == "CleanPackageData") {
        // Account cancellation: the device clears the app's data. Here that is
        // the preference store, so the next start plays as a first run.
        prefs().deleteAll();
        log("CleanPackageData: the app's data is cleared (every stored key deleted)");
        if (PublisherOverlay* ov = overlay(true)) {
            ov->toastEnd = engine().realTime() + options_.toastSeconds;
            if (auto* t = ov->toastLabel.get()) t->text = "账号已注销 · 数据已清除";
            if (SceneObject* t = ov->toast.get()) t->setActive(true);
        }
    } else if (method == "StartGame" || method == "GameExit") {
        log(method);
    } else {
        log("unknown call " + std::string(method) + " dropped");
    }
}

void SimulatedPublisher::call(std::string_view method, std::string_view receiver, std::string_view callback,
                              std::string_view value) {
    auto it = answers_.find(method);
    if (it == answers_.end()) {
        log(std::string(method) + " has no answer here (value \"" + oneLine(value) + "\")");
        return;
    }
    post({std::string(receiver), std::string(callback), it->second});
}

void SimulatedPublisher::share(std::string_view subject, std::string_view text) {
    log("share (not sent): " + oneLine(subject) + " | " + oneLine(text));
}

void SimulatedPublisher::keepScreenOn() { log("keep the screen on"); }

bool SimulatedPublisher::videoPlaying() const {
    PublisherOverlay* ov = overlay(false);
    return ov && ov->playing();
}

void SimulatedPublisher::deliver() {
    if (Engine::exists()) {
        const double now = engine().realTime();
        if (startedAt_ < 0) startedAt_ = now;
        if (!canShowSent_ && now - startedAt_ >= options_.canShowDelay - 1e-9) {
            canShowSent_ = true;
            post({"ADSS", "CanShowSp", ""});
        }
        if (PublisherOverlay* ov = overlay(false)) {
            if (ov->playing()) {
                if (now >= ov->videoEnd - 1e-9) {
                    ov->closeVideo();
                    log("rewarded video watched to the end");
                    post({"ADSS", "RVCallBack", ""});
                } else {
                    const double length = ov->videoEnd - ov->videoStart;
                    if (auto* t = ov->countdown.get()) t->text = countdownText(ov->videoEnd - now);
                    if (auto* p = ov->progress.get()) p->fillAmount = length > 0 ? float((now - ov->videoStart) / length) : 1;
                }
            }
            if (ov->toastEnd >= 0 && now >= ov->toastEnd - 1e-9) {
                ov->toastEnd = -1;
                if (SceneObject* t = ov->toast.get()) t->setActive(false);
            }
        }
    }
    // What was posted above goes out in this same frame: the runtime drains its
    // inbox right after the native host's turn.
}

}  // namespace mecha
