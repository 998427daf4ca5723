/*
 * Turns a script's `effect` value into the transition command that goes into compiled statements.
 * Both readers take a plain name or a command value and look it up first in the host's table of
 * defined effects, so a defined effect hides a built-in one of the same name. What matches no
 * accepted form is raised as an error and not replaced by a default. The result is written to
 * `transition`, the caller's object.
 */
#include "15-game/adventure/compiler/AdvEffectReaders.h"

#include <string>

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptCommand.h"
#include "10-action/transition/TransitionTable.h"
#include "15-game/adventure/compiler/AdvErrors.h"
#include "15-game/adventure/compiler/AdvPaths.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"
#include "15-game/adventure/compiler/IAdvCompileHost.h"

namespace {

bool IsBuiltIn(const std::string& name) { return name == "Fade" || FindTransition(name) != nullptr; }

// "Universal" with the mask's full path under the compiler's basePath.
CScriptCommand MaskTransition(const CAdvCompiler& compiler, const std::string& mask, std::int32_t fade) {
  CScriptCommand transition("Universal");
  transition.AddString("mask", MakeResourcePath(compiler.GetBasePath(), mask).GetFullPath());
  transition.AddInt("fade", fade);
  return transition;
}

}  // namespace

void ReadFlipEffect(const CAdvCompiler& compiler, const CScriptValue& effect, CScriptCommand& transition) {
  const CAdvCallDefTable& defined = compiler.GetHost()->GetFlipEffects();
  if (effect.GetKind() == kKindString) {
    const std::string& name = effect.GetString();
    if (defined.contains(name)) {
      transition = CScriptCommand(name);
    } else if (name.find('.') != std::string::npos) {
      // A bare mask name has no place for a fade, so 8 is used; the command form below starts from
      // 0 instead.
      transition = MaskTransition(compiler, name, 8);
    } else if (IsBuiltIn(name)) {
      transition = CScriptCommand(name);
    } else {
      RaiseSintaxError(kAdvEffectFileId, 44);
    }
    return;
  }
  // Only the two kinds are accepted, and this check must precede the dereference of GetCommand().
  if (effect.GetKind() != kKindCommand) {
    RaiseSintaxError(kAdvEffectFileId, 49);
  }
  const CScriptCommand& command = *effect.GetCommand();
  const std::string& name = command.GetName();
  if (defined.contains(name)) {
    // Copied whole: a defined effect keeps the arguments the script gave it.
    transition = command;
  } else if (name == "Universal") {
    std::string mask;
    std::int32_t fade = 0;
    command.GetArgs({CArgEntry::String("mask", mask), CArgEntry::Int("fade", fade)});
    // A fade of 0 passes; a negative one, or a `Universal` without a mask, is refused.
    if (mask.empty() || fade < 0) {
      RaiseInternalError(kAdvEffectFileId, 61);
    }
    transition = MaskTransition(compiler, mask, fade);
  } else if (IsBuiltIn(name)) {
    // A built-in transition takes no parameters from the script.
    transition = CScriptCommand(name);
  } else {
    RaiseSintaxError(kAdvEffectFileId, 68);
  }
}

void ReadActionEffect(const CAdvCompiler& compiler, const CScriptValue& effect, CScriptCommand& transition) {
  const CAdvCallDefTable& defined = compiler.GetHost()->GetActionEffects();
  if (effect.GetKind() == kKindString) {
    const std::string& name = effect.GetString();
    if (defined.contains(name)) {
      transition = CScriptCommand(name);
    } else if (name == "Fade") {
      transition = CScriptCommand("Fade");
    } else {
      // Mask images and built-in transitions change the whole screen: not inside an action block.
      RaiseSintaxError(kAdvEffectFileId, 83);
    }
    return;
  }
  if (effect.GetKind() != kKindCommand) {
    RaiseSintaxError(kAdvEffectFileId, 88);
  }
  const CScriptCommand& command = *effect.GetCommand();
  if (defined.contains(command.GetName())) {
    transition = command;
  } else if (command.GetName() == "Fade") {
    // Rebuilt from the name alone, so arguments written on `Fade` are dropped here, as for
    // built-in transitions in ReadFlipEffect.
    transition = CScriptCommand("Fade");
  } else {
    RaiseSintaxError(kAdvEffectFileId, 96);
  }
}
