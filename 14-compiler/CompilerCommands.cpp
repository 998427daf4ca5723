// The command tables of the body modes, the command statement (with its deferral to run time when an argument is
// not constant), and the wait commands.

#include <map>

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptCommand.h"
#include "10-action/flow/CCommandCallAction.h"
#include "10-action/flow/CWaitAction.h"
#include "10-action/flow/CWaitDecorAction.h"
#include "10-action/flow/CWaitKeyAction.h"
#include "10-action/flow/CWaitSoundAction.h"
#include "10-action/flow/CWaitThreadAction.h"
#include "13-stage/CCompiledModule.h"
#include "14-compiler/ArgumentChecks.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/CompilerErrors.h"

namespace {
// The values are indexes into CommandTables::tables, so they must stay 0 to 2 in step with its
// size.
enum CommandTable : int { kMotionCommands = 0, kMethodCommands = 1, kConstructorCommands = 2 };
}  // namespace

// Tells two failures apart: a name missing from a table is unknown there, while a name with a null
// handler is known but refused, and LookupCommand reports each in its own way.
struct CScriptCompiler::CommandTables {
  // A handler, or none for a name the table refuses.
  std::map<std::string, CommandHandler, std::less<>> tables[3];
};

const CScriptCompiler::CommandTables& CScriptCompiler::GetCommandTables() {
  // Filled once, on the first lookup of any compiler. The motion and method tables are the same; the constructor
  // table: 'H' the handler, 'R' refused, '-' not a command there.
  static const CommandTables tables = [] {
    struct Row {
      const char* name;
      char constructor;
      // A pointer to a member function, so one table serves all compilers and the call supplies
      // the object.
      CommandHandler handler;
    };
    // For example, CreateNode is callable in all three tables. Move is refused in a constructor,
    // with error 291, and Wait is absent there, so it ends as the unknown command error 139. A new
    // command needs just a row here and its handler.
    const Row rows[] = {
        {"CreateNode", 'H', &CScriptCompiler::CommandCreateNode},
        {"CreateImage", 'H', &CScriptCompiler::CommandCreateImage},
        {"CreateColor", 'H', &CScriptCompiler::CommandCreateColor},
        {"CreateLine", 'H', &CScriptCompiler::CommandCreateLine},
        {"CreateAnimation", 'H', &CScriptCompiler::CommandCreateAnimation},
        {"CreateAnimationEx", 'H', &CScriptCompiler::CommandCreateAnimationEx},
        {"CreateAnimationEx2", 'H', &CScriptCompiler::CommandCreateAnimationEx2},
        {"CreateBuffer", 'H', &CScriptCompiler::CommandCreateBuffer},
        {"CreateCopy", 'H', &CScriptCompiler::CommandCreateCopy},
        {"CreateEffect", 'H', &CScriptCompiler::CommandCreateEffect},
        {"CreateMask", 'H', &CScriptCompiler::CommandCreateMask},
        {"CreateMovie", 'H', &CScriptCompiler::CommandCreateMovie},
        {"CreateObject", 'H', &CScriptCompiler::CommandCreateObject},
        {"CreateSubStage", 'H', &CScriptCompiler::CommandCreateSubStage},
        {"CreateText", 'H', &CScriptCompiler::CommandCreateText},
        {"CreateStaticText", 'H', &CScriptCompiler::CommandCreateStaticText},
        {"CreateDynamicText", 'H', &CScriptCompiler::CommandCreateDynamicText},
        {"CreateBalloon", 'H', &CScriptCompiler::CommandCreateBalloon},
        {"CreateSnapshot", 'R', &CScriptCompiler::CommandCreateSnapshot},
        {"CreateScrollBar", 'H', &CScriptCompiler::CommandCreateScrollBar},
        {"CreateNumber", 'H', &CScriptCompiler::CommandCreateNumber},
        {"CreateWindow", 'H', &CScriptCompiler::CommandCreateWindow},
        {"CreateOutline", 'H', &CScriptCompiler::CommandCreateOutline},
        {"CreateFrame", 'H', &CScriptCompiler::CommandCreateFrame},
        {"CreateHit", 'H', &CScriptCompiler::CommandCreateHit},
        {"CreateButton", 'H', &CScriptCompiler::CommandCreateButton},
        {"CreateButtonEx", 'H', &CScriptCompiler::CommandCreateButtonEx},
        {"CreateSlider", 'H', &CScriptCompiler::CommandCreateSlider},
        {"CreateEdit", 'H', &CScriptCompiler::CommandCreateEdit},
        {"Create3DStage", 'H', &CScriptCompiler::CommandCreate3DStage},
        {"Create3DNode", 'H', &CScriptCompiler::CommandCreate3DNode},
        {"Create3DObject", 'H', &CScriptCompiler::CommandCreate3DObject},
        {"Create3DButton", 'H', &CScriptCompiler::CommandCreate3DButton},
        {"Create3DImage", 'H', &CScriptCompiler::CommandCreate3DImage},
        {"Create3DColor", 'H', &CScriptCompiler::CommandCreate3DColor},
        {"Create3DModel", 'H', &CScriptCompiler::CommandCreate3DModel},
        {"Create3DAnimation", 'H', &CScriptCompiler::CommandCreate3DAnimation},
        {"Create3DNumber", 'H', &CScriptCompiler::CommandCreate3DNumber},
        {"Create3DSnapshot", 'H', &CScriptCompiler::CommandCreate3DSnapshot},
        {"Move3D", 'R', &CScriptCompiler::CommandMove3D},
        {"MoveBSpline3D", 'R', &CScriptCompiler::CommandMoveBSpline3D},
        {"Zoom3D", 'R', &CScriptCompiler::CommandZoom3D},
        {"Rotate3D", 'R', &CScriptCompiler::CommandRotate3D},
        {"SetOrigin3D", 'R', &CScriptCompiler::CommandSetOrigin3D},
        {"Enter", 'R', &CScriptCompiler::CommandEnter},
        {"Exit", 'R', &CScriptCompiler::CommandExit},
        {"Delete", 'R', &CScriptCompiler::CommandDelete},
        {"Move", 'R', &CScriptCompiler::CommandMove},
        {"Zoom", 'R', &CScriptCompiler::CommandZoom},
        {"Rotate", 'R', &CScriptCompiler::CommandRotate},
        {"RotateDirective", 'R', &CScriptCompiler::CommandRotateDirective},
        {"Opaque", 'R', &CScriptCompiler::CommandOpaque},
        {"Shake", 'R', &CScriptCompiler::CommandShake},
        {"MoveShake", 'R', &CScriptCompiler::CommandMoveShake},
        {"MoveHermite", 'R', &CScriptCompiler::CommandMoveHermite},
        {"MoveBezier", 'R', &CScriptCompiler::CommandMoveBezier},
        {"MoveBSpline", 'R', &CScriptCompiler::CommandMoveBSpline},
        {"MoveHoming", 'R', &CScriptCompiler::CommandMoveHoming},
        {"Color", 'R', &CScriptCompiler::CommandColor},
        {"Tempo", 'R', &CScriptCompiler::CommandTempo},
        {"SetHitMode", 'R', &CScriptCompiler::CommandSetHitMode},
        {"SetDepth", 'R', &CScriptCompiler::CommandSetDepth},
        {"SetBlend", 'R', &CScriptCompiler::CommandSetBlend},
        {"SetSampling", 'R', &CScriptCompiler::CommandSetSampling},
        {"SetFlip", 'R', &CScriptCompiler::CommandSetFlip},
        {"SetOrigin", 'R', &CScriptCompiler::CommandSetOrigin},
        {"Rename", 'R', &CScriptCompiler::CommandRename},
        {"Rejoin", 'R', &CScriptCompiler::CommandRejoin},
        {"Request", 'R', &CScriptCompiler::CommandRequest},
        {"Lock", 'R', &CScriptCompiler::CommandLock},
        {"Unlock", 'R', &CScriptCompiler::CommandUnlock},
        {"Transform", 'R', &CScriptCompiler::CommandTransform},
        {"Transit", 'R', &CScriptCompiler::CommandTransit},
        {"UniversalTransit", 'R', &CScriptCompiler::CommandUniversalTransit},
        {"MapTransform", 'R', &CScriptCompiler::CommandMapTransform},
        {"Blur", '-', &CScriptCompiler::CommandBlur},
        {"SoundPlay", 'R', &CScriptCompiler::CommandSoundPlay},
        {"SoundSyncPlay", 'R', &CScriptCompiler::CommandSoundSyncPlay},
        {"SoundUnsync", 'R', &CScriptCompiler::CommandSoundUnsync},
        {"SoundStop", 'R', &CScriptCompiler::CommandSoundStop},
        {"SoundClear", 'R', &CScriptCompiler::CommandSoundClear},
        {"SoundPause", 'R', &CScriptCompiler::CommandSoundPause},
        {"SoundResume", 'R', &CScriptCompiler::CommandSoundResume},
        {"SoundVolume", 'R', &CScriptCompiler::CommandSoundVolume},
        {"SoundPan", 'R', &CScriptCompiler::CommandSoundPan},
        {"SoundFrequency", 'R', &CScriptCompiler::CommandSoundFrequency},
        {"SoundRepeat", 'R', &CScriptCompiler::CommandSoundRepeat},
        {"SoundSwap", 'R', &CScriptCompiler::CommandSoundSwap},
        {"SoundSeek", 'R', &CScriptCompiler::CommandSoundSeek},
        {"SoundCreateGroup", '-', &CScriptCompiler::CommandSoundCreateGroup},
        {"SoundLoad", 'H', &CScriptCompiler::CommandSoundLoad},
        {"System", 'R', &CScriptCompiler::CommandSystem},
        {"Draw", 'R', &CScriptCompiler::CommandDraw},
        {"SetSource", 'R', &CScriptCompiler::CommandSetSource},
        {"SetChip", 'R', &CScriptCompiler::CommandSetChip},
        {"FlipDirection", 'R', &CScriptCompiler::CommandFlipDirection},
        {"TextAdd", 'R', &CScriptCompiler::CommandTextAdd},
        {"TextClear", 'R', &CScriptCompiler::CommandTextClear},
        {"ThreadCreate", '-', &CScriptCompiler::CommandThreadCreate},
        {"ThreadDelete", '-', &CScriptCompiler::CommandThreadDelete},
        {"Trace", 'H', &CScriptCompiler::CommandTrace},
        {"Assert", 'H', &CScriptCompiler::CommandAssert},
        {"MessageBox", 'H', &CScriptCompiler::CommandMessageBox},
        {"Focus", 'R', &CScriptCompiler::CommandFocus},
        {"SetControlGroup", 'R', &CScriptCompiler::CommandSetControlGroup},
        {"PushControlGroup", 'R', &CScriptCompiler::CommandPushControlGroup},
        {"PopControlGroup", 'R', &CScriptCompiler::CommandPopControlGroup},
        {"WaitDecor", 'R', &CScriptCompiler::CommandWaitDecor},
        {"WaitSound", 'R', &CScriptCompiler::CommandWaitSound},
        {"WaitThread", '-', &CScriptCompiler::CommandWaitThread},
        {"Wait", '-', &CScriptCompiler::CommandWait},
    };
    CommandTables filled;
    for (const Row& row : rows) {
      if (row.handler != nullptr) {
        filled.tables[kMotionCommands][row.name] = row.handler;
        filled.tables[kMethodCommands][row.name] = row.handler;
      }
      // The null entry is stored on purpose: leaving the name out would turn the refusal into an
      // unknown command.
      if (row.constructor == 'R') {
        filled.tables[kConstructorCommands][row.name] = nullptr;
      } else if (row.constructor == 'H' && row.handler != nullptr) {
        filled.tables[kConstructorCommands][row.name] = row.handler;
      }
    }
    return filled;
  }();
  return tables;
}

