/*
 * Reads and checks the arguments of the scene commands for the main, flip and action levels, and
 * appends the statements of flips and motions. A reader gathers entries that point at its
 * variables, has ReadNamedArgs fill them, then checks the values and returns them. The level
 * decides which file id a fault reports, how an effect is read and whether effect arguments are
 * accepted at all. BeginFlipFrame and EndFlipFrame go around a change and must be given the same
 * transition, while CompileMotion appends its own statements.
 */
#include "15-game/adventure/compiler/AdvSceneArgs.h"

#include <memory>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "02-base/text/SjisString.h"
#include "05-script/CScriptCommand.h"
#include "10-action/decor/CMoveAction.h"
#include "10-action/decor/PropertyActions.h"
#include "10-action/flow/CDelayAction.h"
#include "13-stage/CCompiledBlock.h"
#include "15-game/adventure/actions/FlipActions.h"
#include "15-game/adventure/compiler/AdvEffectReaders.h"
#include "15-game/adventure/compiler/AdvErrors.h"
#include "15-game/adventure/compiler/AdvNamedArgs.h"
#include "15-game/adventure/compiler/AdvPaths.h"
#include "15-game/adventure/compiler/AdvValueChecks.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"
#include "15-game/data/CClassRegistry.h"
#include "15-game/data/CGameDatabase.h"

namespace {

// Reported as the position of a fault, next to the file id that SceneFileId picks for the level,
// so a fault keeps its number from level to level.
constexpr int kNegativeTimeLine = 2010;
constexpr int kBackKindLine = 2020;
constexpr int kBackClassLine = 2022;
constexpr int kCharNameLine = 2030;
constexpr int kCharIdLine = 2032;
constexpr int kCharClassIdLine = 2034;
constexpr int kCharClassLine = 2036;
constexpr int kSpriteNameLine = 2040;
constexpr int kSpriteClassLine = 2042;
constexpr int kDeleteNameLine = 2050;

void ReadTransitionAt(const CAdvCompiler& compiler, const CEffectArgs& args, int level, CAdvTransition& transition) {
  // Flip blocks take no effect arguments, so there the caller's transition stays as it was.
  if (level != kAdvLevelFlip) {
    transition = ReadTransition(compiler, args, level);
  }
}

// A picture name with "." (Shift-JIS aware) names an image file.
// The placement of a character or sprite: "L", "C", "R" or a position, a position, the depth or "Intact", origins.
void CheckObjectPlacement(const CAdvPlacement& place) {
  CheckPositionX(place.x);
  // Called for its checks alone: the result is dropped, and the placement keeps the value as the
  // script gave it.
  ParseVerticalPosition(place.y);
  CheckIntactOrInteger(place.z);
  CheckOriginValues(place.originX, place.originY);
}

// The placement arguments of a character or sprite, in their order.
void AddPlacementArgs(std::vector<CAdvArg>& entries, CAdvPlacement& place) {
  // The entries store the addresses of place's members, so place must stay where it is until
  // ReadNamedArgs has run.
  entries.insert(entries.end(), {CAdvArg::Any("x", place.x), CAdvArg::Any("y", place.y), CAdvArg::Any("z", place.z),
                                 CAdvArg::Any("ox", place.originX), CAdvArg::Any("oy", place.originY)});
}

std::string FullPathUnder(const std::string& folder, const std::string& name) {
  return MakeResourcePath(folder, name).GetFullPath();
}

}  // namespace

int SceneFileId(int level) {
  switch (level) {
    case kAdvLevelFlip:
      return kAdvEffectFileId;
    case kAdvLevelAction:
      return kAdvActionBlockFileId;
    // The main level, and any number that is no level, reports as the main-map commands.
    default:
      return kAdvMainCommandFileId;
  }
}

// An empty name gives "Space/Field" without a trailing slash; "a" gives "Space/Field/a".
std::string FieldTarget(const std::string& name) { return name.empty() ? "Space/Field" : FieldObjectPath(name); }

