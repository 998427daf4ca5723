// The decor motion commands that move, turn, scale, fade, tint and re-time nodes, show and hide them with an
// appearance effect, and shake them.

#include <string_view>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "10-action/decor/AppearanceActions.h"
#include "10-action/decor/CMoveAction.h"
#include "10-action/decor/CMoveHomingAction.h"
#include "10-action/decor/CMoveShakeAction.h"
#include "10-action/decor/CShakeAction.h"
#include "10-action/decor/CurveMoveActions.h"
#include "10-action/decor/PropertyActions.h"
#include "14-compiler/ArgumentChecks.h"
#include "14-compiler/ArgumentUnits.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/CompilerErrors.h"

namespace {

// Compiles decor motion commands into actions on a block. A command method fills locals with
// default values, lets ParseNamedArgs overwrite them from the call, then checks the words and
// values that allow only certain forms. Only when IsCheckOnly() is false does it build the action
// and hand it to AppendTargetStatement together with the "to" value, so a check-only pass can
// report bad arguments yet adds nothing to the block. Checks must come before the build, because
// the build moves script values out of the locals. The helpers in the unnamed namespace hold what
// several commands share: per-axis "relative", the Enter and Exit arguments and the curve
// arguments.
constexpr int kEnterEffectLine = 42;
// These numbers go to RaiseSintaxError with kDecorFileId and tell one failed check from another.
// Where an argument may be a word or another kind, the String number means an unknown word and the
// Kind number a value of the wrong kind.
constexpr int kEnterTargetLine = 49;
constexpr int kExitEffectLine = 85;
constexpr int kExitTargetLine = 94;
constexpr int kMoveRelativeStringLine = 166;
constexpr int kMoveRelativeKindLine = 173;
constexpr int kMoveShakeRelativeStringLine = 261;
constexpr int kMoveShakeRelativeKindLine = 268;
constexpr int kZoomRelativeStringLine = 450;
constexpr int kZoomRelativeKindLine = 457;
constexpr int kDirectiveSpeedStringLine = 516;
constexpr int kDirectiveSpeedKindLine = 533;

// "relative" given per axis: a bool for both, or the name of one axis.
struct AxisFlags {
  bool x = false;
  bool y = false;
};

// Turns "relative" into one flag per axis. With xName "sx" and yName "sy", true gives {true,
// true}, "sx" gives {true, false}, and "x" is refused under stringLine. The names are parameters
// because Zoom calls its axes differently from Move.
AxisFlags ParseAxisRelative(const CScriptValue& value, std::string_view xName, std::string_view yName, int stringLine,
                            int kindLine) {
  if (value.GetKind() == kKindBool) {
    return {value.GetBool(), value.GetBool()};
  }
  // The kind is settled before GetString is called below, so a number or another non-string value
  // is reported under kindLine rather than read as text.
  if (value.GetKind() != kKindString) {
    RaiseSintaxError(kDecorFileId, kindLine);
  }
  if (value.GetString() == xName) {
    return {true, false};
  }
  if (value.GetString() == yName) {
    return {false, true};
  }
  // Reached by a string that names neither axis, the empty string included. No return follows, so
  // the function relies on RaiseSintaxError not coming back.
  RaiseSintaxError(kDecorFileId, stringLine);
}

// Converts the integer points the Read...Points functions deliver into the type the curve actions
// take. Order and count are kept, and an empty list gives an empty list.
std::vector<CurveControlPoint> ToControlPoints(const std::vector<CPoint2i>& points) {
  std::vector<CurveControlPoint> out;
  out.reserve(points.size());
  for (const CPoint2i& point : points) {
    out.push_back({point.x, point.y});
  }
  return out;
}

// The arguments of Enter and Exit: "effect" is a name of the command's own table; "target" "Unit" is the node
// alone, "All" its subtree as well.
struct AppearanceArgs {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t time = 500;
  EasingCurve step = easing::Linear;
  std::string effect = "Instant";
  std::string target = "Unit";
  // Not a script argument and absent from List(). It is derived from target by Check, so it means
  // nothing until Check has run.
  bool all = false;

