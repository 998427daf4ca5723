/*
 * Puts nine adventure statements in front of the engine's script commands. A command lookup
 * searches the name in the map of the current body mode; on a hit the handler compiles the call,
 * on a miss the engine's lookup gets it. A handler binds the named arguments to locals, appends
 * nothing when the compile only checks, and otherwise validates the values and appends action
 * objects to the block. The maps are globals shared by all parsers: the start-up row must have
 * constructed them, and the first lookup fills them. Refused values raise a syntax error with a
 * fixed line number.
 */
#include "15-game/adventure/compiler/CAdvScriptParser.h"

#include <memory>

#include "02-base/errors/ErrorReport.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/text/SjisString.h"
#include "05-script/CScriptCall.h"
#include "10-action/OriginAlign.h"
#include "10-action/decor/CMoveAction.h"
#include "10-action/flow/CWaitAction.h"
#include "10-action/lifecycle/NodeSettingActions.h"
#include "13-stage/CCompiledBlock.h"
#include "15-game/adventure/actions/AdvStatementActions.h"
#include "15-game/adventure/actions/ElementCreateActions.h"
#include "15-game/adventure/actions/SoundStatementActions.h"
#include "15-game/adventure/compiler/AdvErrors.h"
#include "15-game/adventure/compiler/AdvPaths.h"
#include "15-game/adventure/compiler/AdvSceneArgs.h"
#include "15-game/adventure/compiler/AdvSpeakerArgs.h"
#include "15-game/adventure/compiler/AdvValueChecks.h"
#include "15-game/data/CClassRegistry.h"
#include "15-game/data/CGameDatabase.h"

namespace {

// Lines of the statements' faults (source-file id 38163).
constexpr int kRefusedLine = 120;
constexpr int kBackNameLine = 210;
constexpr int kAdvScriptParserCharNameLine = 310;
constexpr int kAdvScriptParserCharIdLine = 318;
constexpr int kAdvScriptParserCharClassIdLine = 330;
constexpr int kAdvScriptParserCharClassLine = 334;
constexpr int kAdvScriptParserSpriteNameLine = 410;
constexpr int kAdvScriptParserSpriteClassLine = 424;
constexpr int kFaceNameLine = 510;
constexpr int kFaceIdLine = 518;
constexpr int kFaceClassIdLine = 530;
constexpr int kAdvScriptParserFaceClassLine = 534;
constexpr int kFaceDepthLine = 542;
constexpr int kSoundChannelLine = 610;
constexpr int kVoiceChannelLine = 710;
constexpr int kVoiceUnitLine = 716;

// The voices a WaitVoice waits for, and the wait kinds it uses: all of a node's actions, a channel playing.
constexpr const char* kSystemVoices = "Voice/System/*";
constexpr std::int32_t kWaitAllDecor = 1;
constexpr std::int32_t kWaitPlaying = 2;

bool gStatementsRegistered = false;

// The slots hold no map until Construct runs, so Get is valid only between the Construct and
// Destroy calls of the start-up row below.
constinit CGlobalSlot<CAdvScriptParser::StatementMap> gMotionStatements;
constinit CGlobalSlot<CAdvScriptParser::StatementMap> gMethodStatements;
constinit CGlobalSlot<CAdvScriptParser::StatementMap> gConstructorStatements;

CAdvScriptParser::StatementMap& MotionStatements() { return gMotionStatements.Get(); }
CAdvScriptParser::StatementMap& MethodStatements() { return gMethodStatements.Get(); }
CAdvScriptParser::StatementMap& ConstructorStatements() { return gConstructorStatements.Get(); }

// The nine statements; the constructor map refuses the three that only make sense while a scene plays.
struct StatementRow {
  const char* name;
  CAdvScriptParser::StatementHandler handler;
  bool inConstructors;
};
constexpr StatementRow kStatements[] = {
    {"LogBorder", &CAdvScriptParser::LogBorder, false},      {"WaitVoice", &CAdvScriptParser::WaitVoice, false},
    {"CreateBack", &CAdvScriptParser::CreateBack, true},     {"CreateChar", &CAdvScriptParser::CreateChar, true},
    {"CreateSprite", &CAdvScriptParser::CreateSprite, true}, {"CreateFace", &CAdvScriptParser::CreateFace, true},
    {"SoundLoadBGM", &CAdvScriptParser::SoundLoadBGM, true}, {"SoundLoadSE", &CAdvScriptParser::SoundLoadSE, true},
    {"PlayVoice", &CAdvScriptParser::PlayVoice, false},
};

// Gives every row an entry, the refused ones with a null handler. The null matters:
// LookupStatement raises an error for it, whereas an absent name would go on to the engine's
// commands. With constructors true, PlayVoice gives !true || false and stores null, while
// CreateBack gives !true || true and stores its handler. Clearing first makes a repeated fill
// harmless.
void FillMap(CAdvScriptParser::StatementMap& map, bool constructors) {
  map.clear();
  for (const StatementRow& row : kStatements) {
    map[row.name] = !constructors || row.inConstructors ? row.handler : nullptr;
  }
}

// The character id a pose or face names, and its class when `obj` names one: an image file becomes its full path;
// a class needs the id of its character. The lines are the statement's.
struct PoseLines {
  // Raised when a non-empty id is not a character (318 for CreateChar).
  int id;
  // Raised when `obj` names a class but the id is empty (330 for CreateChar).
  int classId;
  // Raised when the lookup finds no such class for the character (334 for CreateChar).
  int className;
};

}  // namespace

