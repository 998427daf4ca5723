#pragma once

#include <memory>
#include <string_view>

#include "09-scene/node/effect/CEffectModule.h"

class CEffectNode;
class CScriptCommand;

// The table of effect kinds: each name maps to the factory that builds its module from the effect command's named
// arguments (their defaults and checks), for the node's area, script version and script folder. Filled once, on
// first use; names are compared exactly. Every refused argument is an internal error of the effect node.
using EffectFactory = std::unique_ptr<CEffectModule> (*)(CEffectNode& node, const CScriptCommand& effect);

// The kind's factory, or null for a name outside the table.
EffectFactory FindEffectKind(std::string_view name);
