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
