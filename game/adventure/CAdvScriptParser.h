#pragma once

#include "script/compiler/CScriptCompiler.h"

// The engine script compiler as the system screens and the class-definition files use it: the engine's language
// extended by the adventure statements (backgrounds, characters, sprites and faces built by name, music and effect
// loads, character voices, back-log borders). The statements join with the adventure layer; until then the dialect
// is the engine's language at the screens' level.
class CAdvScriptParser : public CScriptCompiler {
 public:
  // The screens' language level.
  static constexpr int kLevel = 600;

  using CScriptCompiler::CScriptCompiler;
};