// Expects a name that CheckFieldName accepts and that is not empty: a ".." here would lead back
// out of the field.
std::string FieldObjectPath(const std::string& name) { return "Space/Field/" + name; }

void AddEffectArgs(std::vector<CAdvArg>& entries, CEffectArgs& args, int level) {
  // With nothing added, a time or effect given in a flip block is an unknown name, and
  // ReadNamedArgs raises.
  if (level == kAdvLevelFlip) {
    return;
  }
  entries.push_back(CAdvArg::Any("effect", args.effect));
  entries.push_back(CAdvArg::Int("time", args.time));
  entries.push_back(CAdvArg::Easing("step", args.step));
}

CAdvTransition ReadTransition(const CAdvCompiler& compiler, const CEffectArgs& args, int level) {
  CAdvTransition transition;
  if (level == kAdvLevelAction) {
    ReadActionEffect(compiler, args.effect, transition.effect);
  } else {
    ReadFlipEffect(compiler, args.effect, transition.effect);
  }
  // Zero is allowed and stands for a change without a flip frame.
  if (args.time < 0) {
    RaiseSintaxError(SceneFileId(level), kNegativeTimeLine);
  }
  transition.time = args.time;
  transition.easing = args.step;
  return transition;
}

void ResolveBackPicture(const CAdvCompiler& compiler, CScriptValue& picture, int fileId) {
  ResolveBackPicture(compiler.GetBasePathBack(), picture, fileId);
}

// Leaves a color or a class name as it is and turns a file name into a full path. Afterwards a
// string holds either a path or the name of a class the registry knows.
void ResolveBackPicture(const std::string& imageFolder, CScriptValue& picture, int fileId) {
  if (picture.GetKind() == kKindString) {
    const std::string name = picture.GetString();
    if (IsFileName(name)) {
      picture = MakeStringValue(FullPathUnder(imageFolder, name));
    } else if (GetClassRegistry().FindBackClass(name) == nullptr) {
      // The empty default names no class: a background must be given.
      RaiseSintaxError(fileId, kBackClassLine);
    }
  } else if (picture.GetKind() != kKindColor) {
    RaiseInternalError(fileId, kBackKindLine);
  }
}

CBackPicture ReadBackArgs(const CAdvCompiler& compiler, const CScriptCommand& arguments, int level,
                          CAdvTransition& transition) {
  // Values for the arguments left out; they go through the same checks as given ones.
  CBackPicture back{MakeStringValue(""), MakeStringValue("Center"), MakeStringValue("Middle"),
                    MakeStringValue("Default"), MakeStringValue("Default")};
  CEffectArgs effect;
  std::vector<CAdvArg> entries{CAdvArg::Any("obj", back.picture), CAdvArg::Any("x", back.x), CAdvArg::Any("y", back.y),
                               CAdvArg::Any("ox", back.originX), CAdvArg::Any("oy", back.originY)};
  AddEffectArgs(entries, effect, level);
  ReadNamedArgs(compiler, arguments, entries);

  // The picture is checked before effect and placement, so of several such faults this is the one
  // reported.
  ResolveBackPicture(compiler, back.picture, SceneFileId(level));
  ReadTransitionAt(compiler, effect, level, transition);
  CheckPositionX(back.x);
  ParseVerticalPosition(back.y);
  CheckOriginValues(back.originX, back.originY);
  return back;
}