  // The entries refer to the members of this object, and parsing writes through them. The object
  // must therefore outlive the list and stay where it is while the list is in use.
  std::vector<CNamedArg> List() {
    return {CNamedArg::Targets("to", to), CNamedArg::Int("time", time), CNamedArg::Easing("step", step),
            CNamedArg::String("effect", effect), CNamedArg::String("target", target)};
  }
  // The effect's code; sets all.
  std::int32_t Check(std::int32_t (*parseEffect)(std::string_view), int effectLine, int targetLine) {
    const std::int32_t code = parseEffect(effect);
    // Code 0 is how the parse function says that it does not know the name, so an effect table
    // must not use 0 for a real effect.
    if (code == 0) {
      RaiseSintaxError(kDecorFileId, effectLine);
    }
    // The words are compared exactly, so "all" in lower case is refused. Without this test a
    // misspelt word would count as "Unit", since only "All" sets the flag.
    if (target != "Unit" && target != "All") {
      RaiseSintaxError(kDecorFileId, targetLine);
    }
    all = target == "All";
    return code;
  }
};

// The target of Move and MoveShake: the positions are checked, "relative" names the axes it applies to.
AxisFlags CheckMoveTarget(const CScriptValue& x, const CScriptValue& y, const CScriptValue& relative, int stringLine,
                          int kindLine) {
  const AxisFlags flags = ParseAxisRelative(relative, "x", "y", stringLine, kindLine);
  ParseHorizontalPosition(x);
  ParseVerticalPosition(y);
  return flags;
}

// The arguments the three curve moves share; "unit" is MoveBSpline's alone.
struct CurveMoveArgs {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t time = 0;
  EasingCurve step = easing::Linear;
  // Starts as an empty script value and is taken as Any, so its shape is not settled by the
  // argument list. The Read...Points function of the particular curve interprets it.
  CScriptValue points;
  // A plain bool for both axes together. Unlike Move, the curve commands do not accept an axis
  // name here.
  bool relative = false;
  bool uniform = false;
  bool unit = true;

  // With withUnit false, "unit" is not among the accepted names and the member keeps its initial
  // true. As in AppearanceArgs, the entries refer to members, so this object has to outlive the
  // list.
  std::vector<CNamedArg> List(bool withUnit) {
    std::vector<CNamedArg> list = {CNamedArg::Targets("to", to),          CNamedArg::Int("time", time),
                                   CNamedArg::Easing("step", step),       CNamedArg::Any("points", points),
                                   CNamedArg::Bool("relative", relative), CNamedArg::Bool("uniform", uniform)};
    if (withUnit) {
      list.push_back(CNamedArg::Bool("unit", unit));
    }
    return list;
  }
};

}  // namespace

void CScriptCompiler::CommandEnter(const CScriptCall& call, CCompiledBlock& block) {
  AppearanceArgs args;
  ParseNamedArgs(call, args.List());
  // Stands outside the check-only test so that a wrong effect or target word is reported in both
  // modes. It also sets args.all, which the action below needs.
  const std::int32_t code = args.Check(ParseAppearanceEffect, kEnterEffectLine, kEnterTargetLine);
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(args.to,
                                std::make_unique<CEnterAction>(Duration(args.time), code, args.all, args.step));
  }
}

void CScriptCompiler::CommandExit(const CScriptCall& call, CCompiledBlock& block) {
  AppearanceArgs args;
  ParseNamedArgs(call, args.List());
  // The same sequence as Enter, but the name is looked up by ParseExitEffect and failures carry
  // Exit's own numbers. A code from one table should not be passed to the other command's action.
  const std::int32_t code = args.Check(ParseExitEffect, kExitEffectLine, kExitTargetLine);
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(args.to, std::make_unique<CExitAction>(Duration(args.time), code, args.all, args.step));
  }
}

void CScriptCompiler::CommandMove(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t time = 0;
  EasingCurve step = easing::Linear;
  std::int32_t pitch = 1;
  // "Intact" is the default word for a coordinate, and it passes through the same position check
  // as a value written in the script.
  CScriptValue x = MakeStringValue("Intact");
  CScriptValue y = MakeStringValue("Intact");
  // Held as a script value rather than a bool because it may also be "x" or "y". For example,
  // relative "x" passes flags (true, false) to the action, so only the horizontal position is
  // taken as relative.
  CScriptValue relative = MakeBoolValue(false);
  bool all = false;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Int("time", time), CNamedArg::Easing("step", step),
                        CNamedArg::Int("pitch", pitch), CNamedArg::Any("x", x), CNamedArg::Any("y", y),
                        CNamedArg::Any("relative", relative), CNamedArg::Bool("all", all)});
  // Has to come before the action is built, since x and y are moved into it and would no longer
  // hold anything to check.
  const AxisFlags flags = CheckMoveTarget(x, y, relative, kMoveRelativeStringLine, kMoveRelativeKindLine);
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(to, std::make_unique<CMoveAction>(Duration(time), std::move(x), std::move(y), flags.x,
                                                                  flags.y, pitch, all, step));
  }
}

// Takes neither a time nor an easing curve. The interval is handed over as written, without going
// through Duration.
void CScriptCompiler::CommandShake(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t interval = 50;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Int("x", x), CNamedArg::Int("y", y),
                        CNamedArg::Int("interval", interval)});
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(to, std::make_unique<CShakeAction>(x, y, interval));
  }
}