// The statement maps are one row of the start-up table, built and destroyed together.
constinit const CGlobalInit kAdvScriptParserMapsGlobal{"command maps of CAdvScriptParser",
                                                       [] {
                                                         gMotionStatements.Construct();
                                                         gMethodStatements.Construct();
                                                         gConstructorStatements.Construct();
                                                       },
                                                       [] {
                                                         gConstructorStatements.Destroy();
                                                         gMethodStatements.Destroy();
                                                         gMotionStatements.Destroy();
                                                       }};

// ---- Maps and lookups. ----

void CAdvScriptParser::RegisterAdvMotionStatements() { FillMap(MotionStatements(), false); }
void CAdvScriptParser::RegisterAdvMethodStatements() { FillMap(MethodStatements(), false); }
void CAdvScriptParser::RegisterAdvConstructorStatements() { FillMap(ConstructorStatements(), true); }

// The getters do not fill the maps: before the first lookup or a Register call they return an
// empty one.
const CAdvScriptParser::StatementMap& CAdvScriptParser::GetMotionStatements() { return MotionStatements(); }
const CAdvScriptParser::StatementMap& CAdvScriptParser::GetMethodStatements() { return MethodStatements(); }
const CAdvScriptParser::StatementMap& CAdvScriptParser::GetConstructorStatements() { return ConstructorStatements(); }

void CAdvScriptParser::EnsureStatementsRegistered() {
  if (gStatementsRegistered) {
    return;
  }
  RegisterAdvMotionStatements();
  RegisterAdvMethodStatements();
  RegisterAdvConstructorStatements();
  // Set last, so a fill that ends in an exception is repeated by the next lookup.
  gStatementsRegistered = true;
}

int CAdvScriptParser::LookupMotionKeyword(const std::string& word, CTokenizer& tokens, CCompiledBlock& block) {
  EnsureStatementsRegistered();
  return CScriptCompiler::LookupMotionKeyword(word, tokens, block);
}

int CAdvScriptParser::LookupMethodKeyword(const std::string& word, CTokenizer& tokens, CCompiledBlock& block) {
  EnsureStatementsRegistered();
  return CScriptCompiler::LookupMethodKeyword(word, tokens, block);
}

int CAdvScriptParser::LookupConstructorKeyword(const std::string& word, CTokenizer& tokens, CCompiledBlock& block) {
  EnsureStatementsRegistered();
  return CScriptCompiler::LookupConstructorKeyword(word, tokens, block);
}

int CAdvScriptParser::LookupFunctionKeyword(const std::string& word, CTokenizer& tokens, CCompiledBlock& block) {
  EnsureStatementsRegistered();
  // The qualified name calls the engine's method lookup directly, without dispatching back into
  // this class's override.
  return CScriptCompiler::LookupMethodKeyword(word, tokens, block);
}

// Returns 0 when the statement was found and compiled, 1 when the map does not know the name.
// Callers go on to the engine only for 1.
int CAdvScriptParser::LookupStatement(const StatementMap& statements, const CScriptCall& call, CCompiledBlock& block) {
  const auto found = statements.find(call.GetName());
  if (found == statements.end()) {
    return 1;
  }
  if (found->second == nullptr) {
    // The handler call below relies on this not returning, because calling through a null member
    // pointer is undefined.
    RaiseSintaxError(kAdvStatementFileId, kRefusedLine);
  }
  (this->*found->second)(call, block);
  return 0;
}

