#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGameScreen;
class CNodeBase;
class CPixelBuffer;
class CSubStage;

// What the two adventure modes build and do alike on the in-game screen.

// The engine script of the System layer (control bar, menu, state labels, the wait icon's class).
inline constexpr const char* kAdventureSystemScript = "ZAZazadoz\\Script\\Adventure.txt";
// Nodes of the view the modes reach by path: the message window's text and the wait icon.
inline constexpr const char* kMessageTextPath = "System/Message/Text";
inline constexpr const char* kWaitIconPath = "System/Wait";

// The System layer: a sub-stage of 800 x 600 at depth 200 running the System script from "Main", added under the
// screen's root at "System" and started; scripts may not delete it.
CSubStage& BuildSystemLayer(CGameScreen& screen);
// Brings the System layer's value from 1 to 0: at once and again over 300 ms.
void SettleSystemLayer(CGameScreen& screen);

// The screen drawn into an 800 x 600 picture with the System layer, the Game layer's opacity group (its shared
// value) and the given nodes hidden; all come back afterwards. Null without a System and a Game layer.
std::unique_ptr<CPixelBuffer> SnapshotWithout(CGameScreen& screen, const std::vector<CNodeBase*>& hidden);

// Finishes every text of the layer still typing (a text to its typed-out state 3, a dynamic text to 4) and marks
// a wait of the layer for nodes (whatever action kind it waits for) as finished; the number of texts finished.
std::int32_t FinishLayerTyping(CSubStage& layer);

// The auto wait from a text length, the mode's two wait figures and the configuration's "ActionSpeed" and
// "AutoWait"; with the voice rule the first part is taken off again.
struct AutoWaitParts {
  std::int32_t base;
  std::int32_t total;
};
AutoWaitParts ComputeAutoWait(std::int32_t length, std::int32_t charWait, std::int32_t baseWait);