void CScriptCompiler::CommandMoveShake(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t time = 0;
  EasingCurve step = easing::Linear;
  CScriptValue x = MakeStringValue("Intact");
  CScriptValue y = MakeStringValue("Intact");
  std::int32_t wBegin = 0;
  std::int32_t wEnd = 0;
  std::int32_t hBegin = 0;
  std::int32_t hEnd = 0;
  std::int32_t interval = 50;
  CScriptValue relative = MakeBoolValue(false);
  bool save = false;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Int("time", time), CNamedArg::Easing("step", step),
                        CNamedArg::Any("x", x), CNamedArg::Any("y", y), CNamedArg::Int("w_begin", wBegin),
                        CNamedArg::Int("w_end", wEnd), CNamedArg::Int("h_begin", hBegin), CNamedArg::Int("h_end", hEnd),
                        CNamedArg::Int("interval", interval), CNamedArg::Any("relative", relative),
                        CNamedArg::Bool("save", save)});
  // Same target rules as Move, reported under MoveShake's own numbers so that the two commands can
  // be told apart.
  const AxisFlags flags = CheckMoveTarget(x, y, relative, kMoveShakeRelativeStringLine, kMoveShakeRelativeKindLine);
  if (!IsCheckOnly()) {
    // The constructor takes interval first, then both w values and both h values. All five are
    // plain integers, so a swapped pair would still compile and only show in the motion.
    block.AppendTargetStatement(
        to, std::make_unique<CMoveShakeAction>(Duration(time), std::move(x), std::move(y), flags.x, flags.y, interval,
                                               wBegin, wEnd, hBegin, hEnd, save, step));
  }
}

void CScriptCompiler::CommandMoveHermite(const CScriptCall& call, CCompiledBlock& block) {
  CurveMoveArgs args;
  ParseNamedArgs(call, args.List(false));
  if (!IsCheckOnly()) {
    // The points go through two steps: ReadHermitePoints interprets the script value, and
    // ToControlPoints changes the element type. "unit" is not passed, as this command does not
    // accept it.
    block.AppendTargetStatement(args.to, std::make_unique<CMoveHermiteAction>(
                                             Duration(args.time), args.relative,
                                             ToControlPoints(ReadHermitePoints(args.points)), args.step, args.uniform));
  }
}

void CScriptCompiler::CommandMoveBezier(const CScriptCall& call, CCompiledBlock& block) {
  CurveMoveArgs args;
  ParseNamedArgs(call, args.List(false));
  if (!IsCheckOnly()) {
    // Differs from the Hermite command only in the reader and the action. The two must be changed
    // together, because a reader for another curve would also compile here.
    block.AppendTargetStatement(args.to, std::make_unique<CMoveBezierAction>(
                                             Duration(args.time), args.relative,
                                             ToControlPoints(ReadBezierPoints(args.points)), args.step, args.uniform));
  }
}

void CScriptCompiler::CommandMoveBSpline(const CScriptCall& call, CCompiledBlock& block) {
  CurveMoveArgs args;
  // The one caller that asks for "unit"; its value goes to the action as the last argument.
  ParseNamedArgs(call, args.List(true));
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(
        args.to, std::make_unique<CMoveBSplineAction>(Duration(args.time), args.relative,
                                                      ToControlPoints(ReadBSplinePoints(args.points)), args.step,
                                                      args.uniform, args.unit));
  }
}

void CScriptCompiler::CommandMoveHoming(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  // Read with the same Targets form as "to", but it travels inside the action, while "to" is given
  // to AppendTargetStatement.
  CScriptValue target = MakeStringValue(std::string());
  std::int32_t speed = 1;
  std::int32_t angle = 0;
  std::int32_t angleSpeed = 1;
  ParseNamedArgs(call,
                 {CNamedArg::Targets("to", to), CNamedArg::Targets("target", target), CNamedArg::Int("speed", speed),
                  CNamedArg::Int("angle", angle), CNamedArg::Int("angle_speed", angleSpeed)});
  if (!IsCheckOnly()) {
    // The divisor is a double, so the fraction survives: speed 90 becomes 1.5, and the default 1
    // becomes about 0.0167 instead of 0. Both speeds are scaled this way, while angle is only
    // converted.
    block.AppendTargetStatement(to, std::make_unique<CMoveHomingAction>(std::move(target), speed / 60.0,
                                                                        static_cast<double>(angle), angleSpeed / 60.0));
  }
}