// Looks the name up and runs its handler at once, so a return of 0 means the command has already
// been compiled or checked. It returns 1 for an unknown name and leaves that error to the caller;
// a refused name raises at refusedLine.
int CScriptCompiler::LookupCommand(int table, int refusedLine, const CScriptCall& call, CCompiledBlock& block) {
  const auto& entries = GetCommandTables().tables[table];
  auto found = entries.find(call.GetName());
  if (found == entries.end()) {
    return 1;
  }
  if (found->second == nullptr) {
    RaiseSintaxError(kStatementFileId, refusedLine);
  }
  (this->*found->second)(call, block);
  return 0;
}

int CScriptCompiler::LookupMotionCommand(const CScriptCall& call, CCompiledBlock& block) {
  return LookupCommand(kMotionCommands, 257, call, block);
}

int CScriptCompiler::LookupMethodCommand(const CScriptCall& call, CCompiledBlock& block) {
  return LookupCommand(kMethodCommands, 274, call, block);
}

int CScriptCompiler::LookupConstructorCommand(const CScriptCall& call, CCompiledBlock& block) {
  return LookupCommand(kConstructorCommands, 291, call, block);
}

// Refuses each call with error 300 without looking at its name, so functions have no table of
// their own.
int CScriptCompiler::LookupFunctionCommand(const CScriptCall& /*call*/, CCompiledBlock& /*block*/) {
  RaiseSintaxError(kStatementFileId, 300);
}