int CAdvScriptParser::LookupMotionCommand(const CScriptCall& call, CCompiledBlock& block) {
  EnsureStatementsRegistered();
  // A 0 has to end the lookup here: the engine would otherwise be offered a call that is already
  // compiled into the block.
  if (LookupStatement(MotionStatements(), call, block) == 0) {
    return 0;
  }
  return CScriptCompiler::LookupMotionCommand(call, block);
}

int CAdvScriptParser::LookupMethodCommand(const CScriptCall& call, CCompiledBlock& block) {
  EnsureStatementsRegistered();
  if (LookupStatement(MethodStatements(), call, block) == 0) {
    return 0;
  }
  return CScriptCompiler::LookupMethodCommand(call, block);
}

int CAdvScriptParser::LookupConstructorCommand(const CScriptCall& call, CCompiledBlock& block) {
  EnsureStatementsRegistered();
  if (LookupStatement(ConstructorStatements(), call, block) == 0) {
    return 0;
  }
  return CScriptCompiler::LookupConstructorCommand(call, block);
}

int CAdvScriptParser::LookupFunctionCommand(const CScriptCall& call, CCompiledBlock& block) {
  return CScriptCompiler::LookupFunctionCommand(call, block);
}

// ---- Statements. A statement whose arguments are known only when it runs is only type-checked here; it is
// compiled again, with its values, when the script reaches it. ----

std::string CAdvScriptParser::FullPathOfFile(const std::string& name) const {
  return MakeResourcePath(GetBaseFolder(), name).GetFullPath();
}

void CAdvScriptParser::LogBorder(const CScriptCall& call, CCompiledBlock& block) {
  ParseNamedArgs(call, std::span<const CNamedArg>());
  // The check-only case is left to AppendUnlessChecking, so this handler has no early return like
  // the others.
  AppendUnlessChecking(block, std::make_unique<CLogBorderAction>(CLogBorderAction::kSceneBorder, "", ""));
}

void CAdvScriptParser::WaitVoice(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue("");
  ParseNamedArgs(call, {CNamedArg::Targets("to", to)});
  // Leaving before EndPassSection keeps the End and Begin calls paired; a return between them
  // would skip the BeginPassSection that the following statements rely on.
  if (IsCheckOnly()) {
    return;
  }
  EndPassSection(block);
  auto wait = std::make_unique<CWaitAction>();
  // One wait action carries both conditions, the nodes of `to` and the system voices, together
  // with the key flag.
  wait->SetTarget(to, kWaitAllDecor);
  wait->SetNameTarget(kSystemVoices, kWaitPlaying);
  wait->SetWaitForKey(true);
  block.AppendStatement(std::move(wait));
  block.AppendStatement(std::make_unique<CWaitVoiceAction>());
  BeginPassSection(block);
}

// Compiles to two statements: one creates the node, the next sets its depth. They must stay in
// this order because the second finds its target by the node's name. Here z is a plain integer, 0
// by default, kept outside the element.
void CAdvScriptParser::CreateBack(const CScriptCall& call, CCompiledBlock& block) {
  CBackElement back;
  std::int32_t z = 0;
  ParseNamedArgs(
      call, {CNamedArg::String("name", back.name), CNamedArg::Any("obj", back.picture), CNamedArg::Any("x", back.x),
             CNamedArg::Any("y", back.y), CNamedArg::Int("z", z), CNamedArg::Any("ox", back.originX),
             CNamedArg::Any("oy", back.originY), CNamedArg::Bool("regist", back.regist)});
  // The checks below must not run in a check-only pass: arguments known only at run time have no
  // values yet, so an empty name would prove nothing.
  if (IsCheckOnly()) {
    return;
  }
  if (back.name.empty()) {
    RaiseSintaxError(kAdvStatementFileId, kBackNameLine);
  }
  ResolveBackPicture(GetBaseFolder(), back.picture, kAdvStatementFileId);
  CheckPositionX(back.x);
  ParseVerticalPosition(back.y);
  CheckOriginValues(back.originX, back.originY);
  // Copied before the element is moved into its action, because the depth statement still needs
  // the name.
  const std::string name = back.name;
  block.AppendStatement(std::make_unique<CCreateBackAction>(std::move(back)));
  block.AppendTargetStatement(MakeStringValue(name), std::make_unique<CSetDepthAction>(z, false));
}

