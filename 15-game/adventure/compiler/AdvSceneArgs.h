#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "05-script/CScriptValue.h"
#include "10-action/EasingCurve.h"
#include "15-game/adventure/actions/AdvTransition.h"
#include "15-game/adventure/actions/BackCharActions.h"
#include "15-game/adventure/actions/SpriteActions.h"

struct CAdvArg;
class CAdvCompiler;
class CCompiledBlock;
class CScriptCommand;

// What the scene commands of the three maps share: the field paths, the readers of the picture commands' arguments
// and the flip frame. The level (AdvLevel) chooses the source-file id of the faults and which effect reader, if
// any, a command has: the flip form in the main map, the action form in an action block, none in a flip block.

// The source-file id of a level's scene-command faults.
int SceneFileId(int level);
// "Space/Field" for the empty name (the whole field), else "Space/Field/<name>".
std::string FieldTarget(const std::string& name);
// "Space/Field/<name>", also for the empty name.
std::string FieldObjectPath(const std::string& name);

// The effect, time and step arguments of a command that takes them, with their defaults.
struct CEffectArgs {
  CScriptValue effect = MakeStringValue("Fade");
  std::int32_t time = 500;
  EasingCurve step = easing::Linear;
};
// Appends the effect, time and step arguments where the level takes them (not in a flip block).
void AddEffectArgs(std::vector<CAdvArg>& entries, CEffectArgs& args, int level);
// The transition of the arguments: the effect through the level's reader, then a negative time is a fault.
CAdvTransition ReadTransition(const CAdvCompiler& compiler, const CEffectArgs& args, int level);

// A background as `back` and `reset` give it: a colour stays; a name with "." becomes the full path of the image
// file under the background folder; another string must name a back class ("Sintax Error"); any other kind of
// value is an "Internal Error". Faults carry the file id.
void ResolveBackPicture(const CAdvCompiler& compiler, CScriptValue& picture, int fileId);
// The same with image files under the folder given.
void ResolveBackPicture(const std::string& imageFolder, CScriptValue& picture, int fileId);
// `back`, `char` and `sprite`: the arguments read and checked in their order, picture names resolved (an image
// file to its full path under the kind's folder, a class name looked up). Outside a flip block the transition is
// read as well. An empty picture of a character or sprite asks for its removal.
CBackPicture ReadBackArgs(const CAdvCompiler& compiler, const CScriptCommand& arguments, int level,
                          CAdvTransition& transition);
CCharPicture ReadCharArgs(const CAdvCompiler& compiler, const CScriptCommand& arguments, int level,
                          CAdvTransition& transition);
CSpritePicture ReadSpriteArgs(const CAdvCompiler& compiler, const CScriptCommand& arguments, int level,
                              CAdvTransition& transition);
// `delete`: the name, which must not be empty (the field itself would go), and outside a flip block the
// transition.
std::string ReadDeleteArgs(const CAdvCompiler& compiler, const CScriptCommand& arguments, int level,
                           CAdvTransition& transition);

// A change of the main map shown through a flip: with a time, a flip begin before it and the flip's start and end
// after it; with time 0 the change stands alone.
void BeginFlipFrame(CCompiledBlock& block, const CAdvTransition& transition);
void EndFlipFrame(CCompiledBlock& block, const CAdvTransition& transition);

// The timed motions, the same in the three maps but for the time: none in a flip block, a wait for it in the main
// map.
enum class AdvMotion { kMove, kZoom, kRotate, kOpaque };
void CompileMotion(const CAdvCompiler& compiler, const CScriptCommand& arguments, CCompiledBlock& block,
                   AdvMotion motion, int level);
