#pragma once

#include <string>
#include <vector>

#include "02-base/math/CRect.h"

class CNodeBase;
class CScene;

// A place on the screen that a player would click: a control that takes input now (an enabled button, slider or
// hit area that is shown), or an item of a choice that waits for the player.
struct WalkTarget {
  // The node's path from the screen's root.
  std::string path;
  // Where it takes clicks, in the game's 800 x 600 picture; never empty.
  CRect bounds;
};

// The targets of the scene, the nested stages' included, in the order of their paths; none for a scene that is no
// stage.
std::vector<WalkTarget> CollectWalkTargets(CScene* scene);

// Where the node takes clicks in the 800 x 600 picture: its hit area, or what it draws when it has none; empty when
// it shows nothing.
CRect WalkClickBounds(CNodeBase& node);
