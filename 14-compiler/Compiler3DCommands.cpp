// The Create commands of the 3D stage and its nodes, and the 3D motions and origin command. The 3D nodes take their
// placement from the common 3D arguments directly (no placing statements follow their create statement).

#include <cmath>
#include <memory>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/MathConstants.h"
#include "04-render3d/mesh/CMesh3D.h"
#include "05-script/CScriptCommand.h"
#include "10-action/motion3d/CSetOrigin3DAction.h"
#include "10-action/motion3d/Motion3DActions.h"
#include "12-nodes3d/C3DAnimation.h"
#include "12-nodes3d/C3DButton.h"
#include "12-nodes3d/C3DColor.h"
#include "12-nodes3d/C3DImage.h"
#include "12-nodes3d/C3DModel.h"
#include "12-nodes3d/C3DNode.h"
#include "12-nodes3d/C3DNumber.h"
#include "12-nodes3d/C3DObject.h"
#include "12-nodes3d/C3DSnapshot.h"
#include "12-nodes3d/C3DStage.h"
#include "13-stage/CCompiledBlock.h"
#include "14-compiler/ArgumentChecks.h"
#include "14-compiler/ArgumentUnits.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/CompilerErrors.h"
#include "14-compiler/Create3DNodeArgs.h"
#include "14-compiler/CreateNodeArgs.h"
#include "14-compiler/CreateOptionWords.h"

namespace {

// These numbers only travel with kCreateFileId into RaiseSintaxError, so each rejected argument is
// reported under its own number. The stage's screen_ox, screen_oy and aspect have two apiece: one
// for a string that is not the expected keyword, one for a value of an unsuitable kind. A new
// check needs its own constant, or two different mistakes would be reported alike.
constexpr int kProjectionLine = 2838;
constexpr int kStageRenderLine = 2844;
constexpr int kScreenOxStringLine = 2854;
constexpr int kScreenOxKindLine = 2864;
constexpr int kScreenOyStringLine = 2876;
constexpr int kScreenOyKindLine = 2886;
constexpr int kFovyLine = 2892;
constexpr int kAspectStringLine = 2902;
constexpr int kAspectKindLine = 2910;
constexpr int kAnimationLevelLine = 3076;
constexpr int kNumberAlignLine = 3138;
// Scripts from this level on name the stage's projection arguments differently and may set fovy and aspect.
constexpr std::int32_t kStageWordsLevel = 600;
// The 3D animation node exists only for older scripts.
constexpr std::int32_t kAnimationMaxLevel = 500;
// The auto-repeat of 3D buttons: the first repeat 500 + 100 ms after the press, then one every 100 ms.
constexpr std::int32_t kButtonRepeatDelay = 500;
constexpr std::int32_t kButtonRepeatInterval = 100;

// The screen centre along one axis: the keyword gives half the size, an int itself.
double ScreenCentre(const CScriptValue& value, const char* keyword, std::int32_t size, int stringLine, int kindLine) {
  if (value.GetKind() == kKindString) {
    if (value.GetString() != keyword) {
      RaiseSintaxError(kCreateFileId, stringLine);
    }
    return size / 2;
  }
  if (value.GetKind() != kKindInt) {
    RaiseSintaxError(kCreateFileId, kindLine);
  }
  return value.GetInt();
}

}  // namespace

