// `message`, `text` and `balloon`: each reads its text block and becomes a step of its own.
#include <memory>

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptCommand.h"
#include "06-text/balloon/BalloonSettingNames.h"
#include "06-text/balloon/BalloonShapes.h"
#include "10-action/decor/AppearanceEffects.h"
#include "10-action/decor/CMoveAction.h"
#include "13-stage/CCompiledBlock.h"
#include "15-game/adventure/actions/CAddFaceAction.h"
#include "15-game/adventure/actions/CBalloonAction.h"
#include "15-game/adventure/actions/TextOutputActions.h"
#include "15-game/adventure/compiler/AdvErrors.h"
#include "15-game/adventure/compiler/AdvNamedArgs.h"
#include "15-game/adventure/compiler/AdvSpeakerArgs.h"
#include "15-game/adventure/compiler/AdvTextBlock.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"

namespace {

// The numbers of the balloon checks. They are raised with the file id of the form being compiled,
// so the same number can appear under two file ids.
constexpr int kShapeKindLine = 4210;
constexpr int kShapeNameLine = 4212;
constexpr int kSizeLine = 4214;
constexpr int kTailLine = 4216;
constexpr int kDepthLine = 4218;
constexpr int kEffectLine = 4220;
constexpr int kRimShapeLine = 4222;

// An int, or one of the words.
void CheckIntOrWords(const CScriptValue& value, std::initializer_list<std::string_view> words, int fileId, int line) {
  // An int passes whatever its size; the words are the only other values accepted. The value
  // itself is left unchanged for the action to interpret.
  if (value.GetKind() == kKindInt) {
    return;
  }
  for (std::string_view word : words) {
    if (IsWord(value, word)) {
      return;
    }
  }
  RaiseSintaxError(fileId, line);
}

// The speaker, voice and log name of `text` and `balloon`.
struct CSingleSpeaker {
  std::string id;
  std::string voice;
  std::string voiceTemplate;
  std::string logName = "Default";

  // The entries refer to the members, so the object must stay in place until ReadNamedArgs has
  // filled them. Resolve comes after that and replaces the raw texts with the resolved ones.
  void AddArgs(std::vector<CAdvArg>& entries) {
    entries.push_back(CAdvArg::String("id", id));
    entries.push_back(CAdvArg::String("voice", voice));
    entries.push_back(CAdvArg::String("voice_template", voiceTemplate));
    entries.push_back(CAdvArg::String("log_name", logName));
  }
  // Checks the id and resolves the voice (to its relative path) and the log name.
  void Resolve(CAdvCompiler& compiler, int fileId) {
    // The id is checked first because both the voice template and the log name are resolved with
    // it.
    CheckSpeakerId(id, fileId);
    voice = ResolveVoice(compiler, voice, voiceTemplate, id, fileId).GetRelativePath();
    logName = ResolveLogName(compiler, logName, id, fileId);
  }
};

// Shared by the main-map balloon and the one in an action block. The two differ in the file id of
// their faults and in the flag passed to CBalloonAction. Arguments are fully checked before the
// text is read, so a bad argument is reported ahead of a fault in the text block.
void CompileBalloon(CAdvCompiler& compiler, CLineLexer& lexer, const CScriptCommand& arguments, CCompiledBlock& block,
                    bool actionPresentation) {
  const int fileId = actionPresentation ? kAdvActionBlockFileId : kAdvEffectFileId;
  CSingleSpeaker speaker;
  CBalloonLook look;
  // Position, depth, size, shape and tail are script values, because they may hold a word such as
  // "Auto" as well as a number or, for the shape, a command.
  look.x = MakeStringValue("Auto");
  look.y = MakeStringValue("Auto");
  look.z = MakeStringValue("Front");
  look.w = MakeStringValue("Auto");
  look.h = MakeStringValue("Auto");
  look.shape = MakeStringValue("Auto");
  look.tail = MakeStringValue("Auto");
  look.effect = "TapSoft";
  std::string rimShape = "Fade";
  std::vector<CAdvArg> entries;
  speaker.AddArgs(entries);
  entries.insert(entries.end(), {CAdvArg::FieldName("name", look.name), CAdvArg::Any("x", look.x),
                                 CAdvArg::Any("y", look.y), CAdvArg::Any("z", look.z), CAdvArg::Any("w", look.w),
                                 CAdvArg::Any("h", look.h), CAdvArg::Any("shape", look.shape),
                                 CAdvArg::Any("tail", look.tail), CAdvArg::String("effect", look.effect),
                                 CAdvArg::String("rim_shape", rimShape), CAdvArg::Color("rim_color", look.rimColor),
                                 CAdvArg::Color("body_color", look.bodyColor), CAdvArg::String("style", look.style)});
  ReadNamedArgs(compiler, arguments, entries);
  speaker.Resolve(compiler, fileId);

  // The shape may be a plain name or a command whose name is the shape. Only that name is checked
  // here; the command's arguments travel on inside look.shape.
  std::string shape;
  if (look.shape.GetKind() == kKindString) {
    shape = look.shape.GetString();
  } else if (look.shape.GetKind() == kKindCommand) {
    shape = look.shape.GetCommand()->GetName();
  } else {
    RaiseSintaxError(fileId, kShapeKindLine);
  }
  // BalloonShapeFromName gives 0 for a name it does not know. "Auto" is let through before that
  // test because it stands for a choice and not for a shape.
  if (shape != "Auto" && BalloonShapeFromName(shape) == 0) {
    RaiseSintaxError(fileId, kShapeNameLine);
  }
  // "Auto" is kept away from the position parser; any other value has to pass through it.
  if (!IsWord(look.x, "Auto")) {
    ParseHorizontalPosition(look.x);
  }
  if (!IsWord(look.y, "Auto")) {
    ParseVerticalPosition(look.y);
  }
  CheckIntOrWords(look.w, {"Auto"}, fileId, kSizeLine);
  CheckIntOrWords(look.h, {"Auto"}, fileId, kSizeLine);
  CheckIntOrWords(look.tail, {"None", "Auto"}, fileId, kTailLine);
  CheckIntOrWords(look.z, {"Front", "Back"}, fileId, kDepthLine);
  // 0 marks an unknown effect here as well. The effect stays in the look as text, while the rim
  // shape just below is stored in its converted form.
  if (ParseAppearanceEffect(look.effect) == 0) {
    RaiseSintaxError(fileId, kEffectLine);
  }
  look.rimShape = BalloonEffectFromName(rimShape);
  if (look.rimShape == 0) {
    RaiseSintaxError(fileId, kRimShapeLine);
  }

  // Moves the lexer past the command's text lines, so the compiler does not meet them as commands
  // of the page.
  std::string text = ReadTextBlock(lexer);
  // A break on both sides makes the balloon a step of its own, separate from the statements before
  // and after it.
  compiler.AppendStepBreak(block);
  block.AppendStatement(std::make_unique<CBalloonAction>(compiler.GetBasePath(), std::move(text), speaker.id,
                                                         speaker.voice, speaker.logName, std::move(look),
                                                         actionPresentation));
  compiler.AppendStepBreak(block);
}

}  // namespace