CCharPicture ReadCharArgs(const CAdvCompiler& compiler, const CScriptCommand& arguments, int level,
                          CAdvTransition& transition) {
  CCharPicture character;
  CEffectArgs effect;
  std::vector<CAdvArg> entries{CAdvArg::FieldName("name", character.name), CAdvArg::String("id", character.id),
                               CAdvArg::String("obj", character.picture)};
  AddPlacementArgs(entries, character.place);
  AddEffectArgs(entries, effect, level);
  ReadNamedArgs(compiler, arguments, entries);

  const int fileId = SceneFileId(level);
  if (character.name.empty()) {
    character.name = character.id;
    // The id was read as a plain string, so it must now meet the rules for a field name: "a/b"
    // passes as String but not here. CheckFieldName lets an empty name through, which is why the
    // next test follows.
    CheckFieldName(character.name);
  }
  if (character.name.empty()) {
    // Without a name the change would address the field itself.
    RaiseSintaxError(fileId, kCharNameLine);
  }
  // An id is optional as long as there is a name; one that is given must be in the character
  // table.
  if (!character.id.empty() && !GetGameDatabase().GetTables().GetCharacterTable().contains(character.id)) {
    RaiseSintaxError(fileId, kCharIdLine);
  }
  // Three cases: "a.png" becomes a full path and needs no id, "a" is a class looked up together
  // with the id, and an empty picture stays empty, which CommandChar takes as a removal.
  if (IsFileName(character.picture)) {
    character.picture = FullPathUnder(compiler.GetBasePathChar(), character.picture);
  } else if (!character.picture.empty()) {
    if (character.id.empty()) {
      RaiseSintaxError(fileId, kCharClassIdLine);
    }
    if (GetClassRegistry().FindClass(character.id, character.picture) == nullptr) {
      RaiseSintaxError(fileId, kCharClassLine);
    }
  }
  CheckObjectPlacement(character.place);
  ReadTransitionAt(compiler, effect, level, transition);
  return character;
}

CSpritePicture ReadSpriteArgs(const CAdvCompiler& compiler, const CScriptCommand& arguments, int level,
                              CAdvTransition& transition) {
  CSpritePicture sprite;
  CEffectArgs effect;
  std::vector<CAdvArg> entries{CAdvArg::FieldName("name", sprite.name), CAdvArg::String("obj", sprite.picture)};
  AddPlacementArgs(entries, sprite.place);
  AddEffectArgs(entries, effect, level);
  ReadNamedArgs(compiler, arguments, entries);

  const int fileId = SceneFileId(level);
  if (sprite.name.empty()) {
    // Without a name the change would rename or delete the field itself.
    RaiseSintaxError(fileId, kSpriteNameLine);
  }
  // Sprite classes are looked up by name alone. An empty picture skips both branches and stays
  // empty, which CommandSprite turns into a removal.
  if (IsFileName(sprite.picture)) {
    sprite.picture = FullPathUnder(compiler.GetBasePathSprite(), sprite.picture);
  } else if (!sprite.picture.empty() && GetClassRegistry().FindSpriteClass(sprite.picture) == nullptr) {
    RaiseSintaxError(fileId, kSpriteClassLine);
  }
  CheckObjectPlacement(sprite.place);
  ReadTransitionAt(compiler, effect, level, transition);
  return sprite;
}

std::string ReadDeleteArgs(const CAdvCompiler& compiler, const CScriptCommand& arguments, int level,
                           CAdvTransition& transition) {
  std::string name;
  CEffectArgs effect;
  std::vector<CAdvArg> entries{CAdvArg::FieldName("name", name)};
  AddEffectArgs(entries, effect, level);
  ReadNamedArgs(compiler, arguments, entries);
  if (name.empty()) {
    // The field itself holds every object of the scene.
    RaiseSintaxError(SceneFileId(level), kDeleteNameLine);
  }
  ReadTransitionAt(compiler, effect, level, transition);
  return name;
}

void BeginFlipFrame(CCompiledBlock& block, const CAdvTransition& transition) {
  // EndFlipFrame tests the same condition, so a begin action gets its start and end as long as
  // both calls see the same time.
  if (transition.time > 0) {
    block.AppendStatement(std::make_unique<CFlipBeginAction>());
  }
}

