#include "tools/demowalk/WalkExplorer.h"

#include <array>
#include <sstream>
#include <string_view>
#include <vector>

#include "01-platform/MessageBox.h"
#include "01-platform/WindowMessages.h"
#include "07-app/config/KeyMap.h"
#include "tools/demowalk/WalkKeys.h"
#include "tools/demowalk/WalkTargets.h"

namespace {

constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 600;

// The keys with a slot in the key map besides the F-keys, Return, Space, Ctrl and the arrows.
constexpr std::array<std::string_view, 9> kOtherMappedKeys = {"backspace", "shift",  "pageup", "pagedown",   "home",
                                                              "end",       "insert", "delete", "application"};

// Chances of the inputs, per thousand, in the order Input draws them.
enum : std::uint32_t {
  kChanceTarget = 365,
  kChancePoint = 60,
  kChanceRightClick = 30,
  kChanceReturn = 70,
  kChanceSpace = 50,
  kChanceEscape = 50,
  kChanceArrow = 80,
  kChanceTab = 30,
  kChanceChord = 20,
  kChanceEscapeHome = 15,
  kChanceHoldCtrl = 30,
  kChanceCtrl = 10,
  kChanceFunctionKey = 50,
  kChanceOtherKey = 30,
  kChanceWheelUp = 35,
  kChanceWheelDown = 45,
  // What remains of the thousand closes the window.
};

WalkCommand CommandOf(const std::string& text) {
  WalkParseError error;
  std::optional<WalkScript> walk = ParseWalk(text, error);
  // Every text made here is a walk line; a fault here is the explorer's own.
  return walk && walk->commands.size() == 1 ? std::move(walk->commands.front()) : WalkCommand{};
}

}  // namespace

CWalkExplorer::CWalkExplorer(std::uint64_t seed) : random_(seed) {}

std::uint32_t CWalkExplorer::Below(std::uint32_t count) {
  return count == 0 ? 0 : static_cast<std::uint32_t>(random_() % count);
}

int CWalkExplorer::Between(int low, int high) {
  return low + static_cast<int>(Below(static_cast<std::uint32_t>(high - low + 1)));
}

WalkCommand CWalkExplorer::Next(CScene* scene) {
  const bool input = inputNext_;
  inputNext_ = !inputNext_;
  return CommandOf(input ? Input(scene) : Wait());
}

std::string CWalkExplorer::Wait() {
  const std::uint32_t kind = Below(1000);
  int frames = 0;
  if (kind < 550) {
    frames = Between(1, 8);
  } else if (kind < 850) {
    frames = Between(9, 40);
  } else if (kind < 970) {
    frames = Between(41, 180);
  } else {
    frames = Between(181, 600);
  }
  return "frames " + std::to_string(frames);
}

std::string CWalkExplorer::Input(CScene* scene) {
  std::uint32_t kind = Below(1000);
  const auto take = [&kind](std::uint32_t chance) {
    if (kind < chance) {
      return true;
    }
    kind -= chance;
    return false;
  };
  const auto point = [this]() {
    return std::to_string(Below(kPictureWidth)) + " " + std::to_string(Below(kPictureHeight));
  };
  if (take(kChanceTarget)) {
    const std::vector<WalkTarget> targets = CollectWalkTargets(scene);
    if (targets.empty()) {
      return "click " + point();
    }
    const CRect& bounds = targets[Below(static_cast<std::uint32_t>(targets.size()))].bounds;
    // Somewhere in the middle half of the target, where its picture surely takes the click.
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    const int x = bounds.left + width / 4 + static_cast<int>(Below(static_cast<std::uint32_t>(width / 2 + 1)));
    const int y = bounds.top + height / 4 + static_cast<int>(Below(static_cast<std::uint32_t>(height / 2 + 1)));
    return "click " + std::to_string(std::min(x, kPictureWidth - 1)) + " " +
           std::to_string(std::min(y, kPictureHeight - 1));
  }
  if (take(kChancePoint)) {
    return "click " + point();
  }
  if (take(kChanceRightClick)) {
    return "right-click " + point();
  }
  if (take(kChanceReturn)) {
    return "key return";
  }
  if (take(kChanceSpace)) {
    return "key space";
  }
  if (take(kChanceEscape)) {
    return "key escape";
  }
  if (take(kChanceArrow)) {
    static constexpr std::array<const char*, 4> kArrows = {"up", "down", "left", "right"};
    return std::string("key ") + kArrows[Below(4)];
  }
  if (take(kChanceTab)) {
    // Forward mostly, and back as Shift+Tab, with the Shift pressed first as a player's.
    return Below(3) == 0 ? "key shift+tab" : "key tab";
  }
  if (take(kChanceChord)) {
    // A key pressed while another is held: each is let go by its own release (Enter held, Tab tapped, Enter let go).
    static constexpr std::array<const char*, 2> kHeld = {"return", "space"};
    static constexpr std::array<const char*, 6> kTapped = {"tab", "down", "up", "left", "right", "escape"};
    return std::string("key ") + kHeld[Below(2)] + "+" + kTapped[Below(6)];
  }
  if (take(kChanceEscapeHome)) {
    return "escape-home 6";
  }
  if (take(kChanceHoldCtrl)) {
    return "hold ctrl " + std::to_string(Between(10, 240));
  }
  if (take(kChanceCtrl)) {
    return "key ctrl";
  }
  if (take(kChanceFunctionKey)) {
    return "key " + MappedKey(true);
  }
  if (take(kChanceOtherKey)) {
    return "key " + MappedKey(false);
  }
  if (take(kChanceWheelUp)) {
    return "wheel up";
  }
  if (take(kChanceWheelDown)) {
    return "wheel down";
  }
  return "close";
}

std::string CWalkExplorer::MappedKey(bool functionKeys) {
  std::vector<std::string> keys;
  if (functionKeys) {
    for (int number = 1; number <= 12; ++number) {
      if (GetKeyFunction(platform::VK_F1 + number - 1) > kKeyFunctionNone) {
        keys.push_back("f" + std::to_string(number));
      }
    }
  } else {
    for (const std::string_view name : kOtherMappedKeys) {
      const std::optional<int> code = WalkKeyCode(name);
      if (code && GetKeyFunction(*code) > kKeyFunctionNone) {
        keys.emplace_back(name);
      }
    }
  }
  // The draw is made whatever the list holds, so that a changed key map changes only this step.
  const std::uint32_t which = Below(12);
  return keys.empty() ? "space" : keys[which % keys.size()];
}

int CWalkExplorer::Answer() { return Below(2) == 0 ? platform::IDYES : platform::IDNO; }

std::string CWalkExplorer::Save() const {
  std::ostringstream text;
  text << (inputNext_ ? 1 : 0) << ' ' << random_;
  return text.str();
}

bool CWalkExplorer::Restore(const std::string& text) {
  std::istringstream stream(text);
  int inputNext = 0;
  std::mt19937_64 random;
  stream >> inputNext >> random;
  if (stream.fail() || (inputNext != 0 && inputNext != 1)) {
    return false;
  }
  inputNext_ = inputNext == 1;
  random_ = random;
  return true;
}
