/*
 * Turns blend-mode names into ids and answers two questions about a plain fill: whether it can
 * change anything, and whether it hides the destination completely. Name lookups go through a map
 * in a global slot, filled from the name table on first use. The two colour tests do not touch the
 * map; they work from the mode number and the colour alone. An unknown name quietly gives
 * kBlendNone, while an invalid mode number raises an internal error.
 */
#include "03-image/blend/BlendMode.h"

#include <array>
#include <map>
#include <string>

#include "02-base/errors/ErrorReport.h"
#include "02-base/startup/CGlobalSlot.h"

namespace {

// Source-file id of the blend-mode checks in error codes.
constexpr int kBlendModeFileId = 10093;

// The position decides the id: entry i becomes id i + 1, so "Add" at index 1 is kBlendAdd = 2. The
// order must follow BlendModeId, and a missing entry would still compile, leaving an empty name at
// the end.
constexpr std::array<std::string_view, kBlendModeCount> kModeNames = {
    "Normal",      "Add",        "Sub",         "Multiply", "Screen",     "Overlay", "SoftLight",
    "HardLight",   "VividLight", "LinearLight", "PinLight", "Dodge",      "Dodge5",  "LinearDodge",
    "Burn",        "Burn5",      "LinearBurn",  "Darken",   "Lighten",    "HardMix", "Difference",
    "Difference5", "Exclusion",  "Dissolve",    "Hue",      "Saturation", "Color",   "Luminosity",
};

bool g_modesRegistered = false;

// The transparent comparator std::less<> lets find take a string_view without building a
// std::string for each lookup.
constinit CGlobalSlot<std::map<std::string, int, std::less<>>> gModeNames;

}  // namespace

constinit const CGlobalInit kBlendModeNamesGlobal = GlobalSlotInit<gModeNames>("blend-mode name map");

namespace {

std::map<std::string, int, std::less<>>& ModeMap() { return gModeNames.Get(); }

enum class NeutralKind { kNone, kBlack, kWhite, kGrey };

// Groups the modes by the source colour that is treated as leaving the destination unchanged, such
// as white for Multiply. Modes that fall to the default, Normal and Hue among them, have none, so
// any colour that is not fully transparent counts as effective there.
NeutralKind NeutralOf(int mode) {
  switch (mode) {
    case kBlendAdd:
    case kBlendSub:
    case kBlendScreen:
    case kBlendDodge:
    case kBlendDodge5:
    case kBlendLinearDodge:
    case kBlendLighten:
    case kBlendHardMix:
    case kBlendDifference:
    case kBlendDifference5:
    case kBlendExclusion:
      return NeutralKind::kBlack;
    case kBlendMultiply:
    case kBlendBurn:
    case kBlendBurn5:
    case kBlendLinearBurn:
    case kBlendDarken:
      return NeutralKind::kWhite;
    case kBlendOverlay:
    case kBlendSoftLight:
    case kBlendHardLight:
    case kBlendVividLight:
    case kBlendLinearLight:
    case kBlendPinLight:
      return NeutralKind::kGrey;
    default:
      return NeutralKind::kNone;
  }
}

}  // namespace

void RegisterBlendModes() {
  if (g_modesRegistered) {
    return;
  }
  auto& map = ModeMap();
  for (int i = 0; i < kBlendModeCount; ++i) {
    map.emplace(std::string(kModeNames[static_cast<std::size_t>(i)]), i + 1);
  }
  // Set only after the whole table is in. If an insertion throws, the next call runs the loop
  // again and emplace leaves the names already present as they are.
  g_modesRegistered = true;
}

int GetBlendModeId(std::string_view name) {
  RegisterBlendModes();
  const auto& map = ModeMap();
  const auto it = map.find(name);
  return it == map.end() ? kBlendNone : it->second;
}

bool IsBlendColorEffective(int mode, std::uint32_t colour) {
  if (!IsValidBlendMode(mode)) {
    RaiseInternalError(kBlendModeFileId, 139);
  }
  if ((colour >> 24) == 0) {
    return false;
  }
  // The neutral colour must match exactly and the alpha no longer matters: in Multiply 0x80FFFFFF
  // has no effect, but 0x80FFFFFE does. For the grey group 0x808080 is neutral and 0x7F7F7F is
  // not.
  const std::uint32_t rgb = colour & 0xFFFFFFu;
  switch (NeutralOf(mode)) {
    case NeutralKind::kBlack:
      return rgb != 0x000000u;
    case NeutralKind::kWhite:
      return rgb != 0xFFFFFFu;
    case NeutralKind::kGrey:
      return rgb != 0x808080u;
    case NeutralKind::kNone:
      break;
  }
  return true;
}

bool IsBlendColorCovering(int mode, std::uint32_t colour) {
  if (!IsValidBlendMode(mode)) {
    RaiseInternalError(kBlendModeFileId, 221);
  }
  // Any alpha below 255 lets some of the destination through, so 0xFF000000 covers in Multiply
  // while 0xFE000000 does not.
  if ((colour >> 24) != 0xFFu) {
    return false;
  }
  const std::uint32_t rgb = colour & 0xFFFFFFu;
  switch (mode) {
    case kBlendNormal:
    case kBlendDissolve:
      return true;
    case kBlendAdd:
    case kBlendSub:
    case kBlendScreen:
    case kBlendDodge:
    case kBlendDodge5:
    case kBlendLinearDodge:
    case kBlendLighten:
    case kBlendHardMix:
      return rgb == 0xFFFFFFu;
    case kBlendMultiply:
    case kBlendBurn:
    case kBlendBurn5:
    case kBlendLinearBurn:
    case kBlendDarken:
      return rgb == 0x000000u;
    case kBlendHardLight:
    case kBlendVividLight:
    case kBlendLinearLight:
    case kBlendPinLight:
    case kBlendLuminosity:
      return rgb == 0xFFFFFFu || rgb == 0x000000u;
    // Modes such as Overlay, Difference and Hue are never reported as covering, whatever the
    // colour.
    default:
      return false;
  }
}
