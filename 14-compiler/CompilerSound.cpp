// The sound commands: each reads and checks its arguments, then builds its sound action and wraps it in a sound
// statement, only while sound output works (a machine without it compiles them to nothing).

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptValue.h"
#include "08-media/channel/CSoundGroup.h"
#include "08-media/channel/SoundChannelSpec.h"
#include "10-action/flow/LabelControlActions.h"
#include "10-action/sound/CSoundCommandAction.h"
#include "10-action/sound/CSoundPathAction.h"
#include "10-action/sound/CSoundStopAction.h"
#include "10-action/sound/CSoundSyncPlayAction.h"
#include "10-action/sound/SoundChannelActions.h"
#include "10-action/sound/SoundGroupActions.h"
#include "10-action/sound/SoundModes.h"
#include "10-action/sound/SoundTweenActions.h"
#include "14-compiler/ArgumentUnits.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/CompilerErrors.h"

namespace {

// Compiles the sound commands into actions, most of them wrapped by SoundStatement together with
// the channel spec they address. Each command first parses its arguments and turns keywords into
// mode codes, and only then asks BuildsSoundStatements whether to append anything. That order
// matters: a misspelt keyword is an error even where sound is unavailable or the compiler is only
// checking. Commands that differ in little more than their action share a helper, such as
// CompileSoundPlay for both kinds of play and CompileSoundTween for volume, pan and frequency.
std::int32_t ParseRepeatMode(const CScriptValue& value) {
  // A bool chooses directly, true for looping and false for a single play; the only word accepted
  // besides is "Auto".
  if (value.GetKind() == kKindBool) {
    return value.GetBool() ? kRepeatLoop : kRepeatOnce;
  }
  // The kind is tested before the text is read, so GetString is reached only for a string, and a
  // wrong kind and a wrong word get different error lines.
  if (value.GetKind() != kKindString) {
    RaiseSintaxError(kSoundCommandFileId, 35);
  }
  if (value.GetString() != "Auto") {
    RaiseSintaxError(kSoundCommandFileId, 31);
  }
  return kRepeatAuto;
}

// The word form of the repeat mode, which CompileSoundPlay uses below level 600. It yields the
// same three codes as ParseRepeatMode but refuses a bool, so "Repeat" here equals true there.
std::int32_t ParseFlowMode(const CScriptValue& value) {
  if (value.GetKind() != kKindString) {
    RaiseSintaxError(kSoundCommandFileId, 53);
  }
  const std::string& word = value.GetString();
  if (word == "Once") {
    return kRepeatOnce;
  }
  if (word == "Repeat") {
    return kRepeatLoop;
  }
  if (word == "Auto") {
    return kRepeatAuto;
  }
  // There is no return after this call: the function relies on RaiseSintaxError never coming back.
  RaiseSintaxError(kSoundCommandFileId, 49);
}

// The code of a keyword among three (codes 1, 2, 3 in this order); another word is the error of the line.
std::int32_t ParseKeyword(const std::string& word, const char* const (&words)[3], int line) {
  for (std::int32_t i = 0; i < 3; ++i) {
    if (word == words[i]) {
      // The code is the position plus one: for "Continue" in the overlap words i is 1, so the code
      // is 2. Reordering a word list would therefore change the codes handed to the actions.
      return i + 1;
    }
  }
  RaiseSintaxError(kSoundCommandFileId, line);
}

std::int32_t ParseOverlapMode(const std::string& word) {
  static constexpr const char* kWords[] = {"Replay", "Continue", "Auto"};
  return ParseKeyword(word, kWords, 67);
}

// The spec says which channels the action is for. Loading a channel and creating a group pass an
// empty spec and carry the name inside the action instead.
std::unique_ptr<CSoundCommandAction> SoundStatement(std::string channelSpec, std::unique_ptr<CSoundAction> action) {
  return std::make_unique<CSoundCommandAction>(std::move(channelSpec), std::move(action));
}

}  // namespace

// Both conditions are needed: output must work and this must not be a check-only pass.
bool CScriptCompiler::BuildsSoundStatements() const { return IsSoundAvailable() && !checkOnly_; }

void CScriptCompiler::CommandSoundLoad(const CScriptCall& call, CCompiledBlock& block) {
  std::string channel;
  CPath sound;
  std::string overlap = "Auto";
  std::string buffer = "Auto";
  ParseNamedArgs(call, {CNamedArg::Channel("channel", channel), CNamedArg::Path("sound", sound),
                        CNamedArg::String("overlap", overlap), CNamedArg::String("buffer", buffer)});
  static constexpr const char* kOverlapWords[] = {"Reload", "Continue", "Auto"};
  static constexpr const char* kBufferWords[] = {"Static", "Stream", "Auto"};
  // Both keywords are parsed ahead of the early return, so their errors do not depend on the
  // machine's sound output.
  const std::int32_t overlapMode = ParseKeyword(overlap, kOverlapWords, 98);
  const std::int32_t bufferMode = ParseKeyword(buffer, kBufferWords, 108);
  if (!BuildsSoundStatements()) {
    return;
  }
  // One load becomes two statements in a fixed order. The first has an empty spec and names the
  // channel inside its action; the second is addressed to that channel and brings the file with
  // its overlap and buffer modes.
  block.AppendStatement(SoundStatement("", std::make_unique<CSoundLoadAction>(channel)));
  block.AppendStatement(SoundStatement(channel, std::make_unique<CSoundPathAction>(sound, overlapMode, bufferMode)));
}

