#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "14-compiler/CreateNodeArgs.h"
#include "15-game/adventure/compiler/AdvNamedArgs.h"

class CCompiledBlock;
class CNodeBase;

// The arguments every scene-node command of the adventure script reads first: the node's name below "Space/Field",
// its placement, depth and flags.
struct CFieldNodeArgs : CNodePlacement {
  std::string name;
  std::int32_t z = 0;
  CScriptValue propagation = MakeBoolValue(true);
  std::string hit = "Detail";

  // The common arguments in their order, then the command's own.
  std::vector<CAdvArg> With(std::initializer_list<CAdvArg> own);
};

// Checks the placement, then appends the statement that creates the prototype at "Space/Field/<name>" (it gets
// the language level of the adventure scripts and the flags), the statements that place it, and its instant
// entrance. Every fault of its own is a "Sintax Error" of the main-map commands.
void CreateFieldNode(const CFieldNodeArgs& args, CCompiledBlock& block, std::unique_ptr<CNodeBase> prototype);

// The language level of the nodes the adventure scripts make.
inline constexpr std::int32_t kAdvNodeLevel = 600;