namespace {

// The name, the character id and `obj` of a character or face: an image file becomes its full path under the
// script's folder; another non-empty `obj` is a class of the character, found by the lookup.
template <typename FindClass>
void CheckPose(CPoseElement& pose, const std::string& scriptFolder, FindClass findClass, int nameLine,
               const PoseLines& lines) {
  if (pose.name.empty()) {
    RaiseSintaxError(kAdvStatementFileId, nameLine);
  }
  // An empty id passes this test; it becomes an error only further down, when `obj` names a class.
  if (!pose.id.empty() && !IsCharacter(pose.id)) {
    RaiseSintaxError(kAdvStatementFileId, lines.id);
  }
  // With `obj` "a.png" the picture becomes a full path and no id is needed. With "Default" and an
  // empty id the error is lines.classId; with an id the class is looked up, and a null result
  // raises lines.className. An empty `obj` passes without a lookup.
  if (IsFileName(pose.picture)) {
    pose.picture = MakeResourcePath(scriptFolder, pose.picture).GetFullPath();
  } else if (!pose.picture.empty()) {
    if (pose.id.empty()) {
      RaiseSintaxError(kAdvStatementFileId, lines.classId);
    }
    if (findClass(pose.id, pose.picture) == nullptr) {
      RaiseSintaxError(kAdvStatementFileId, lines.className);
    }
  }
  // Depth and origin are left to the callers, whose rules for z differ: CreateChar uses
  // CheckIntactOrInteger, CreateFace takes an int only.
  CheckPositionX(pose.place.x);
  ParseVerticalPosition(pose.place.y);
}

}  // namespace

void CAdvScriptParser::CreateChar(const CScriptCall& call, CCompiledBlock& block) {
  CPoseElement pose;
  pose.picture = "Default";
  ParseNamedArgs(call, {CNamedArg::String("name", pose.name), CNamedArg::String("id", pose.id),
                        CNamedArg::String("obj", pose.picture), CNamedArg::Any("x", pose.place.x),
                        CNamedArg::Any("y", pose.place.y), CNamedArg::Any("z", pose.place.z),
                        CNamedArg::Any("ox", pose.place.originX), CNamedArg::Any("oy", pose.place.originY),
                        CNamedArg::Bool("regist", pose.regist)});
  if (IsCheckOnly()) {
    return;
  }
  const auto findClass = [](const std::string& id, const std::string& name) {
    return GetClassRegistry().FindClass(id, name);
  };
  CheckPose(pose, GetBaseFolder(), findClass, kAdvScriptParserCharNameLine,
            {kAdvScriptParserCharIdLine, kAdvScriptParserCharClassIdLine, kAdvScriptParserCharClassLine});
  CheckIntactOrInteger(pose.place.z);
  CheckOriginValues(pose.place.originX, pose.place.originY);
  block.AppendStatement(std::make_unique<CCreateCharAction>(std::move(pose)));
}

// Shares the element type with characters but binds no id, and finds a class by its name alone.
// CheckPose would refuse a class without an id, so the name and picture checks are made here.
void CAdvScriptParser::CreateSprite(const CScriptCall& call, CCompiledBlock& block) {
  CPoseElement sprite;
  ParseNamedArgs(call, {CNamedArg::String("name", sprite.name), CNamedArg::String("obj", sprite.picture),
                        CNamedArg::Any("x", sprite.place.x), CNamedArg::Any("y", sprite.place.y),
                        CNamedArg::Any("z", sprite.place.z), CNamedArg::Any("ox", sprite.place.originX),
                        CNamedArg::Any("oy", sprite.place.originY), CNamedArg::Bool("regist", sprite.regist)});
  if (IsCheckOnly()) {
    return;
  }
  if (sprite.name.empty()) {
    RaiseSintaxError(kAdvStatementFileId, kAdvScriptParserSpriteNameLine);
  }
  if (IsFileName(sprite.picture)) {
    sprite.picture = FullPathOfFile(sprite.picture);
  } else if (!sprite.picture.empty() && GetClassRegistry().FindSpriteClass(sprite.picture) == nullptr) {
    RaiseSintaxError(kAdvStatementFileId, kAdvScriptParserSpriteClassLine);
  }
  CheckPositionX(sprite.place.x);
  ParseVerticalPosition(sprite.place.y);
  CheckIntactOrInteger(sprite.place.z);
  CheckOriginValues(sprite.place.originX, sprite.place.originY);
  block.AppendStatement(std::make_unique<CCreateSpriteAction>(std::move(sprite)));
}