// The speaker list is read first, since the voices, both name images and the face are checked
// against its size. The text block follows once the arguments have passed, and then the face, the
// message and the removal of the face are appended as one step.
void CAdvCompiler::CommandMessage(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block) {
  std::string id;
  std::string voice;
  std::string voiceTemplate;
  std::string logName = "Default";
  std::string face = "Default";
  std::string messageName = "Default";
  std::string style;
  ReadNamedArgs(
      *this, arguments,
      {CAdvArg::String("id", id), CAdvArg::String("voice", voice), CAdvArg::String("voice_template", voiceTemplate),
       CAdvArg::String("log_name", logName), CAdvArg::String("face", face),
       CAdvArg::String("message_name", messageName), CAdvArg::String("style", style)});
  std::vector<std::string> speakers = ReadSpeakerIds(id, kAdvEffectFileId);
  std::vector<std::string> voices = ResolveVoiceList(*this, voice, voiceTemplate, speakers, kAdvEffectFileId);
  // The log name and the message name follow the same rules and differ only in the folder their
  // image files come from.
  logName = ResolveNameImageList(logName, speakers, basePathLogName_, kAdvEffectFileId);
  face = ResolveFace(*this, speakers, face, kAdvEffectFileId);
  messageName = ResolveNameImageList(messageName, speakers, basePathMessageName_, kAdvEffectFileId);

  std::string text = ReadTextBlock(lexer);
  AppendStepBreak(block);
  // The face shows exactly while the message does.
  block.AppendStatement(std::make_unique<CAddFaceAction>(speakers.size() == 1 ? speakers.front() : "", face));
  // Speakers and voices are moved away here, so the face statement above has to read the speaker
  // list before this line. That statement passes an id only for a single speaker.
  block.AppendStatement(std::make_unique<CMessageAction>(std::move(text), std::move(voices), std::move(speakers),
                                                         basePath_, std::move(messageName), std::move(style),
                                                         std::move(logName)));
  // Must follow the message within the same step; without it the face would stay after the message
  // is over.
  block.AppendStatement(std::make_unique<CAddFaceAction>("", "None"));
  AppendStepBreak(block);
}

// Places text on the screen for one speaker or none. Unlike a balloon, it has no "Auto" position:
// x and y start at 0, and z is a plain number with 2000 as its default.
void CAdvCompiler::CommandText(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block) {
  CSingleSpeaker speaker;
  std::string name;
  CScriptValue x = MakeIntValue(0);
  CScriptValue y = MakeIntValue(0);
  std::int32_t z = 2000;
  std::string style;
  std::vector<CAdvArg> entries;
  speaker.AddArgs(entries);
  entries.insert(entries.end(), {CAdvArg::FieldName("name", name), CAdvArg::Any("x", x), CAdvArg::Any("y", y),
                                 CAdvArg::Int("z", z), CAdvArg::String("style", style)});
  ReadNamedArgs(*this, arguments, entries);
  speaker.Resolve(*this, kAdvEffectFileId);
  // Both coordinates go through the parsers in all cases, the defaults included, and before the
  // text block is read.
  ParseHorizontalPosition(x);
  ParseVerticalPosition(y);

  std::string text = ReadTextBlock(lexer);
  AppendStepBreak(block);
  block.AppendStatement(std::make_unique<CTextOutAction>(basePath_, std::move(text), speaker.id, speaker.voice,
                                                         speaker.logName, std::move(name), std::move(x), std::move(y),
                                                         z, std::move(style)));
  AppendStepBreak(block);
}

// The main form: faults carry kAdvEffectFileId, and the action is built without action
// presentation.
void CAdvCompiler::CommandBalloon(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block) {
  CompileBalloon(*this, lexer, arguments, block, false);
}

// The form for action blocks: the same arguments and checks, but faults carry
// kAdvActionBlockFileId and CBalloonAction is told to use the action presentation.
void CAdvCompiler::ActionBalloon(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block) {
  CompileBalloon(*this, lexer, arguments, block, true);
}
