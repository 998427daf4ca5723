// Music and sound effects on numbered channels of the groups "BGM" and "SE", pauses, and calls of engine scripts.
#include <memory>

#include "02-base/errors/ErrorReport.h"
#include "02-base/text/SjisString.h"
#include "05-script/CScriptCall.h"
#include "08-media/channel/CSoundGroup.h"
#include "08-media/channel/SoundChannelSpec.h"
#include "10-action/flow/CCallAction.h"
#include "10-action/flow/CDelayAction.h"
#include "10-action/sound/CSoundCommandAction.h"
#include "10-action/sound/CSoundStopAction.h"
#include "13-stage/CCompiledBlock.h"
#include "15-game/adventure/actions/CAdvSoundAction.h"
#include "15-game/adventure/actions/CSubScriptCallAction.h"
#include "15-game/adventure/compiler/AdvErrors.h"
#include "15-game/adventure/compiler/AdvNamedArgs.h"
#include "15-game/adventure/compiler/AdvPaths.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"
#include "15-game/data/CGameDatabase.h"

namespace {

// These numbers go to RaiseSintaxError together with kAdvMainCommandFileId, so a fault points back
// to the check that raised it. kChannelLine serves two checks, the negative channel in
// CompileSound and the one in ReadChannelName; the others belong to one check each.
constexpr int kChannelLine = 4410;
constexpr int kVolumeLine = 4412;
constexpr int kPanLine = 4414;
constexpr int kFrequencyLine = 4416;
constexpr int kChannelValueLine = 4420;
constexpr int kTargetVolumeLine = 4422;
constexpr int kFadeTimeLine = 4424;
constexpr int kAdvSoundCommandsWaitTimeLine = 4430;

// What differs between the music and the sound-effect forms.
struct CSoundKind {
  std::int32_t group;
  const char* channelPrefix;  // "BGM" or "SE": "BGM2" is channel 2 of the group, "BGM*" all of them
  bool loop;
  bool needsDevice;  // appended only while sound output works
  // Member pointers let one CompileSound serve both kinds: folder gives the base path for a file
  // name, find the table entry for an id. Both are called on an object at the point of use, as in
  // (compiler.*kind.folder)().
  const std::string& (CAdvCompiler::*folder)() const;
  const CResourceDef& (CDefinitionTables::*find)(const std::string&) const;
};

// Music loops unless told otherwise and is appended even without sound output. Effects play once
// by default and are dropped then. Only CompileSound looks at loop and needsDevice; the volume and
// stop forms use just the channel prefix.
const CSoundKind kMusic{kSoundGroupBGM, "BGM", true, false, &CAdvCompiler::GetBasePathBGM, &CDefinitionTables::FindBGM};
const CSoundKind kEffect{kSoundGroupSE, "SE", false, true, &CAdvCompiler::GetBasePathSE, &CDefinitionTables::FindSE};

// Within the bounds, NaN refused.
bool InRange(float value, float low, float high) { return value >= low && value <= high; }

// Turns `bgm` and `se` arguments into one CAdvSoundAction. All checks and the lookup of the sound
// come before the device test, so a script faults in the same way on a machine without sound.
void CompileSound(const CAdvCompiler& compiler, const CScriptCommand& arguments, CCompiledBlock& block,
                  const CSoundKind& kind) {
  std::int32_t channel = 0;
  std::string sound;
  float volume = 100.0f;
  float pan = 0.0f;
  float frequency = 100.0f;
  bool loop = kind.loop;
  std::int32_t time = 0;
  // The entries are bound to the locals above, so the initial values there are the defaults of
  // arguments the line leaves out.
  ReadNamedArgs(compiler, arguments,
                {CAdvArg::Int("ch", channel), CAdvArg::String("sound", sound), CAdvArg::Percent("volume", volume),
                 CAdvArg::Percent("pan", pan), CAdvArg::Percent("frequency", frequency), CAdvArg::Bool("loop", loop),
                 CAdvArg::Int("time", time)});
  if (channel < 0) {
    RaiseSintaxError(kAdvMainCommandFileId, kChannelLine);
  }
  if (!InRange(volume, 0.0f, 100.0f)) {
    RaiseSintaxError(kAdvMainCommandFileId, kVolumeLine);
  }
  if (!InRange(pan, -100.0f, 100.0f)) {
    RaiseSintaxError(kAdvMainCommandFileId, kPanLine);
  }
  if (!InRange(frequency, 0.0f, 100.0f)) {
    RaiseSintaxError(kAdvMainCommandFileId, kFrequencyLine);
  }
  CAdvSound action;
  // A "." decides between the two forms: "rain.wav" is a file under the kind's folder, while
  // "rain" is an id looked up in the kind's definition table. Only the id form fills action.id.
  if (FindChar('.', sound) >= 0) {
    action.file = CPath(MakeResourcePath((compiler.*kind.folder)(), sound).GetRelativePath());
  } else {
    // A missing id is the table's own fault, also when nothing will be appended.
    action.file = CPath((GetGameDatabase().GetTables().*kind.find)(sound).path.GetRelativePath());
    action.id = sound;
  }
  // Only effects leave here. Music has needsDevice false, so its statement goes into the block
  // whether or not sound output works.
  if (kind.needsDevice && !IsSoundAvailable()) {
    return;
  }
  action.group = kind.group;
  action.channel = channel;
  // The script speaks in percent and the action in fractions: volume 80 becomes 0.8, pan -50
  // becomes -0.5. The range checks above work on the percent values, so they must stay before this
  // step.
  action.volume = volume / 100.0f;
  action.pan = pan / 100.0f;
  action.frequency = frequency / 100.0f;
  action.loop = loop;
  action.fadeTime = time;
  block.AppendStatement(std::make_unique<CAdvSoundAction>(std::move(action)));
}

// "<prefix><n>" for a channel number, "<prefix>*" for "All".
std::string ReadChannelName(const CScriptValue& channel, const char* prefix) {
  // With the prefix "SE", the int 3 gives "SE3" and the word "All" gives "SE*". Negative numbers
  // are refused, since "SE-1" would name no numbered channel.
  if (channel.GetKind() == kKindInt) {
    if (channel.GetInt() < 0) {
      RaiseSintaxError(kAdvMainCommandFileId, kChannelLine);
    }
    return prefix + std::to_string(channel.GetInt());
  }
  if (IsWord(channel, "All")) {
    return std::string(prefix) + "*";
  }
  // Reached by any other kind of value or any other word. No return follows, so the function
  // relies on RaiseSintaxError not coming back.
  RaiseSintaxError(kAdvMainCommandFileId, kChannelValueLine);
}

// A volume change is not an action of its own but a call of the "SoundVolume" command through
// CSubScriptCallAction. The target is the channel name built by ReadChannelName, so one statement
// can address a single channel or the whole group.
void CompileVolume(const CAdvCompiler& compiler, const CScriptCommand& arguments, CCompiledBlock& block,
                   const CSoundKind& kind) {
  // Held as a script value because `ch` may be a number or the word "All"; left out, it means
  // channel 0.
  CScriptValue channel = MakeIntValue(0);
  float volume = 100.0f;
  std::int32_t time = 0;
  EasingCurve step = easing::Linear;
  ReadNamedArgs(compiler, arguments,
                {CAdvArg::Any("ch", channel), CAdvArg::Percent("volume", volume), CAdvArg::Int("time", time),
                 CAdvArg::Easing("step", step)});
  // The name is built before the device test so that a wrong channel is a fault even when no
  // statement will be appended.
  std::string name = ReadChannelName(channel, kind.channelPrefix);
  if (!InRange(volume, 0.0f, 100.0f)) {
    RaiseSintaxError(kAdvMainCommandFileId, kTargetVolumeLine);
  }
  if (time < 0) {
    RaiseSintaxError(kAdvMainCommandFileId, kFadeTimeLine);
  }
  // Here the music form is skipped as well, unlike in CompileSound, where needsDevice lets it
  // through.
  if (!IsSoundAvailable()) {
    return;
  }
  CScriptCommand command("SoundVolume");
  command.AddString("to", std::move(name));
  command.AddInt("time", time);
  // The volume is handed on as read, 0 to 100, not divided by 100 as CompileSound does for its
  // action. The easing curve goes over by its name, since the command carries script values.
  command.AddPercent("volume", volume);
  command.AddString("step", GetEasingName(step));
  block.AppendStatement(std::make_unique<CSubScriptCallAction>(std::move(command)));
}

// Stops one channel, or with "All" the whole group, by sending a CSoundStopAction to the channel
// name. Without `ch` channel 0 is stopped. As with the volume, arguments are checked even when
// sound output is missing.
void CompileStop(const CAdvCompiler& compiler, const CScriptCommand& arguments, CCompiledBlock& block,
                 const CSoundKind& kind) {
  CScriptValue channel = MakeIntValue(0);
  ReadNamedArgs(compiler, arguments, {CAdvArg::Any("ch", channel)});
  std::string name = ReadChannelName(channel, kind.channelPrefix);
  if (IsSoundAvailable()) {
    block.AppendStatement(std::make_unique<CSoundCommandAction>(std::move(name), std::make_unique<CSoundStopAction>()));
  }
}

}  // namespace

