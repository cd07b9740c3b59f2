#pragma once
#include <array>
#include <string_view>

namespace farm::scenes {

// The nine scenes of the game, by the names they are loaded with.
inline constexpr std::string_view kTitle = "MAINSCENE";
inline constexpr std::string_view kFarmMap = "Selection Scene";
inline constexpr std::string_view kCowYard = "CowScene";
inline constexpr std::string_view kHorseYard = "HorseScene";
inline constexpr std::string_view kSheepYard = "SheepScene";
inline constexpr std::string_view kHenHouse = "HenScene";
inline constexpr std::string_view kFishing = "FishingScene";
// The planting garden and the scene the piano leads on to are both gardens to a reader;
// their constants carry the scene names themselves so that one is never taken for the other.
inline constexpr std::string_view kPlantScene = "PLantScene";
inline constexpr std::string_view kGardenScene = "Garden";

inline constexpr std::array<std::string_view, 9> kAll{kTitle,    kFarmMap, kCowYard,    kHorseYard,  kSheepYard,
                                                      kHenHouse, kFishing, kPlantScene, kGardenScene};

// The scene the game opens on.
inline constexpr std::string_view kFirst = kTitle;

}  // namespace farm::scenes
