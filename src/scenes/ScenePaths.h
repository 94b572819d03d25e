// Written by tools/make_scenes.py (tools/scenes/scene_paths.py); rerun it rather than edit this.
// The paths of the interface elements that the game's code, the QA bot and the tests press and
// read, by scene, with each element's pad buttons and phone spot; and the levels' table.
#pragma once

namespace mecha {

namespace levels {

// The levels, in play order (the table in tools/scenes/levels.py).
inline constexpr int kLevelCount = 20;
// Level n's objective (index n - 1) waits for the key, or the freed prisoner, besides the kills.
inline constexpr bool kNeedsKey[kLevelCount] = {
    true, false, false, false, false, false, false, true, false, false,
    false, false, false, false, true, false, false, false, false, false,
};

}  // namespace levels

namespace robots {

// The robots, in the shop's order (the table in tools/scenes/robots.py).
inline constexpr int kCount = 3;
// The one with the least health: the novice's robot in the QA bot's run.
inline constexpr int kWeakest = 1;

}  // namespace robots

namespace paths::Splash {

inline constexpr const char* kPrivacyNotice = "/Splash/policy";
// pad X
inline constexpr const char* kRead = "/Splash/policy/Box/Read";
// pad Y
inline constexpr const char* kFull = "/Splash/policy/Box/Full";
// pad A
inline constexpr const char* kAgree = "/Splash/policy/Box/Agree";
// pad B
inline constexpr const char* kRefuse = "/Splash/policy/Box/Refuse";
inline constexpr const char* kReminder = "/EyeProtection/Reminder";
// pad A, B (Escape)
inline constexpr const char* kReminderOK = "/EyeProtection/Reminder/Box/OK";

}  // namespace paths::Splash

namespace paths::Policy {

// pad X
inline constexpr const char* kPolicy = "/Canvas/Box/Policy";
// pad A
inline constexpr const char* kAgree = "/Canvas/Box/Agree";
// pad B
inline constexpr const char* kRefuse = "/Canvas/Box/Refuse";

}  // namespace paths::Policy

namespace paths::MainMenu {

// pad X
inline constexpr const char* kMore = "/Canvas/Menu/Buttons/More";
// pad Y
inline constexpr const char* kShare = "/Canvas/Menu/Buttons/Share";
// pad B (Escape)
inline constexpr const char* kExit = "/Canvas/Menu/Buttons/Exit";
// pad A
inline constexpr const char* kPlay = "/Canvas/Menu/PlayGroup/Play";
// pad Back
inline constexpr const char* kSound = "/Canvas/Menu/Sound";
// pad A
inline constexpr const char* kRate = "/Canvas/RateDialog/Box/Rate";
// pad B (Escape)
inline constexpr const char* kRateDialogClose = "/Canvas/RateDialog/Box/Close";
// pad A
inline constexpr const char* kYes = "/Canvas/ExitDialog/Box/Yes";
// pad B (Escape)
inline constexpr const char* kNo = "/Canvas/ExitDialog/Box/No";
// pad B (Escape)
inline constexpr const char* kCrossPromoClose = "/Canvas/CrossPromo/Box/Close";
// pad A
inline constexpr const char* kInstall = "/Canvas/Interstitial/Panel/Install";
// pad B (Escape)
inline constexpr const char* kPanelClose = "/Canvas/Interstitial/Panel/Close";
inline constexpr const char* kLoadingCover = "/Canvas/LoadingCover";

}  // namespace paths::MainMenu

namespace paths::Home {

// pad B (Escape)
inline constexpr const char* kBack = "/Canvas/Back";
// pad A
inline constexpr const char* kStart = "/Canvas/Start";
inline constexpr const char* kHubCoinUse = "/AdMore/主页/CoinUse";
// pad A
inline constexpr const char* kSignInDay1 = "/AdMore/签到/主签到/Day1/guang";
// pad A
inline constexpr const char* kSignInDay2 = "/AdMore/签到/主签到/Day2/guang";
// pad A
inline constexpr const char* kSignInDay3 = "/AdMore/签到/主签到/Day3/guang";
// pad A
inline constexpr const char* kSignInDay4 = "/AdMore/签到/主签到/Day4/guang";
// pad A
inline constexpr const char* kSignInDay5 = "/AdMore/签到/主签到/Day5/guang";
// pad A
inline constexpr const char* kSignInDay6 = "/AdMore/签到/主签到/Day6/guang";
// pad A
inline constexpr const char* kSignInDay7 = "/AdMore/签到/主签到/Day7/guang";
// pad X
inline constexpr const char* kHomeBtn = "/AdMore/体力/Box/Top/HomeBtn";
inline constexpr const char* kReminder = "/EyeProtection/Reminder";
// pad A, B (Escape)
inline constexpr const char* kReminderOK = "/EyeProtection/Reminder/Box/OK";

}  // namespace paths::Home

namespace paths::InappScene {

inline constexpr const char* kCelebration = "/Canvas/Celebration";
// pad B (Escape)
inline constexpr const char* kBack = "/Canvas/Header/Back";
// pad Y
inline constexpr const char* kCoinsVideo = "/Canvas/Header/Coins/Video";
// pad DPadLeft
inline constexpr const char* kPrevious = "/Canvas/Previous";
// pad DPadRight
inline constexpr const char* kNext = "/Canvas/Next";
// pad A
inline constexpr const char* kBuy = "/Canvas/Buy";
// pad A
inline constexpr const char* kPlay = "/Canvas/Play";
// pad A
inline constexpr const char* kBuyPanelVideo = "/Canvas/BuyPanel/Box/Video";
// pad B (Escape)
inline constexpr const char* kClose = "/Canvas/BuyPanel/Box/Close";

}  // namespace paths::InappScene

namespace paths::LevelManager {

// pad B (Escape)
inline constexpr const char* kBack = "/Canvas/Back";
inline constexpr const char* kLevelIcons = "/Canvas/Levels";
inline constexpr const char* kResetFlags = "/Canvas/Tools/ResetFlags";
inline constexpr const char* kResetAll = "/Canvas/Tools/ResetAll";
inline constexpr const char* kNextOpen = "/Canvas/Tools/NextOpen";
inline constexpr const char* kResetConfirm = "/Canvas/ResetConfirm";
inline constexpr const char* kResetConfirmYes = "/Canvas/ResetConfirm/Box/Yes";
// pad A, B (Escape)
inline constexpr const char* kResetConfirmNo = "/Canvas/ResetConfirm/Box/No";
inline constexpr const char* kClearConfirm = "/Canvas/ClearConfirm";
inline constexpr const char* kClearConfirmYes = "/Canvas/ClearConfirm/Box/Yes";
// pad A, B (Escape)
inline constexpr const char* kClearConfirmNo = "/Canvas/ClearConfirm/Box/No";

}  // namespace paths::LevelManager

namespace paths::MainScene {

inline constexpr const char* kHeroCamera = "/HeroCamera";
// pad Start (Escape)
inline constexpr const char* kPauseButton = "/Canvas/HUD/PauseButton";
inline constexpr const char* kMoveStick = "/Canvas/Controls/Sticks/MoveStick";
// phone spot (-135, 135) 150 x 150
inline constexpr const char* kAttackButton = "/Canvas/Controls/Sticks/AttackButton";
// phone spot (-330, 90) 124 x 124
inline constexpr const char* kJumpButton = "/Canvas/Controls/RobotControls/GroundControls/JumpButton";
// phone spot (-110, 320) 100 x 100
inline constexpr const char* kBoostButton = "/Canvas/Controls/RobotControls/GroundControls/BoostButton";
// phone spot (-330, 90) 124 x 124
inline constexpr const char* kFlyToggle = "/Canvas/Controls/RobotControls/FlyButton";
// phone spot (-320, 260) 120 x 120
inline constexpr const char* kFlyUp = "/Canvas/Controls/RobotControls/FlyUp";
// phone spot (-330, 90) 124 x 124
inline constexpr const char* kFlyDown = "/Canvas/Controls/RobotControls/FlyDown";
// pad RightShoulder; phone spot (-140, 295) 116 x 116
inline constexpr const char* kPower1 = "/Canvas/Controls/RobotControls/Power1";
// pad RightTrigger; phone spot (-140, 295) 116 x 116
inline constexpr const char* kPower2 = "/Canvas/Controls/RobotControls/Power2";
// pad LeftTrigger; phone spot (-135, 135) 150 x 150
inline constexpr const char* kPickButton = "/Canvas/Controls/RobotControls/PickButton";
// pad LeftTrigger; phone spot (-135, 135) 150 x 150
inline constexpr const char* kThrowButton = "/Canvas/Controls/RobotControls/ThrowButton";
// pad Y; phone spot (-320, 260) 120 x 120
inline constexpr const char* kCarButton = "/Canvas/Controls/CarButton";
inline constexpr const char* kSteeringWheel = "/Canvas/Controls/CarControls/SteeringWheel";
// phone spot (-130, 140) 124 x 176
inline constexpr const char* kAccelerator = "/Canvas/Controls/CarControls/Accelerator";
// phone spot (-300, 115) 116 x 144
inline constexpr const char* kBrake = "/Canvas/Controls/CarControls/Brake";
// pad Y; phone spot (-150, 300) 116 x 116
inline constexpr const char* kRobotButton = "/Canvas/Controls/CarControls/RobotButton";
inline constexpr const char* kInstructionPanel = "/Canvas/InstructionPanel";
// pad A
inline constexpr const char* kInstructionContinue = "/Canvas/InstructionPanel/Box/Continue";
// pad B (Escape)
inline constexpr const char* kInstructionHome = "/Canvas/InstructionPanel/Box/Home";
inline constexpr const char* kStoryPanel = "/Canvas/StoryPanel";
// pad A
inline constexpr const char* kStoryContinue = "/Canvas/StoryPanel/Box/Continue";
inline constexpr const char* kPausePanel = "/Canvas/PausePanel";
// pad A, B (Escape), Start
inline constexpr const char* kResume = "/Canvas/PausePanel/Box/Resume";
// pad X
inline constexpr const char* kPausePanelRestart = "/Canvas/PausePanel/Box/Restart";
// pad Y
inline constexpr const char* kPausePanelHome = "/Canvas/PausePanel/Box/Home";
// pad Back
inline constexpr const char* kExit = "/Canvas/PausePanel/Box/Exit";
// pad A
inline constexpr const char* kYes = "/Canvas/PausePanel/ExitConfirm/Box/Yes";
// pad B (Escape)
inline constexpr const char* kNo = "/Canvas/PausePanel/ExitConfirm/Box/No";
inline constexpr const char* kFailedPanel = "/Canvas/FailedPanel";
// pad A
inline constexpr const char* kFailedPanelRestart = "/Canvas/FailedPanel/Box/Restart";
// pad B (Escape)
inline constexpr const char* kFailedPanelHome = "/Canvas/FailedPanel/Box/Home";
inline constexpr const char* kMissionCompletePanel = "/Canvas/MissionCompletePanel";
// pad A
inline constexpr const char* kNext = "/Canvas/MissionCompletePanel/Box/Next";
// pad B (Escape)
inline constexpr const char* kMissionCompletePanelHome = "/Canvas/MissionCompletePanel/Box/Home";
// pad Y
inline constexpr const char* kRate = "/Canvas/MissionCompletePanel/Box/Rate";

}  // namespace paths::MainScene

}  // namespace mecha
