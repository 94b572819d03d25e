#pragma once
// The publisher for desktop play (--publisher-sim): it answers the advert
// bridge the way the publisher's library does on a phone, so that reward
// flows, advert gates and widget queries can be played through without a
// device.
//
//   - CanShowSp goes to "ADSS" once, canShowDelay real seconds after the first
//     frame. Like the real host it is a plain message: if no object named ADSS
//     is alive then, it is lost and not sent again.
//   - ShowAD_JL plays a rewarded video: a full-screen overlay above every other
//     canvas with a countdown and a close button. Watched to the end, the
//     overlay closes and RVCallBack goes to "ADSS"; closed early, nothing is
//     paid. A request while a video plays is ignored.
//   - ShowAD_YS, ShowAD_Panel, ShowAD_Test show a short advert toast.
//   - Policy and MoreGame (the compliance links) show a toast naming the page.
//   - CleanPackageData (account cancellation) clears the preference store, as
//     the device clears the app's data, and says so in a toast.
//   - StartGame, GameExit and share are logged, not executed.
//   - The three-text query is answered from a table keyed by method name:
//     {receiver, callback, answer}; methods without an answer get none. By
//     default: SetGameName 机甲城市, SetEmail mechacity, SetPolicy / SetMoreGame /
//     SetZhuXiao 1 (shown); --sim-answer SetPolicy=-1 hides the policy link.
//
// All of it runs in the frame's deliver step on real time, so adverts play
// while the game is paused. The overlay lives on its own object that survives
// scene loads; its objects keep fixed names so tests and scripts can tap them:
//   /PublisherSim/RewardedVideo            the video overlay (inactive when idle)
//   /PublisherSim/RewardedVideo/Countdown/Label
//   /PublisherSim/RewardedVideo/Close      closes early, without a reward
//   /PublisherSim/Toast, /PublisherSim/Toast/Label
#include <map>
#include <string>

#include "platform/native/NativeHost.h"

namespace mecha {

struct SimulatedPublisherOptions {
    double canShowDelay = 1.0;     // real seconds from the first frame to CanShowSp
    double rewardedSeconds = 5.0;  // length of a rewarded video
    double toastSeconds = 1.5;     // how long an advert toast stays
};

class SimulatedPublisher final : public NativeHost {
public:
    explicit SimulatedPublisher(SimulatedPublisherOptions options = {});

    void call(std::string_view method) override;
    void call(std::string_view method, std::string_view receiver, std::string_view callback,
              std::string_view value) override;
    void share(std::string_view subject, std::string_view text) override;
    void keepScreenOn() override;
    bool answersFromOutside() const override { return false; }
    void deliver() override;

    // What the query `method` answers from now on (replaces a default).
    void setAnswer(std::string method, std::string answer) { answers_[std::move(method)] = std::move(answer); }
    // A rewarded video is on screen.
    bool videoPlaying() const;

private:
    SimulatedPublisherOptions options_;
    std::map<std::string, std::string, std::less<>> answers_;
    double startedAt_ = -1;  // real time of the first frame seen
    bool canShowSent_ = false;
};

}  // namespace mecha