// Compiles one command statement. With constant arguments the handler runs now and adds its action
// to the block. With a variable among them the handler runs in check-only mode, to catch mistakes
// early, and the call itself is appended to be carried out at run time.
void CScriptCompiler::CompileCommandStatement(CTokenizer& tokens, const std::string& name, CCompiledBlock& block) {
  CScriptCall call;
  bool allConstant = true;
  ParseCommandCall(name, tokens, call, allConstant);
  ExpectSemicolon(tokens);
  // Done before the lookup so that the handler and a deferred call both have the defaults filled
  // in.
  ApplyBaseInstruction(call);
  const bool saved = checkOnly_;
  // Handlers read this flag and must add nothing to the block while it is set; otherwise the block
  // would hold both their action and the deferred call.
  checkOnly_ = !allConstant;
  // Starts as not found, so a mode without a case below ends in the same error as an unknown name.
  int found = 1;
  switch (mode_) {
    case kModeMotion:
    case kModeUnpassMotion:
      found = LookupMotionCommand(call, block);
      break;
    case kModeMethod:
      found = LookupMethodCommand(call, block);
      break;
    case kModeConstructor:
      found = LookupConstructorCommand(call, block);
      break;
    default:
      break;
  }
  if (found != 0) {
    RaiseSintaxError(kStatementFileId, 139);
  }
  // Put back to the value it had on entry, since this statement's setting must not reach the
  // statements after it.
  checkOnly_ = saved;
  // For example, Wait(time=100) has put its action into the block by now, while Wait(time=t) with
  // a variable t has been checked only and is appended here as a call.
  if (!allConstant) {
    // The call is moved, with its unevaluated expressions, so it must not be used after this line.
    block.AppendStatement(std::make_unique<CCommandCallAction>(std::move(call), GetSourceRef()));
  }
}