// Shows the order the Create commands here share: locals hold the defaults, ParseNamedArgs
// overwrites those the script names, the values are checked, a check-only pass leaves, and only
// then is the node built and handed to the block. Checks must stay above the IsCheckOnly return,
// or a check-only pass would no longer report them. Unlike the 3D nodes, the stage uses
// CCreateNodeArgs and ApplyCommonNodeArgs, the common set without the 3D placement.
void CScriptCompiler::CommandCreate3DStage(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  std::int32_t width = 800;
  std::int32_t height = 600;
  std::string projection = "Perspective";
  std::string render = "Flat";
  CScriptValue screenOx = MakeStringValue("Center");
  CScriptValue screenOy = MakeStringValue("Middle");
  float fovy = 90.0f;
  CScriptValue aspect = MakeStringValue("Default");
  // The list is kept in a vector because its second part depends on the script level. The entries
  // are tied to the locals above, so those must stay alive and in place until ParseNamedArgs has
  // run.
  std::vector<CNamedArg> own{CNamedArg::Int("w", width), CNamedArg::Int("h", height)};
  // Both branches fill the same locals under different argument names, so everything after the
  // parse serves both levels. A script below the level has no way to set fovy or aspect, which
  // then stay at 90 and Default and pass the checks further down.
  if (GetLevel() >= kStageWordsLevel) {
    own.insert(own.end(), {CNamedArg::String("projection", projection), CNamedArg::String("render", render),
                           CNamedArg::Any("screen_ox", screenOx), CNamedArg::Any("screen_oy", screenOy),
                           CNamedArg::Float("fovy", fovy), CNamedArg::Any("aspect", aspect)});
  } else {
    own.insert(own.end(), {CNamedArg::String("proj", projection), CNamedArg::String("render", render),
                           CNamedArg::Any("origin_x", screenOx), CNamedArg::Any("origin_y", screenOy)});
  }
  std::vector<CNamedArg> args = common.With({});
  args.insert(args.end(), own.begin(), own.end());
  ParseNamedArgs(call, args);
  bool orthographic = false;
  // The word is compared exactly, case included. Only Ortho sets the flag; Perspective, also the
  // default, leaves it false.
  if (projection == "Ortho") {
    orthographic = true;
  } else if (projection != "Perspective") {
    RaiseSintaxError(kCreateFileId, kProjectionLine);
  }
  const std::int32_t renderMode = ParseRenderMode(render);
  // Default is a usable word for the nodes' render argument, but not for the stage, which has to
  // name a definite mode. That is why the local starts as Flat here, while the node commands start
  // from Default.
  if (renderMode == kDrawModeDefault) {
    RaiseSintaxError(kCreateFileId, kStageRenderLine);
  }
  // This has to follow the parse, because the keywords are resolved against the final size: with
  // w=1024 Center gives 512, and with the default 800 by 600 the centre is 400, 300.
  const double centreX = ScreenCentre(screenOx, "Center", width, kScreenOxStringLine, kScreenOxKindLine);
  const double centreY = ScreenCentre(screenOy, "Middle", height, kScreenOyStringLine, kScreenOyKindLine);
  // The test is written as a negated range so that a NaN, which fails both comparisons, is refused
  // too. The bounds 0 and 180 themselves are accepted.
  if (!(fovy >= 0.0f && fovy <= 180.0f)) {
    RaiseSintaxError(kCreateFileId, kFovyLine);
  }
  // Default is passed on as 0.0, so that value stands for no explicit ratio, and a script that
  // writes 0.0 gets the same result. An int is not converted: aspect must be a float or the word
  // Default, and 1 is refused where 1.0 is taken.
  double aspectValue = 0.0;
  if (aspect.GetKind() == kKindString) {
    if (aspect.GetString() != "Default") {
      RaiseSintaxError(kCreateFileId, kAspectStringLine);
    }
  } else if (aspect.GetKind() == kKindFloat) {
    aspectValue = aspect.GetFloat();
  } else {
    RaiseSintaxError(kCreateFileId, kAspectKindLine);
  }
  if (IsCheckOnly()) {
    return;
  }
  // The stage is built at 0, 0 and takes only z from the common arguments here; the rest of common
  // goes along to ApplyCommonNodeArgs. All setters must be called before that, since the move
  // gives the stage away.
  auto stage = std::make_unique<C3DStage>(0, 0, common.z, width, height, centreX, centreY);
  stage->SetOrthographic(orthographic);
  stage->SetRenderMode(renderMode);
  // The script states the angle in degrees and the stage gets radians: the default 90 becomes
  // about 1.5708. The range check above therefore has to work on the unconverted value.
  stage->SetFieldOfView(static_cast<double>(fovy) * math::kDegreesToRadians);
  stage->SetAspect(aspectValue);
  ApplyCommonNodeArgs(*this, block, std::move(stage), common);
}

// The plain node has no arguments of its own, so the empty list passed to With leaves just the
// common 3D set.
void CScriptCompiler::CommandCreate3DNode(const CScriptCall& call, CCompiledBlock& block) {
  C3DCreateArgs common;
  ParseNamedArgs(call, common.With({}));
  if (IsCheckOnly()) {
    return;
  }
  Apply3DCommonNodeArgs(*this, block, std::make_unique<C3DNode>(), common);
}

// The class argument is parsed as a command, not as text, and is moved into the node together with
// the path of the source being compiled. Nothing may read objectClass after that move.
void CScriptCompiler::CommandCreate3DObject(const CScriptCall& call, CCompiledBlock& block) {
  C3DCreateArgs common;
  CScriptCommand objectClass;
  ParseNamedArgs(call, common.With({CNamedArg::Command("class", objectClass)}));
  if (IsCheckOnly()) {
    return;
  }
  Apply3DCommonNodeArgs(*this, block, std::make_unique<C3DObject>(GetSourcePath(), std::move(objectClass)), common);
}