void CScriptCompiler::CommandZoom(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t time = 0;
  EasingCurve step = easing::Linear;
  CScriptValue sx = MakeStringValue("Intact");
  CScriptValue sy = MakeStringValue("Intact");
  CScriptValue relative = MakeBoolValue(false);
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Int("time", time), CNamedArg::Easing("step", step),
                        CNamedArg::Any("sx", sx), CNamedArg::Any("sy", sy), CNamedArg::Any("relative", relative)});
  // The accepted words are "sx" and "sy", matching this command's argument names, so "x" raises an
  // error here although Move takes it.
  const AxisFlags flags = ParseAxisRelative(relative, "sx", "sy", kZoomRelativeStringLine, kZoomRelativeKindLine);
  // Both checks leave the values as they are; the action receives the script values, not numbers
  // worked out here.
  CheckZoomValueX(sx);
  CheckZoomValueY(sy);
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(
        to, std::make_unique<CZoomAction>(Duration(time), std::move(sx), std::move(sy), flags.x, flags.y, step));
  }
}

void CScriptCompiler::CommandRotate(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t time = 0;
  EasingCurve step = easing::Linear;
  // Kept as a script value so that CheckRotateValue can judge what was written. There is a single
  // axis, so "relative" can be a plain bool.
  CScriptValue angle = MakeIntValue(0);
  bool relative = false;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Int("time", time), CNamedArg::Easing("step", step),
                        CNamedArg::Any("angle", angle), CNamedArg::Bool("relative", relative)});
  CheckRotateValue(angle);
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(to, std::make_unique<CRotateAction>(Duration(time), std::move(angle), relative, step));
  }
}

void CScriptCompiler::CommandRotateDirective(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  float offset = 0.0f;
  CScriptValue speed = MakeStringValue("Instant");
  ParseNamedArgs(call,
                 {CNamedArg::Targets("to", to), CNamedArg::Float("offset", offset), CNamedArg::Any("speed", speed)});
  bool instant = false;
  double turn = 0.0;
  // Sorts "speed" into two results for the action: the word "Instant" sets the flag and leaves
  // turn at 0.0, while a number leaves the flag false and sets turn. Any other kind is refused, so
  // the action never gets an undecided speed.
  switch (speed.GetKind()) {
    case kKindString:
      if (speed.GetString() != "Instant") {
        RaiseSintaxError(kDecorFileId, kDirectiveSpeedStringLine);
      }
      instant = true;
      break;
    case kKindInt:
      // Scaled to hundredths as a double, so 50 gives 0.5. The float case below scales alike, and
      // 12.5 gives 0.125.
      turn = speed.GetInt() * 0.01;
      break;
    case kKindFloat:
      turn = speed.GetFloat() * 0.01;
      break;
    default:
      RaiseSintaxError(kDecorFileId, kDirectiveSpeedKindLine);
  }
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(to, std::make_unique<CRotateDirectiveAction>(offset, instant, turn));
  }
}

void CScriptCompiler::CommandOpaque(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t time = 0;
  EasingCurve step = easing::Linear;
  CScriptValue alpha = MakePercentValue(100.0);
  bool relative = false;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Int("time", time), CNamedArg::Easing("step", step),
                        CNamedArg::Any("alpha", alpha), CNamedArg::Bool("relative", relative)});
  // Called for its check alone. The value is not replaced by the parsed result, so the action gets
  // the opacity in the form the script gave.
  ParseOpacityValue(alpha);
  if (!IsCheckOnly()) {
    // The easing curve comes second here, as in the colour and tempo actions, whereas the move,
    // zoom and rotate actions take it last.
    block.AppendTargetStatement(to, std::make_unique<COpaqueAction>(Duration(time), step, std::move(alpha), relative));
  }
}

void CScriptCompiler::CommandColor(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t time = 0;
  EasingCurve step = easing::Linear;
  std::uint32_t colour = 0;
  // Accepted and without effect.
  bool relative = false;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Int("time", time), CNamedArg::Easing("step", step),
                        CNamedArg::Color("color", colour), CNamedArg::Bool("relative", relative)});
  if (!IsCheckOnly()) {
    block.AppendTargetStatement(to, std::make_unique<CColorAction>(Duration(time), step, colour));
  }
}

void CScriptCompiler::CommandTempo(const CScriptCall& call, CCompiledBlock& block) {
  CScriptValue to = MakeStringValue(std::string());
  std::int32_t time = 0;
  EasingCurve step = easing::Linear;
  float tempo = 100.0f;
  bool relative = false;
  ParseNamedArgs(call, {CNamedArg::Targets("to", to), CNamedArg::Int("time", time), CNamedArg::Easing("step", step),
                        CNamedArg::Percent("tempo", tempo), CNamedArg::Bool("relative", relative)});
  if (!IsCheckOnly()) {
    // The percentage becomes a factor: the default 100 gives 1.0, and 50 gives 0.5.
    block.AppendTargetStatement(
        to, std::make_unique<CTempoAction>(Duration(time), step, relative, static_cast<double>(tempo) * 0.01));
  }
}
