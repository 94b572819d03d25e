#pragma once
// Every preference key the game uses, with the default its readers assume. No
// other file spells a key. Values are 32-bit signed integers or texts; flags are
// 1 for set and 0 for clear.
#include <string>
#include <string_view>

namespace mecha::keys {

// The coin balance.
inline constexpr const char* Score = "Score";
inline constexpr int ScoreDefault = 0;
// The level being played, 1-based; every reader takes level 1 when none is stored.
inline constexpr const char* CurrentLevel = "CurrentLevel";
inline constexpr int CurrentLevelDefaultInLevel = 1;
// Index (0-based) of the robot chosen to play, in the shop's robot order.
inline constexpr const char* CurrentItemInPlay = "CurrentItemInPlay";
inline constexpr int CurrentItemInPlayDefault = 0;
// Read by the publisher's start-game shortcut; nothing writes it.
inline constexpr const char* BareLevel = "Level";
inline constexpr int BareLevelDefault = 0;

// Completion flag of level n: "Level" followed by the digits of n ("Level1").
inline std::string levelFlag(int n) { return "Level" + std::to_string(n); }
inline constexpr int LevelFlagDefault = 0;
// Ownership of a robot: "item" followed by the name of its object in the shop.
inline std::string itemOwned(std::string_view robotObjectName) { return "item" + std::string(robotObjectName); }
inline constexpr int ItemOwnedDefault = 0;

// The publisher's sign-in, lottery and stamina panel keeps its own balance.
inline constexpr const char* Coin = "Coin";
inline constexpr const char* TiLi = "TiLi";
inline constexpr const char* TiLiFirst = "TiLiFirst";
inline constexpr const char* BeforeTime = "beforeTime";
inline constexpr const char* BeforeTimeDefault = "0";
inline constexpr const char* Day = "DAY";
inline constexpr const char* Week = "WEEK";
inline constexpr int SignInDefault = 0;  // Coin, TiLi, TiLiFirst, DAY, WEEK

}  // namespace mecha::keys