// Compiles one command that is already a value instead of source text. The compiler's state is set
// up from the source reference and the module first, because handlers read the folders and the
// module from it. No base instruction is applied here.
void CScriptCompiler::CompileCommand(const CScriptCommand& command, const CScriptSourceRef& source,
                                     CCompiledModule& module, CCompiledBlock& block) {
  sourcePath_ = source.sourcePath;
  currentFile_ = source.sourcePath;
  baseFolder_ = source.baseFolder;
  basePathFolder_ = source.basePathFolder;
  module_ = &module;
  // The command stands outside any class or struct, so whatever an earlier compilation left in
  // these is cleared.
  currentClass_ = nullptr;
  currentStruct_ = nullptr;
  version_ = CCompiledModule::kDefaultVersion;
  // Handlers must really build their actions here, as there is no later call to leave the work to.
  checkOnly_ = false;
  // The motion table is used whatever mode_ holds, so names that a constructor refuses are
  // available.
  if (LookupMotionCommand(CScriptCall(command), block) != 0) {
    RaiseSintaxError(kStatementFileId, 139);
  }
}

// The caller has built the action already; in check-only mode it is simply destroyed here with its
// pointer. Handlers that want to avoid building it test checkOnly_ themselves.
void CScriptCompiler::AppendUnlessChecking(CCompiledBlock& block, std::unique_ptr<CAction> action) {
  if (!checkOnly_) {
    block.AppendStatement(std::move(action));
  }
}

namespace {

// The kinds of WaitDecor's "action" and of Wait's "decor_action".
std::int32_t DecorKind(const std::string& name, int line) {
  // The order is the numbering: the kind is the index plus one, so "All" is 1 and "Rotate", at
  // index 3, is 4. Moving a name changes its kind, and the loop bound must match the number of
  // names.
  static constexpr const char* kNames[] = {"All", "Move", "Zoom", "Rotate", "Opaque", "Effect", "Tempo"};
  for (std::int32_t i = 0; i < 7; ++i) {
    if (name == kNames[i]) {
      return i + 1;
    }
  }
  // The line comes from the caller, so WaitDecor and Wait report a wrong word at different places.
  RaiseSintaxError(kControlFileId, line);
}

// The kinds of WaitSound's "action" and of Wait's "sound_action".
std::int32_t SoundKind(const std::string& name, int line) {
  // Numbered by position as well: "All" is 1 and "Pan", at index 3, is 4. The numbers are separate
  // from those of DecorKind, where 4 is "Rotate".
  static constexpr const char* kNames[] = {"All", "Play", "Volume", "Pan", "Frequency"};
  for (std::int32_t i = 0; i < 5; ++i) {
    if (name == kNames[i]) {
      return i + 1;
    }
  }
  RaiseSintaxError(kControlFileId, line);
}

}  // namespace

