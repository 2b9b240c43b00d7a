#pragma once

#include <string_view>

namespace sevenfold::StoreKeys {

// Every key the game keeps in the device's key-value store. Besides these, each game id is a
// key of its own: string, that game's saved GameState JSON; absent = no saved game; written by
// UserProgress::SaveGameState. No key is ever deleted. The advertising layer keeps entries of
// its own in the same store; the game never touches them.

// string, the progress record's JSON; absent = "{}"; written by UserProgress::Save.
inline constexpr std::string_view UserProgress = "UserProgress";
// int 0/1, a last chance was granted; default 0; game selector writes 0, last-chance offer 1.
inline constexpr std::string_view LastChanceActive = "LastChangeActive";
// int, the current game's top score for the leaderboard; default 0; written by score counters.
inline constexpr std::string_view BestScore = "BestScore";
// int, 1 sound on, 0 off; default 1; written by the mute toggle.
inline constexpr std::string_view Sfx = "Sfx";
// int 0/1, the intro preview was closed; default 0 (preview shown); written by the preview.
inline constexpr std::string_view IntroClosed = "game";
// string, the player's nick or guest name; default "" (absence tested); login prompt, leaderboard.
inline constexpr std::string_view PlayerName = "PlayerName";
// int, the player's id given by the server; default 0 (absence tested); leaderboard screens.
inline constexpr std::string_view PlayerId = "PlayerID";
// int 0/1, the server confirmed the registration; default 0; leaderboard screens write 1.
inline constexpr std::string_view RegistrationConfirmed = "KontrolEdildiMi";
// string, name of the best row of the fetched score list; default ""; leaderboard screens.
inline constexpr std::string_view DisplayName = "DisplayName";
// int, score of that best row; default 0; leaderboard screens (read by nobody).
inline constexpr std::string_view DisplayScore = "DisplayScore";

}  // namespace sevenfold::StoreKeys
