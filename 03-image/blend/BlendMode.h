#pragma once

#include <cstdint>
#include <string_view>

#include "02-base/startup/CGlobalInit.h"

// The 28 blend modes. Scripts and definition files name them; drawing calls pass the id.
enum BlendModeId : int {
  kBlendNone = 0,  // no such mode (an unknown name)
  kBlendNormal = 1,
  kBlendAdd = 2,
  kBlendSub = 3,
  kBlendMultiply = 4,
  kBlendScreen = 5,
  kBlendOverlay = 6,
  kBlendSoftLight = 7,
  kBlendHardLight = 8,
  kBlendVividLight = 9,
  kBlendLinearLight = 10,
  kBlendPinLight = 11,
  kBlendDodge = 12,
  kBlendDodge5 = 13,
  kBlendLinearDodge = 14,
  kBlendBurn = 15,
  kBlendBurn5 = 16,
  kBlendLinearBurn = 17,
  kBlendDarken = 18,
  kBlendLighten = 19,
  kBlendHardMix = 20,
  kBlendDifference = 21,
  kBlendDifference5 = 22,
  kBlendExclusion = 23,
  kBlendDissolve = 24,
  kBlendHue = 25,
  kBlendSaturation = 26,
  kBlendColor = 27,
  kBlendLuminosity = 28,
};

inline constexpr int kBlendModeCount = 28;

inline bool IsValidBlendMode(int mode) { return mode >= 1 && mode <= kBlendModeCount; }

// Fills the name -> id map once; later calls return at once.
void RegisterBlendModes();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kBlendModeNamesGlobal;
// The id of the exactly matching (case-sensitive) name, 0 for an unknown name.
int GetBlendModeId(std::string_view name);

// Whether filling with colour (0xAARRGGBB) in mode can change anything: false for a transparent colour or for the
// mode's neutral colour. A mode outside 1..28 is an internal error.
bool IsBlendColorEffective(int mode, std::uint32_t colour);
// Whether an opaque fill with colour in mode gives a result that does not depend on the destination. A mode outside
// 1..28 is an internal error.
bool IsBlendColorCovering(int mode, std::uint32_t colour);