void CAdvScriptParser::CreateFace(const CScriptCall& call, CCompiledBlock& block) {
  CPoseElement face;
  face.picture = "Default";
  face.place.z = MakeIntValue(400);
  ParseNamedArgs(call, {CNamedArg::String("name", face.name), CNamedArg::String("id", face.id),
                        CNamedArg::String("obj", face.picture), CNamedArg::Any("x", face.place.x),
                        CNamedArg::Any("y", face.place.y), CNamedArg::Any("z", face.place.z),
                        CNamedArg::Any("ox", face.place.originX), CNamedArg::Any("oy", face.place.originY),
                        CNamedArg::Bool("regist", face.regist)});
  if (IsCheckOnly()) {
    return;
  }
  const auto findClass = [](const std::string& id, const std::string& name) {
    return GetClassRegistry().FindFaceClass(id, name);
  };
  CheckPose(face, GetBaseFolder(), findClass, kFaceNameLine,
            {kFaceIdLine, kFaceClassIdLine, kAdvScriptParserFaceClassLine});
  // Only an int passes; a void is refused too. When z is left out, the preset int 400 is what gets
  // tested.
  if (face.place.z.GetKind() != kKindInt) {
    RaiseSintaxError(kAdvStatementFileId, kFaceDepthLine);
  }
  CheckOriginValues(face.place.originX, face.place.originY);
  block.AppendStatement(std::make_unique<CCreateFaceAction>(std::move(face)));
}

// Both sound statements end here. The group is handed to the action and also picks the table:
// anything other than kGroupBGM is looked up as an effect.
void CAdvScriptParser::CompileSoundLoad(const CScriptCall& call, CCompiledBlock& block, std::int32_t group) {
  std::int32_t channel = 0;
  std::string sound;
  ParseNamedArgs(call, {CNamedArg::Int("ch", channel), CNamedArg::String("sound", sound)});
  if (IsCheckOnly()) {
    return;
  }
  // Channel 0, the preset for a call without `ch`, is accepted; -1 and below are refused.
  if (channel < 0) {
    RaiseSintaxError(kAdvStatementFileId, kSoundChannelLine);
  }
  std::string id;
  CPath file;
  // A file name leaves the id empty and is resolved in the script's folder; another name is kept
  // as the id and takes its file from the definition table. So "a.ogg" gives id "" with the
  // folder's path, and "a" gives id "a" with the table's path.
  if (IsFileName(sound)) {
    file = MakeResourcePath(GetBaseFolder(), sound);
  } else {
    const CDefinitionTables& tables = GetGameDatabase().GetTables();
    file = (group == CAdvSoundLoadAction::kGroupBGM ? tables.FindBGM(sound) : tables.FindSE(sound)).path;
    id = sound;
  }
  block.AppendStatement(std::make_unique<CAdvSoundLoadAction>(group, channel, std::move(id), std::move(file)));
}

void CAdvScriptParser::SoundLoadBGM(const CScriptCall& call, CCompiledBlock& block) {
  CompileSoundLoad(call, block, CAdvSoundLoadAction::kGroupBGM);
}

void CAdvScriptParser::SoundLoadSE(const CScriptCall& call, CCompiledBlock& block) {
  CompileSoundLoad(call, block, CAdvSoundLoadAction::kGroupSE);
}

// Only the channel and the id are checked here; the voice path goes into the action as
// ParseNamedArgs delivered it. The id must name a unit of the voice table even when it is empty,
// unlike the id of a pose.
void CAdvScriptParser::PlayVoice(const CScriptCall& call, CCompiledBlock& block) {
  std::int32_t channel = 0;
  std::string id;
  CPath voice;
  ParseNamedArgs(call, {CNamedArg::Int("ch", channel), CNamedArg::String("id", id), CNamedArg::Path("voice", voice)});
  if (IsCheckOnly()) {
    return;
  }
  if (channel < 0) {
    RaiseSintaxError(kAdvStatementFileId, kVoiceChannelLine);
  }
  if (!GetGameDatabase().GetVoiceTable().HasUnit(id)) {
    RaiseSintaxError(kAdvStatementFileId, kVoiceUnitLine);
  }
  block.AppendStatement(std::make_unique<CPlayVoiceAction>(channel, std::move(id), std::move(voice)));
}