void CAdvCompiler::CommandBGM(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CompileSound(*this, arguments, block, kMusic);
}

void CAdvCompiler::CommandSE(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CompileSound(*this, arguments, block, kEffect);
}

void CAdvCompiler::CommandBGMVolume(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CompileVolume(*this, arguments, block, kMusic);
}

void CAdvCompiler::CommandSEVolume(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CompileVolume(*this, arguments, block, kEffect);
}

void CAdvCompiler::CommandBGMStop(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CompileStop(*this, arguments, block, kMusic);
}

void CAdvCompiler::CommandSEStop(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CompileStop(*this, arguments, block, kEffect);
}

// A time of 0 is accepted and still appends a delay statement; only a negative time is a fault.
// The pause does not depend on sound output.
void CAdvCompiler::CommandWait(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  std::int32_t time = 0;
  ReadNamedArgs(*this, arguments, {CAdvArg::Int("time", time)});
  if (time < 0) {
    RaiseSintaxError(kAdvMainCommandFileId, kAdvSoundCommandsWaitTimeLine);
  }
  block.AppendStatement(std::make_unique<CDelayAction>(time));
}

void CAdvCompiler::CommandHxm(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CPath script;
  // The command to call when the line gives no `order`: "Main" without arguments.
  CScriptCommand order("Main");
  ReadNamedArgs(*this, arguments, {CAdvArg::Path("script", script), CAdvArg::Command("order", order)});
  // Neither is checked here: a missing file or label shows when the statement runs.
  block.AppendStatement(std::make_unique<CFarCallAction>(std::move(script), CScriptCall(order)));
}