void CScriptCompiler::CommandCreate3DButton(const CScriptCall& call, CCompiledBlock& block) {
  C3DCreateArgs common;
  CScriptCommand buttonClass;
  std::string group;
  ParseNamedArgs(call, common.With({CNamedArg::Command("class", buttonClass), CNamedArg::String("group", group)}));
  if (IsCheckOnly()) {
    return;
  }
  auto button =
      std::make_unique<C3DButton>(GetSourcePath(), std::move(buttonClass), kButtonRepeatDelay, kButtonRepeatInterval);
  // The group is set while the button is still owned here; after the move below the pointer is
  // null.
  button->SetGroupNames(group);
  Apply3DCommonNodeArgs(*this, block, std::move(button), common);
}

// Besides the create statement this command adds a second one that sets the image's origin, so a
// single script line yields two statements whose order matters.
void CScriptCompiler::CommandCreate3DImage(const CScriptCall& call, CCompiledBlock& block) {
  C3DCreateArgs common;
  CPath image;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  bool back = false;
  CScriptValue ox = MakeStringValue("Center");
  CScriptValue oy = MakeStringValue("Middle");
  std::string render = "Default";
  // The source rectangle defaults to the whole image in percent: from 0, 0 with a width and height
  // of 100. The values stay script values, so their kind reaches the node along with the number.
  CScriptValue sourceX = MakePercentValue(0.0);
  CScriptValue sourceY = MakePercentValue(0.0);
  CScriptValue sourceW = MakePercentValue(100.0);
  CScriptValue sourceH = MakePercentValue(100.0);
  ParseNamedArgs(call,
                 common.With({CNamedArg::Path("image", image), CNamedArg::Blend("blend", blend),
                              CNamedArg::Sampling("sampling", sampling), CNamedArg::Bool("back", back),
                              CNamedArg::Any("ox", ox), CNamedArg::Any("oy", oy), CNamedArg::String("render", render),
                              CNamedArg::Any("source_x", sourceX), CNamedArg::Any("source_y", sourceY),
                              CNamedArg::Any("source_w", sourceW), CNamedArg::Any("source_h", sourceH)}));
  // The render word is parsed ahead of the check-only return, so that pass goes through it as
  // well.
  const std::int32_t renderMode = ParseRenderMode(render);
  if (IsCheckOnly()) {
    return;
  }
  auto node = std::make_unique<C3DImage>(image, renderMode, blend, sampling != 0);
  // The script's back asks for the rear side to be shown, the node's switch asks for it to be
  // dropped, hence the negation: the default back=false turns culling on.
  node->SetBackFaceCulling(!back);
  node->SetSourceRect(sourceX, sourceY, sourceW, sourceH);
  // The name is copied out first, so the origin statement does not depend on what the next call
  // leaves in common.
  const std::string name = common.name;
  Apply3DCommonNodeArgs(*this, block, std::move(node), common);
  // Appended after the create statement because it addresses the node by name, and the node has to
  // exist by then. The command has no oz argument, so that axis is passed as Intact, and save is
  // false here although it defaults to true in CommandSetOrigin3D.
  block.AppendNamedStatement(
      name, std::make_unique<CSetOrigin3DAction>(std::move(ox), std::move(oy), MakeStringValue("Intact"), false));
}

void CScriptCompiler::CommandCreate3DColor(const CScriptCall& call, CCompiledBlock& block) {
  C3DCreateArgs common;
  float width = 0.0f;
  float height = 0.0f;
  std::uint32_t color = 0xFF000000u;
  std::int32_t blend = 1;
  std::string render = "Default";
  ParseNamedArgs(
      call, common.With({CNamedArg::Float("w", width), CNamedArg::Float("h", height), CNamedArg::Color("color", color),
                         CNamedArg::Blend("blend", blend), CNamedArg::String("render", render)}));
  const std::int32_t renderMode = ParseRenderMode(render);
  if (IsCheckOnly()) {
    return;
  }
  // Mode and blend are both 32-bit ints standing side by side, so swapping them would still
  // compile. The mode comes first here and in the image and snapshot nodes.
  Apply3DCommonNodeArgs(*this, block, std::make_unique<C3DColor>(width, height, color, renderMode, blend), common);
}