// Without arguments it waits with the target "*" and kind 1, "All". The target is a script value
// because Targets stores either a string or a handler reference.
void CScriptCompiler::CommandWaitDecor(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue("*");
  std::string action = "All";
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::String("action", action)});
  // Checked in check-only mode too, so a wrong constant word stops the script while it compiles
  // even if "to" is a variable.
  const std::int32_t kind = DecorKind(action, 987);
  AppendUnlessChecking(block, std::make_unique<CWaitDecorAction>(to, kind));
}

// Unlike WaitDecor, the target is a plain string, since ChannelList takes nothing but strings and
// checks the names while storing them.
void CScriptCompiler::CommandWaitSound(const CScriptCall& call, CCompiledBlock& block) {
  std::string to = "*";
  std::string action = "All";
  ParseNamedArgs(call, {CNamedArg::ChannelList("to", to), CNamedArg::String("action", action)});
  const std::int32_t kind = SoundKind(action, 1015);
  AppendUnlessChecking(block, std::make_unique<CWaitSoundAction>(to, kind));
}

void CScriptCompiler::CommandWaitThread(const CScriptCall& call, CCompiledBlock& block) {
  std::string to = "*";
  ParseNamedArgs(call, {CNamedArg::String("to", to)});
  // The String code tests only the kind, so the thread names need this check of their own. If "to"
  // is not constant yet, it is the default "*" that is checked.
  CheckThreadTargets(to);
  AppendUnlessChecking(block, std::make_unique<CWaitThreadAction>(to));
}

// Combines a time, a decor target and a sound target in a single action; each part left out of the
// call keeps its default.
void CScriptCompiler::CommandWait(const CScriptCall& call, CCompiledBlock& block) {
  std::int32_t time = 0;
  CScriptValue decor = MakeStringValue("");
  std::string decorAction = "All";
  std::string sound;
  std::string soundAction = "All";
  ParseNamedArgs(call, {CNamedArg::Int("time", time), CNamedArg::Targets("decor", decor),
                        CNamedArg::String("decor_action", decorAction), CNamedArg::ChannelList("sound", sound),
                        CNamedArg::String("sound_action", soundAction)});
  // Both words are resolved before the check-only return. In Wait(time=t, decor_action="Foo") the
  // time is unknown, yet "Foo" is a constant and raises 1067 at compile time.
  const std::int32_t decorKind = DecorKind(decorAction, 1067);
  const std::int32_t soundKind = SoundKind(soundAction, 1079);
  if (checkOnly_) {
    return;
  }
  auto wait = std::make_unique<CWaitAction>();
  wait->SetTime(static_cast<std::uint32_t>(time));
  wait->SetTarget(decor, decorKind);
  wait->SetNameTarget(sound, soundKind);
  block.AppendStatement(std::move(wait));
}

// The name still needs its handler in the tables, as without one a script using it would stop with
// the unknown command error.
void CScriptCompiler::CommandCreateScrollBar(const CScriptCall& /*call*/, CCompiledBlock& /*block*/) {
  // Known but without effect: any arguments pass and nothing is built.
}

// WaitKey is a statement with its own parser, not an entry of the command tables, so neither the
// table lookup nor the base instructions take part.
void CScriptCompiler::ParseWaitKey(CTokenizer& tokens, CCompiledBlock& block) {
  CScriptCall call;
  bool constant = false;
  ParseCommandCall("WaitKey", tokens, call, constant);
  ExpectSemicolon(tokens);
  // The limit is part of the statement: a variable would be frozen at the value it has while compiling.
  if (!constant) {
    RaiseSintaxError(kDeclarationFileId, kNotConstantLine);
  }
  // Taken as Any because the limit may be the word or an int; the kinds are told apart below and
  // anything else raises 1117.
  CScriptValue limit = MakeStringValue("Infinite");
  ParseNamedArgs(call, {CNamedArg::Any("limit", limit)});
  std::int32_t ms = 0;
  if (IsWord(limit, "Infinite")) {
    // The word is passed on as -1, while an int such as limit=500 goes through unchanged.
    ms = -1;
  } else if (limit.GetKind() == kKindInt) {
    ms = limit.GetInt();
  } else {
    RaiseSintaxError(kControlFileId, 1117);
  }
  // The pass section is closed before the key wait is appended and a new one is opened after it,
  // so the wait stands between two sections. Appending it earlier or later would put it inside one
  // of them.
  EndPassSection(block);
  block.AppendStatement(std::make_unique<CWaitKeyAction>(ms));
  BeginPassSection(block);
}
