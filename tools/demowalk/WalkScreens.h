#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

class CScene;

// The walk's name of a scene: "title", "game", "backlog", "config", "saveload", "script", "story", "eyecatch",
// "report", "select" for the game's screens, "movie" for a timed movie scene, "stage" for any other, "none" for
// no scene.
std::string_view WalkScreenName(CScene* scene);

// The state of a scene that is a state machine.
std::optional<std::int32_t> WalkScreenState(CScene* scene);

// Where Escape leads: the title, or the game with no sub-screen, menu or question over it (the in-game screen with
// no state pushed, the screens between chapters, a movie or a script page). The back log, the settings and the save
// screens are not.
bool IsWalkHomeScreen(CScene* scene);