void EndFlipFrame(CCompiledBlock& block, const CAdvTransition& transition) {
  if (transition.time > 0) {
    // The start action carries the effect, time and easing; it has to come after the change and
    // before the end action.
    block.AppendStatement(std::make_unique<CFlipStartAction>(transition));
    block.AppendStatement(std::make_unique<CFlipEndAction>(false, CScriptCommand("Fade")));
  }
}

void CompileMotion(const CAdvCompiler& compiler, const CScriptCommand& arguments, CCompiledBlock& block,
                   AdvMotion motion, int level) {
  std::string name;
  // An axis left out stays "Intact": a move with x alone passes "Intact" on as y. Rotation and
  // opacity use first alone and replace its default with a number below.
  CScriptValue first = MakeStringValue("Intact");
  CScriptValue second = MakeStringValue("Intact");
  bool relative = false;
  std::int32_t time = 500;
  EasingCurve step = easing::Linear;
  std::vector<CAdvArg> entries{CAdvArg::FieldName("name", name)};
  switch (motion) {
    case AdvMotion::kMove:
      entries.push_back(CAdvArg::Any("x", first));
      entries.push_back(CAdvArg::Any("y", second));
      break;
    case AdvMotion::kZoom:
      entries.push_back(CAdvArg::Any("sx", first));
      entries.push_back(CAdvArg::Any("sy", second));
      break;
    case AdvMotion::kRotate:
      first = MakeIntValue(0);
      entries.push_back(CAdvArg::Any("angle", first));
      break;
    case AdvMotion::kOpaque:
      first = MakePercentValue(100.0);
      entries.push_back(CAdvArg::Any("alpha", first));
      break;
  }
  entries.push_back(CAdvArg::Bool("relative", relative));
  // Outside flip blocks the time defaults to 500 and the curve to linear. A flip block does not
  // accept these two names, and giving one raises.
  if (level != kAdvLevelFlip) {
    entries.push_back(CAdvArg::Int("time", time));
    entries.push_back(CAdvArg::Easing("step", step));
  } else {
    // Changes of a flip block show at once, through the flip.
    time = 0;
    step = nullptr;
  }
  ReadNamedArgs(compiler, arguments, entries);

  switch (motion) {
    case AdvMotion::kMove:
      ParseHorizontalPosition(first);
      ParseVerticalPosition(second);
      break;
    case AdvMotion::kZoom:
      CheckZoomValueX(first);
      CheckZoomValueY(second);
      break;
    case AdvMotion::kRotate:
      CheckRotateValue(first);
      break;
    case AdvMotion::kOpaque:
      ParseOpacityValue(first);
      break;
  }
  // Must come before the cast below: a time of -1 would turn into 4294967295 milliseconds.
  if (time < 0) {
    RaiseSintaxError(SceneFileId(level), kNegativeTimeLine);
  }
  const auto ms = static_cast<std::uint32_t>(time);
  std::unique_ptr<CAction> action;
  switch (motion) {
    case AdvMotion::kMove:
      action = std::make_unique<CMoveAction>(ms, first, second, relative, relative, 1, false, step);
      break;
    case AdvMotion::kZoom:
      action = std::make_unique<CZoomAction>(ms, first, second, relative, relative, step);
      break;
    case AdvMotion::kRotate:
      action = std::make_unique<CRotateAction>(ms, first, relative, step);
      break;
    case AdvMotion::kOpaque:
      action = std::make_unique<COpaqueAction>(ms, step, first, relative);
      break;
  }
  // With an empty name the motion is addressed to the field itself.
  block.AppendNamedStatement(FieldTarget(name), std::move(action));
  // A move with the default time is followed by a delay of 500, and a time of 0 still appends a
  // delay. Flip and action blocks get the motion without a wait.
  if (level == kAdvLevelMain) {
    // The script goes on when the motion has ended.
    block.AppendStatement(std::make_unique<CDelayAction>(time));
  }
}
