#pragma once

#include <optional>
#include <string>

namespace platform {

// The per-user folders the game can keep its user data in, as this platform names them (host paths: UTF-8, '/',
// no trailing '/'):
//   ApplicationData  $XDG_DATA_HOME (else ~/.local/share)
//   Documents        the XDG documents folder of ~/.config/user-dirs.dirs (else ~/Documents)
//   SavedGames       $XDG_DATA_HOME/games, created when missing
// Without a display (MOONQUILL_HEADLESS=1) the same three live under one folder of the temporary directory, so a
// headless run never touches the user's own; tests name that folder themselves.
enum class SpecialFolder { ApplicationData, Documents, SavedGames };

// Nothing when the folder cannot be named (or, for SavedGames, created).
std::optional<std::string> GetSpecialFolderPath(SpecialFolder folder);

// Tests: the three folders become <root>/AppData, <root>/Documents and <root>/SavedGames; nothing restores the
// platform's own.
void OverrideSpecialFolderRoot(std::optional<std::string> root);

}  // namespace platform