void CScriptCompiler::CommandCreate3DModel(const CScriptCall& call, CCompiledBlock& block) {
  C3DCreateArgs common;
  CPath model;
  std::string render = "Default";
  std::int32_t blend = 1;
  bool back = false;
  ParseNamedArgs(call, common.With({CNamedArg::Path("model", model), CNamedArg::String("render", render),
                                    CNamedArg::Blend("blend", blend), CNamedArg::Bool("back", back)}));
  const std::int32_t renderMode = ParseRenderMode(render);
  if (IsCheckOnly()) {
    return;
  }
  auto node = std::make_unique<C3DModel>(model, renderMode);
  // This node gets its blend through a setter, unlike the image, colour and snapshot nodes, which
  // take it in the constructor.
  node->SetBlendMode(blend);
  node->SetBackFaceCulling(!back);
  Apply3DCommonNodeArgs(*this, block, std::move(node), common);
}

void CScriptCompiler::CommandCreate3DAnimation(const CScriptCall& call, CCompiledBlock& block) {
  // The level is tested before anything is parsed, so a script of level 500 or above gets this
  // error whatever its arguments are. Level 499 is the last one admitted.
  if (GetLevel() >= kAnimationMaxLevel) {
    RaiseSintaxError(kCreateFileId, kAnimationLevelLine);
  }
  C3DCreateArgs common;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  CPath script;
  std::int32_t interval = 33;
  bool loop = false;
  ParseNamedArgs(call, common.With({CNamedArg::Blend("blend", blend), CNamedArg::Sampling("sampling", sampling),
                                    CNamedArg::Path("script", script), CNamedArg::Int("interval", interval),
                                    CNamedArg::Bool("loop", loop)}));
  if (IsCheckOnly()) {
    return;
  }
  // A negative interval would read as some 4 billion ms; the node raises 0 to 1 ms itself.
  const auto frameTime = static_cast<std::uint32_t>(std::max(interval, 0));
  // There is no render argument for this node, so the mode is fixed to flat drawing.
  auto node = std::make_unique<C3DAnimation>(script, frameTime, loop, kDrawModeFlat, blend);
  // The sampling value is handed over as parsed, while the image, number and snapshot nodes
  // receive it reduced to a bool.
  node->SetSampling(sampling);
  Apply3DCommonNodeArgs(*this, block, std::move(node), common);
}

void CScriptCompiler::CommandCreate3DNumber(const CScriptCall& call, CCompiledBlock& block) {
  C3DCreateArgs common;
  CPath image;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  // Width and height may be a word or a number, so they are kept as script values and passed on
  // untouched, Auto included; nothing here checks their kind.
  CScriptValue width = MakeStringValue("Auto");
  CScriptValue height = MakeStringValue("Auto");
  std::int32_t value = 0;
  std::int32_t digit = 1;
  bool fill = false;
  std::int32_t offset = 0;
  std::string align = "Right";
  ParseNamedArgs(call, common.With({CNamedArg::Path("image", image), CNamedArg::Blend("blend", blend),
                                    CNamedArg::Sampling("sampling", sampling), CNamedArg::Any("w", width),
                                    CNamedArg::Any("h", height), CNamedArg::Int("value", value),
                                    CNamedArg::Int("digit", digit), CNamedArg::Bool("fill", fill),
                                    CNamedArg::Int("offset", offset), CNamedArg::String("align", align)}));
  // Maps the word to the node's constant, case included, so "left" is refused. The starting 0 is
  // only there to give the variable a value; each accepted word overwrites it.
  std::int32_t alignment = 0;
  if (align == "Left") {
    alignment = C3DNumber::kAlignLeft;
  } else if (align == "Center") {
    alignment = C3DNumber::kAlignCenter;
  } else if (align == "Right") {
    alignment = C3DNumber::kAlignRight;
  } else {
    RaiseSintaxError(kCreateFileId, kNumberAlignLine);
  }
  if (IsCheckOnly()) {
    return;
  }
  Apply3DCommonNodeArgs(
      *this, block,
      std::make_unique<C3DNumber>(image, blend, sampling != 0, width, height, value, digit, fill, alignment, offset),
      common);
}

// Takes no path, in contrast to the image node; otherwise the mode, blend, sampling and back
// arguments are treated in the same way.
void CScriptCompiler::CommandCreate3DSnapshot(const CScriptCall& call, CCompiledBlock& block) {
  C3DCreateArgs common;
  std::int32_t blend = 1;
  std::uint8_t sampling = 0;
  bool back = false;
  std::string render = "Default";
  ParseNamedArgs(call, common.With({CNamedArg::Blend("blend", blend), CNamedArg::Sampling("sampling", sampling),
                                    CNamedArg::Bool("back", back), CNamedArg::String("render", render)}));
  const std::int32_t renderMode = ParseRenderMode(render);
  if (IsCheckOnly()) {
    return;
  }
  auto node = std::make_unique<C3DSnapshot>(renderMode, blend, sampling != 0);
  node->SetBackFaceCulling(!back);
  Apply3DCommonNodeArgs(*this, block, std::move(node), common);
}

