// The tables that ship with the game as text resources, and the start-up check that they all
// build: a broken shipped table is a broken installation, so the program stops with the fault
// instead of starting a game that cannot load its levels.
#pragma once

#include <string>

namespace quill::ShippedTables {

inline constexpr const char* LevelsResource = "JSON/Levels";
inline constexpr const char* ChaserAIResource = "JSON/ChaserAI";
inline constexpr const char* LevelBiomesResource = "JSON/LevelBiomes";
inline constexpr const char* LevelBiomesRiverResource = "JSON/LevelBiomesRiver";

/// Loads and builds every shipped table. Returns the first fault ("JSON/Levels: ..."), or an
/// empty string when all of them build.
std::string FirstFault();

} // namespace quill::ShippedTables
