// The Create command of balloon nodes: the balloon's shape, tail, size, rim and seed, and the text template inside
// it with the text settings of CreateText (spelt with "text_"). Its shape and mark-up are checked here, so that a
// mistake stops the script while it compiles.

#include <memory>

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptCommand.h"
#include "06-text/balloon/BalloonSettingNames.h"
#include "06-text/balloon/BalloonShapes.h"
#include "06-text/balloon/shape/BalloonShapeParameters.h"
#include "11-textnodes/CBalloon.h"
#include "11-textnodes/CText.h"
#include "13-stage/CCompiledModule.h"
#include "14-compiler/ArgumentChecks.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/CompilerErrors.h"
#include "14-compiler/CreateNodeArgs.h"
#include "14-compiler/CreateTextArgs.h"

namespace {

// Level 599 still counts as older for the text settings; 600 does not.
constexpr int kTextArgumentLevel = 600;
constexpr int kShapeKindLine = 1244;
constexpr int kShapeNameLine = 1247;
// A vertex, slip or rate of 0 or less would divide by zero when the shape is built.
constexpr int kShapeParameterLine = 1248;
constexpr int kRimLine = 1252;
constexpr int kTailWordLine = 1271;
constexpr int kTailKindLine = 1278;
constexpr int kWidthWordLine = 1300;
constexpr int kWidthKindLine = 1307;
constexpr int kHeightWordLine = 1329;
constexpr int kHeightKindLine = 1336;
constexpr int kEnterLine = 1380;
constexpr int kSeedWordLine = 1400;
constexpr int kSeedKindLine = 1407;

// An int gives (true, value); the word gives (false, 0); another word or kind is a Sintax Error at its line.
std::pair<bool, std::int32_t> ReadIntOrWord(const CScriptValue& value, std::string_view word, int wordLine,
                                            int kindLine) {
  if (value.GetKind() == kKindInt) {
    return {true, value.GetInt()};
  }
  // The kind is tested before the text is read, so a value that is neither int nor string gets the
  // kind error and not the word error.
  if (value.GetKind() != kKindString) {
    RaiseSintaxError(kCreateFileId, kindLine);
  }
  if (value.GetString() != word) {
    RaiseSintaxError(kCreateFileId, wordLine);
  }
  // The 0 is a filler: an int argument of 0 gives (true, 0), so callers must look at the flag to
  // tell the two apart.
  return {false, 0};
}

}  // namespace

