/*
 * Turns the name of a key, as a walk line spells it, into its virtual-key code. The name is
 * lowered once and then tried in turn as an entry of the table, as a single letter or digit, and
 * as a function key; a name that fits none of them gives nothing.
 */
#include "tools/demowalk/WalkKeys.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "01-platform/WindowMessages.h"

namespace {

struct NamedKey {
  std::string_view name;
  int virtualKey;
};

// The names stand in lower case because the lookup compares them with the lowered name; an entry
// with a capital would never match.
constexpr NamedKey kNamedKeys[] = {
    {"enter", platform::VK_RETURN},     {"return", platform::VK_RETURN},  {"space", platform::VK_SPACE},
    {"tab", platform::VK_TAB},          {"backspace", platform::VK_BACK}, {"escape", platform::VK_ESCAPE},
    {"esc", platform::VK_ESCAPE},       {"ctrl", platform::VK_CONTROL},   {"shift", platform::VK_SHIFT},
    {"insert", platform::VK_INSERT},    {"delete", platform::VK_DELETE},  {"home", platform::VK_HOME},
    {"end", platform::VK_END},          {"pageup", platform::VK_PRIOR},   {"pagedown", platform::VK_NEXT},
    {"application", platform::VK_APPS}, {"up", platform::VK_UP},          {"down", platform::VK_DOWN},
    {"left", platform::VK_LEFT},        {"right", platform::VK_RIGHT},
};

}  // namespace

std::optional<int> WalkKeyCode(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == lower) {
      return key.virtualKey;
    }
  }
  if (lower.size() == 1 && ((lower[0] >= 'a' && lower[0] <= 'z') || (lower[0] >= '0' && lower[0] <= '9'))) {
    // Letters and digits are their upper-case characters.
    return std::toupper(static_cast<unsigned char>(lower[0]));
  }
  // At most two digits reach stoi, so it can't overflow, and a lone "f" was already taken as a
  // letter. "f12" gives 12 and so VK_F1 + 11; "f0" and "f13" fall through to nothing.
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f' &&
      std::all_of(lower.begin() + 1, lower.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
    const int number = std::stoi(lower.substr(1));
    if (number >= 1 && number <= 12) {
      // The function keys' codes follow each other from F1.
      return platform::VK_F1 + number - 1;
    }
  }
  return std::nullopt;
}
