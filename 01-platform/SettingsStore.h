#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The small store of per-user values that stands where the registry stood. Values are addressed like registry
// values: a key path of names separated by '\' ("Software\Maker\Product") and a value name; both are compared
// case-blind, as the registry does.
//
// The store is the text file "$XDG_CONFIG_HOME/moonquill/settings.ini" (else ~/.config/...), UTF-8, one section per
// key path and one "name=value" line per value:
//   [Software\Thornbeacon cobalt\Vesprin Rezoz]
//   UserData=/home/me/Games/Vesprin
// Lines starting with ';' or '#' are comments. Without a display (MOONQUILL_HEADLESS=1) the store is read from a
// folder the test names (and holds nothing until one is named), so headless runs never see the user's values.

// The value as engine text (code page 932); nothing when the key, the value or the file is missing, or the value
// cannot be written in that code page.
std::optional<std::string> ReadSettingString(std::string_view keyPath, std::string_view valueName);

// The folder holding "settings.ini" (host path); empty when the store has none.
std::string SettingsStoreFolder();

// Tests: the store is read from this folder; nothing returns to the platform's own.
void OverrideSettingsStoreFolder(std::optional<std::string> folder);

}  // namespace platform