// Runs in three stages: the arguments are stored into locals that hold the defaults, the words and
// shapes are checked and resolved, and then the node is built and handed to the block. The order
// of the checks decides which error a call with several mistakes reports.
void CScriptCompiler::CommandCreateBalloon(const CScriptCall& call, CCompiledBlock& block) {
  const bool older = GetLevel() < kTextArgumentLevel;
  CCreateNodeArgs common;
  // Held as a script value because both an int and a word are allowed; ReadIntOrWord sorts them
  // out after the arguments are stored.
  CScriptValue w = MakeStringValue("Auto");
  CScriptValue h = MakeStringValue("Auto");
  CScriptValue shapeValue = MakeStringValue("PolyRect");
  CScriptValue tailValue = MakeStringValue("None");
  CScriptValue seedValue = MakeStringValue("Random");
  CScriptValue ignored;
  std::string rimShape = "Fade";
  std::uint32_t rimColor = 0xFF000000;
  std::uint32_t bodyColor = 0xF5FFFFFF;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  std::string textEnter = "After";
  std::string padding = "0,0,0,0";
  CTextNodeArgs text(older, TextNodeCommand::kBalloon);

  // The entries point at the locals above and at members of common and text, so all of these must
  // outlive ParseNamedArgs.
  std::vector<CNamedArg> args = common.With(
      {CNamedArg::Any("w", w), CNamedArg::Any("h", h), CNamedArg::Any("shape", shapeValue),
       CNamedArg::Any("tail", tailValue), CNamedArg::Any("seed", seedValue), CNamedArg::String("rim_shape", rimShape),
       CNamedArg::Color("rim_color", rimColor), CNamedArg::Color("body_color", bodyColor),
       CNamedArg::Blend("blend", blend), CNamedArg::Sampling("sampling", sampling),
       // Accepted and without effect.
       CNamedArg::Any("text_ox", ignored), CNamedArg::Any("text_oy", ignored),
       CNamedArg::String("text_enter", textEnter), CNamedArg::String("padding", padding)});
  text.AddTo(args);
  ParseNamedArgs(call, args);

  CScriptCommand shape;
  // A plain string is turned into a command with that name and no arguments, so the checks below
  // treat both spellings alike.
  if (shapeValue.GetKind() == kKindString) {
    shape.SetName(shapeValue.GetString());
  } else if (shapeValue.GetKind() == kKindCommand) {
    shape = *shapeValue.GetCommand();
  } else {
    RaiseSintaxError(kCreateFileId, kShapeKindLine);
  }
  if (BalloonShapeFromName(shape.GetName()) == 0) {
    RaiseSintaxError(kCreateFileId, kShapeNameLine);
  }
  if (!AreBalloonShapeParametersUsable(shape)) {
    RaiseSintaxError(kCreateFileId, kShapeParameterLine);
  }
  const std::int32_t rim = BalloonEffectFromName(rimShape);
  if (rim == 0) {
    RaiseSintaxError(kCreateFileId, kRimLine);
  }
  // An int becomes the tail's angle with the flag true; "None" gives false and angle 0.
  const auto [tail, tailAngle] = ReadIntOrWord(tailValue, "None", kTailWordLine, kTailKindLine);
  const auto [fixedWidth, width] = ReadIntOrWord(w, "Auto", kWidthWordLine, kWidthKindLine);
  const auto [fixedHeight, height] = ReadIntOrWord(h, "Auto", kHeightWordLine, kHeightKindLine);
  text.ResolveLayoutAndVoices(GetBasePathFolder());
  const std::int32_t enter = BalloonTextTimingFromName(textEnter);
  if (enter == 0) {
    RaiseSintaxError(kCreateFileId, kEnterLine);
  }
  const auto [seedGiven, seed] = ReadIntOrWord(seedValue, "Random", kSeedWordLine, kSeedKindLine);
  text.ResolveRubyTiming();
  const std::array<std::int32_t, 4> margins = ReadNumberPairs(padding);
  text.ResolveLogBracket();
  // Without a module there is no style table and null is passed on. ResolveStyle and CheckMarkup
  // get the same pointer.
  const CTextStyleTable* moduleStyles = GetModule() != nullptr ? &GetModule()->GetTextStyles() : nullptr;
  text.ResolveStyle(moduleStyles);
  // Placed after the checks so that a call with a variable argument still has its constant ones
  // verified, and before the node is built because nothing may be added to the block in this mode.
  if (IsCheckOnly()) {
    return;
  }

  auto node = std::make_unique<CBalloon>(common.z, width, height, shape, tail, tailAngle, text.InitialText(), rim,
                                         bodyColor, rimColor, blend, sampling, enter, seedGiven, seed);
  // The flags are inverted: w=300 gives fixedWidth true and so no automatic width, while "Auto"
  // gives width 0 with automatic width on.
  node->SetAutoSize(!fixedWidth, !fixedHeight);
  node->SetPadding(margins[0], margins[1], margins[2], margins[3]);
  node->SetLanguageLevel(GetLevel());
  // Refers into the node, so it must not be used once the node has been moved away below.
  CText& textTemplate = node->GetTemplate();
  text.ApplyTo(textTemplate, GetSourcePath(), GetBasePathFolder());
  textTemplate.SetLanguageLevel(GetLevel());
  // Comes after ApplyTo and the language level so that the mark-up is checked with the template's
  // final settings.
  textTemplate.CheckMarkup(moduleStyles);
  // Ownership of the node passes on here together with the arguments shared by the Create
  // commands.
  ApplyCommonNodeArgs(*this, block, std::move(node), common);
}