// ---- Motions. ----

void CScriptCompiler::CommandMove3D(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t time = 0;
  EasingCurve step = easing::Linear;
  // An axis the script leaves out reaches the action as the word Intact rather than as 0, so a
  // move along x alone can be told from a move to y=0 and z=0.
  CScriptValue x = MakeStringValue("Intact");
  CScriptValue y = MakeStringValue("Intact");
  CScriptValue z = MakeStringValue("Intact");
  bool relative = false;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Int("time", time), CNamedArg::Easing("step", step),
                        CNamedArg::Any("x", x), CNamedArg::Any("y", y), CNamedArg::Any("z", z),
                        CNamedArg::Bool("relative", relative)});
  if (!IsCheckOnly()) {
    // The motions create no node: the statement is addressed to whatever the to argument selects,
    // and the action carries the duration, curve and values.
    block.AppendTargetStatement(
        to, std::make_unique<CMove3DAction>(Duration(time), std::move(x), std::move(y), std::move(z), relative, step));
  }
}

void CScriptCompiler::CommandMoveBSpline3D(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t time = 0;
  EasingCurve step = easing::Linear;
  CScriptValue points = MakeStringValue(std::string());
  bool relative = false;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Int("time", time), CNamedArg::Easing("step", step),
                        CNamedArg::Any("points", points), CNamedArg::Bool("relative", relative)});
  // The point list is read after this return, so a check-only pass takes the points argument as a
  // value but does not go through its contents.
  if (IsCheckOnly()) {
    return;
  }
  std::vector<CVector3> controls;
  // Copies each point, in list order, into the vector type the action takes; the three elements
  // become x, y and z. The order has to be kept because it determines the shape of the curve.
  for (const CPoint3d& point : ReadPoint3DList(points)) {
    controls.emplace_back(point[0], point[1], point[2]);
  }
  block.AppendTargetStatement(to, std::make_unique<CMoveBSpline3DAction>(Duration(time), step, controls, relative));
}

void CScriptCompiler::CommandZoom3D(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t time = 0;
  EasingCurve step = easing::Linear;
  // The scales are percentages in the script and factors in the action: 150 becomes 1.5, and an
  // omitted axis stays at 100, which becomes 1.0. An omitted axis is thus a real target value, not
  // an Intact as in CommandMove3D.
  float sx = 100.0f;
  float sy = 100.0f;
  float sz = 100.0f;
  bool relative = false;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Int("time", time), CNamedArg::Easing("step", step),
                        CNamedArg::Percent("sx", sx), CNamedArg::Percent("sy", sy), CNamedArg::Percent("sz", sz),
                        CNamedArg::Bool("relative", relative)});
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(
        to, std::make_unique<CZoom3DAction>(Duration(time), step, static_cast<double>(sx) * 0.01,
                                            static_cast<double>(sy) * 0.01, static_cast<double>(sz) * 0.01, relative));
  }
}

void CScriptCompiler::CommandRotate3D(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t time = 0;
  EasingCurve step = easing::Linear;
  float rx = 0.0f;
  float ry = 0.0f;
  float rz = 0.0f;
  bool relative = false;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Int("time", time), CNamedArg::Easing("step", step),
                        CNamedArg::Float("rx", rx), CNamedArg::Float("ry", ry), CNamedArg::Float("rz", rz),
                        CNamedArg::Bool("relative", relative)});
  if (!IsCheckOnly()) {
    // The angles are passed on as written, without the conversion to radians that the stage's fovy
    // gets. Mind the argument order: relative comes first here, but near or at the end in the
    // other motions.
    block.AppendTargetStatement(to, std::make_unique<CRotate3DAction>(relative, Duration(time), rx, ry, rz, step));
  }
}

// Changes the origin of existing targets, with the same action that CommandCreate3DImage appends
// for a new image. There is no time or step, so nothing about a duration reaches the action, and
// omitted axes are passed as Intact.
void CScriptCompiler::CommandSetOrigin3D(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  CScriptValue ox = MakeStringValue("Intact");
  CScriptValue oy = MakeStringValue("Intact");
  CScriptValue oz = MakeStringValue("Intact");
  bool save = true;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Any("ox", ox), CNamedArg::Any("oy", oy),
                        CNamedArg::Any("oz", oz), CNamedArg::Bool("save", save)});
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(
        to, std::make_unique<CSetOrigin3DAction>(std::move(ox), std::move(oy), std::move(oz), save));
  }
}