// Shared by the plain and the synchronised play. The synchronised flag goes into the action and
// also decides whether a yield follows it.
void CScriptCompiler::CompileSoundPlay(const CScriptCall& call, CCompiledBlock& block, bool synchronised) {
  std::string to;
  float volume = 100;
  float pan = 0;
  float frequency = 100;
  // "Auto" is accepted by both ParseRepeatMode and ParseFlowMode, so an omitted argument is valid
  // on either side of the level test.
  CScriptValue repeat = MakeStringValue("Auto");
  std::int32_t time = 0;
  EasingCurve step = &easing::Linear;
  std::int32_t repeatMode = kRepeatAuto;
  std::int32_t overlapMode = kOverlapAuto;
  // The script level selects the argument set. From 600 on the mode is called "repeat", and "time"
  // and "step" can be given; below it the mode is called "flow", and time and step keep their
  // initial 0 and linear curve.
  if (level_ >= 600) {
    std::string overlap = "Auto";
    ParseNamedArgs(
        call, {CNamedArg::ChannelList("to", to), CNamedArg::Percent("volume", volume), CNamedArg::Percent("pan", pan),
               CNamedArg::Percent("frequency", frequency), CNamedArg::Any("repeat", repeat),
               CNamedArg::String("overlap", overlap), CNamedArg::Int("time", time), CNamedArg::Easing("step", step)});
    repeatMode = ParseRepeatMode(repeat);
    overlapMode = ParseOverlapMode(overlap);
  } else {
    // The default differs by level: an omitted overlap becomes "Continue", code 2, here, but
    // "Auto", code 3, from level 600 on.
    std::string overlap = "Continue";
    ParseNamedArgs(call, {CNamedArg::ChannelList("to", to), CNamedArg::Percent("volume", volume),
                          CNamedArg::Percent("pan", pan), CNamedArg::Percent("frequency", frequency),
                          CNamedArg::Any("flow", repeat), CNamedArg::String("overlap", overlap)});
    repeatMode = ParseFlowMode(repeat);
    overlapMode = ParseOverlapMode(overlap);
  }
  if (!BuildsSoundStatements()) {
    return;
  }
  block.AppendStatement(
      SoundStatement(to, std::make_unique<CSoundSyncPlayAction>(PercentToFraction(volume), PercentToFraction(pan),
                                                                PercentToFraction(frequency), repeatMode, overlapMode,
                                                                synchronised, static_cast<std::uint32_t>(time), step)));
  // The yield must come after the play statement, so that the play is issued before the script
  // gives way.
  if (synchronised) {
    block.AppendStatement(std::make_unique<CYieldAction>());
  }
}

void CScriptCompiler::CommandSoundPlay(const CScriptCall& call, CCompiledBlock& block) {
  CompileSoundPlay(call, block, false);
}

void CScriptCompiler::CommandSoundSyncPlay(const CScriptCall& call, CCompiledBlock& block) {
  CompileSoundPlay(call, block, true);
}

void CScriptCompiler::CommandSoundUnsync(const CScriptCall& call, CCompiledBlock& block) {
  ParseNamedArgs(call, {});
  if (BuildsSoundStatements()) {
    // This action concerns no particular channel, so it is appended directly without a channel
    // spec around it.
    block.AppendStatement(std::make_unique<CSoundUnsyncAction>());
  }
}

void CScriptCompiler::CommandSoundStop(const CScriptCall& call, CCompiledBlock& block) {
  std::string to;
  std::int32_t time = 0;
  EasingCurve step = &easing::Linear;
  ParseNamedArgs(call,
                 {CNamedArg::ChannelList("to", to), CNamedArg::Int("time", time), CNamedArg::Easing("step", step)});
  if (!BuildsSoundStatements()) {
    return;
  }
  auto stop = std::make_unique<CSoundStopAction>();
  // The fade has to be set before the next line, which moves the action away and leaves the
  // pointer null.
  stop->SetFade(static_cast<std::uint32_t>(time), step);
  block.AppendStatement(SoundStatement(to, std::move(stop)));
}

namespace {

// SoundClear, SoundPause and SoundResume: "to" only.
template <typename Action>
void CompileChannelCommand(CScriptCompiler& compiler, const CScriptCall& call, CCompiledBlock& block,
                           bool buildsStatements) {
  // The caller passes in whether statements are built, as this is a free function and not a
  // member. The channel list is parsed in either case.
  std::string to;
  compiler.ParseNamedArgs(call, {CNamedArg::ChannelList("to", to)});
  if (buildsStatements) {
    block.AppendStatement(SoundStatement(to, std::make_unique<Action>()));
  }
}

}  // namespace

void CScriptCompiler::CommandSoundClear(const CScriptCall& call, CCompiledBlock& block) {
  CompileChannelCommand<CSoundClearAction>(*this, call, block, BuildsSoundStatements());
}

void CScriptCompiler::CommandSoundPause(const CScriptCall& call, CCompiledBlock& block) {
  CompileChannelCommand<CSoundPauseAction>(*this, call, block, BuildsSoundStatements());
}

void CScriptCompiler::CommandSoundResume(const CScriptCall& call, CCompiledBlock& block) {
  CompileChannelCommand<CSoundResumeAction>(*this, call, block, BuildsSoundStatements());
}

// One body for the three value changes. The caller supplies the argument's name and default, and
// each Action type must accept the same constructor order: value, relative flag, time and curve.
template <typename Action>
void CScriptCompiler::CompileSoundTween(const CScriptCall& call, CCompiledBlock& block, std::string_view valueName,
                                        float defaultPercent) {
  std::string to;
  std::int32_t time = 0;
  EasingCurve step = &easing::Linear;
  float value = defaultPercent;
  bool relative = false;
  ParseNamedArgs(call, {CNamedArg::ChannelList("to", to), CNamedArg::Int("time", time), CNamedArg::Easing("step", step),
                        CNamedArg::Percent(valueName, value), CNamedArg::Bool("relative", relative)});
  if (BuildsSoundStatements()) {
    block.AppendStatement(SoundStatement(
        to, std::make_unique<Action>(PercentToFraction(value), relative, static_cast<std::uint32_t>(time), step)));
  }
}

// The three callers differ only in action, name and default: volume and frequency start from 100
// percent, pan from 0.
void CScriptCompiler::CommandSoundVolume(const CScriptCall& call, CCompiledBlock& block) {
  CompileSoundTween<CSoundVolumeAction>(call, block, "volume", 100);
}

void CScriptCompiler::CommandSoundPan(const CScriptCall& call, CCompiledBlock& block) {
  CompileSoundTween<CSoundPanAction>(call, block, "pan", 0);
}

void CScriptCompiler::CommandSoundFrequency(const CScriptCall& call, CCompiledBlock& block) {
  CompileSoundTween<CSoundFrequencyAction>(call, block, "frequency", 100);
}

void CScriptCompiler::CommandSoundRepeat(const CScriptCall& call, CCompiledBlock& block) {
  std::string to;
  CScriptValue repeat = MakeStringValue("Auto");
  ParseNamedArgs(call, {CNamedArg::ChannelList("to", to), CNamedArg::Any("repeat", repeat)});
  // This uses ParseRepeatMode at every level, so the words "Once" and "Repeat" are not accepted
  // here even below level 600.
  const std::int32_t repeatMode = ParseRepeatMode(repeat);
  if (BuildsSoundStatements()) {
    block.AppendStatement(SoundStatement(to, std::make_unique<CSoundRepeatAction>(repeatMode)));
  }
}

void CScriptCompiler::CommandSoundSwap(const CScriptCall& call, CCompiledBlock& block) {
  std::string oldName;
  std::string newName;
  ParseNamedArgs(call, {CNamedArg::Channel("old", oldName), CNamedArg::Channel("new", newName)});
  if (!BuildsSoundStatements()) {
    return;
  }
  // The names are split into specs only when a statement is built, so a group mismatch goes
  // unreported in a check-only pass or without sound output.
  const CSoundChannelSpec oldSpec = ParseSoundChannelSpec(oldName);
  const CSoundChannelSpec newSpec = ParseSoundChannelSpec(newName);
  if (oldSpec.groupCode != newSpec.groupCode) {
    RaiseSintaxError(kSoundCommandFileId, 453);
  }
  // The statement addresses the old channel by its full name, while the action receives only the
  // new channel's path. The group can be dropped because the test above has shown both groups to
  // be equal.
  block.AppendStatement(SoundStatement(oldName, std::make_unique<CSoundSwapAction>(newSpec.channelPath)));
}

void CScriptCompiler::CommandSoundCreateGroup(const CScriptCall& call, CCompiledBlock& block) {
  std::string name;
  float volume = 100;
  ParseNamedArgs(call, {CNamedArg::Channel("name", name), CNamedArg::Percent("volume", volume)});
  if (BuildsSoundStatements()) {
    // The group does not exist as a channel to address, so its name travels in the action and the
    // spec stays empty.
    block.AppendStatement(
        SoundStatement("", std::make_unique<CSoundCreateGroupAction>(name, PercentToFraction(volume))));
  }
}

void CScriptCompiler::CommandSoundSeek(const CScriptCall& call, CCompiledBlock& block) {
  std::string to;
  std::int32_t position = 0;
  ParseNamedArgs(call, {CNamedArg::ChannelList("to", to), CNamedArg::Int("position", position)});
  if (BuildsSoundStatements()) {
    // The position is handed on as the integer that was parsed, without the fraction conversion
    // that the percent values get.
    block.AppendStatement(SoundStatement(to, std::make_unique<CSoundSeekAction>(position)));
  }
}
