// The Create commands of the controls (button, extended button, slider, edit box) and of the hit area: each builds
// its prototype with the script's class, tab index, group and neighbour lists.

#include <memory>

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptCommand.h"
#include "06-text/style/TextStyleTable.h"
#include "09-scene/control/CButton.h"
#include "09-scene/control/CButtonEx.h"
#include "09-scene/control/CHit.h"
#include "09-scene/control/CSlider.h"
#include "10-action/decor/ButtonFades.h"
#include "11-textnodes/CEdit.h"
#include "13-stage/CCompiledModule.h"
#include "14-compiler/ArgumentChecks.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/CompilerErrors.h"
#include "14-compiler/CreateNodeArgs.h"
#include "14-compiler/CreateOptionWords.h"
#include "14-compiler/CreateTextArgs.h"

namespace {

// Turns the create calls of the controls and the hit area into node prototypes. A command binds
// argument names to local variables with their defaults, lets ParseNamedArgs fill them, and
// returns early in a check-only pass. Otherwise it builds the node from those values and hands it
// with the common arguments to ApplyCommonNodeArgs, which receives ownership. Whatever is set on
// the node directly must therefore be set before that call.
constexpr int kSliderDirectionLine = 2516;
constexpr int kHitWidthLine = 1872;
constexpr int kHitHeightLine = 1873;
// Scripts older than this resolve neighbour paths from the stage's root.
constexpr int kRelativeNeighboursLevel = 500;

// The arguments every control reads after the common ones.
struct CControlArgs {
  CScriptCommand creation;
  CScriptValue tab = MakeIntValue(0);
  std::string group;
  std::string keyLeft;
  std::string keyRight;
  std::string keyUp;
  std::string keyDown;

  // The entries refer to the fields of this struct, which are filled during parsing, so the struct
  // must stay in place until ParseNamedArgs has returned. "tab" is taken as any kind of value
  // because ReadIntOrInvalid interprets it afterwards.
  void AddShared(std::vector<CNamedArg>& args) {
    args.push_back(CNamedArg::Command("class", creation));
    args.push_back(CNamedArg::Any("tab", tab));
    args.push_back(CNamedArg::String("group", group));
  }
  // Kept apart from AddShared because the edit box takes the shared arguments but no neighbours.
  void AddNeighbours(std::vector<CNamedArg>& args) {
    args.push_back(CNamedArg::String("key_left", keyLeft));
    args.push_back(CNamedArg::String("key_right", keyRight));
    args.push_back(CNamedArg::String("key_up", keyUp));
    args.push_back(CNamedArg::String("key_down", keyDown));
  }
  // Neighbours, the relative base of old scripts and the groups.
  void Apply(CControl& control, int level) const {
    control.SetKeyNeighbours(keyLeft, keyRight, keyUp, keyDown);
    // The comparison is strict: level 499 resolves from the stage's root, while level 500 keeps
    // the base the control already has.
    if (level < kRelativeNeighboursLevel) {
      control.SetRelativeBase(CNodeBase::kRelativeStageRoot);
    }
    control.SetGroupNames(group);
  }
};

}  // namespace

// The basic pattern of the control commands: common arguments, shared ones, its own, then the
// neighbours, all parsed in a single call.
void CScriptCompiler::CommandCreateButton(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  CControlArgs control;
  std::int32_t pressBegin = 0;
  std::int32_t pressCycle = 0;
  std::vector<CNamedArg> args = common.With({});
  control.AddShared(args);
  args.push_back(CNamedArg::Int("press_begin", pressBegin));
  args.push_back(CNamedArg::Int("press_cycle", pressCycle));
  control.AddNeighbours(args);
  ParseNamedArgs(call, args);
  bool tabStop = false;
  // Yields the tab order and sets tabStop through the second argument, so it must run before the
  // constructor call that takes both.
  const std::int32_t tabOrder = ReadIntOrInvalid(control.tab, tabStop);
  // A check-only pass ends here, after the arguments have been parsed and their errors raised, but
  // before anything is built or added to the block.
  if (IsCheckOnly()) {
    return;
  }
  auto button = std::make_unique<CButton>(0, 0, common.z, GetSourcePath(), control.creation, tabStop, tabOrder,
                                          pressBegin, pressCycle);
  // Needs the button while it is still owned here; the next statement moves it away.
  control.Apply(*button, GetCompileLevel());
  ApplyCommonNodeArgs(*this, block, std::move(button), common);
}

// Takes the arguments of the plain button and adds images, sound and an order, most of them
// written straight into the settings. Settings without an argument keep their own defaults.
void CScriptCompiler::CommandCreateButtonEx(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  CControlArgs control;
  std::int32_t pressBegin = 0;
  std::int32_t pressCycle = 0;
  CButtonExSettings settings;
  float volume = 100.0f;
  std::vector<CNamedArg> args = common.With({});
  control.AddShared(args);
  args.push_back(CNamedArg::Int("press_begin", pressBegin));
  args.push_back(CNamedArg::Int("press_cycle", pressCycle));
  control.AddNeighbours(args);
  args.push_back(CNamedArg::Path("normal", settings.normalImage));
  // The script's word differs from the field here: "focus" fills highlightImage.
  args.push_back(CNamedArg::Path("focus", settings.highlightImage));
  args.push_back(CNamedArg::Path("down", settings.downImage));
  args.push_back(CNamedArg::Path("invalid", settings.invalidImage));
  args.push_back(CNamedArg::Path("sound", settings.sound));
  args.push_back(CNamedArg::Channel("channel", settings.channel));
  args.push_back(CNamedArg::Percent("volume", volume));
  args.push_back(CNamedArg::String("target", settings.target));
  args.push_back(CNamedArg::Command("order", settings.order));
  ParseNamedArgs(call, args);
  bool tabStop = false;
  const std::int32_t tabOrder = ReadIntOrInvalid(control.tab, tabStop);
  if (IsCheckOnly()) {
    return;
  }
  // The script gives a percentage and the settings hold a fraction: the default of 100 becomes
  // 1.0, and 50 becomes 0.5. This has to happen before the settings are moved into the button.
  settings.volume = static_cast<double>(volume) * 0.01;
  auto button = std::make_unique<CButtonEx>(0, 0, common.z, GetSourcePath(), control.creation, tabStop, tabOrder,
                                            pressBegin, pressCycle, std::move(settings), &GetButtonFades());
  control.Apply(*button, GetCompileLevel());
  ApplyCommonNodeArgs(*this, block, std::move(button), common);
}

// Most of the numbers go straight into the range; only the direction is read as a word and
// translated after parsing.
void CScriptCompiler::CommandCreateSlider(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  CControlArgs control;
  CScriptValue notify = MakeStringValue(std::string());
  CSliderRange range;
  // This spelling is the word scripts must use. The default and the comparison below have to
  // agree, or a slider created without a direction would be refused.
  std::string direction = "Horizonal";
  std::vector<CNamedArg> args = common.With({});
  control.AddShared(args);
  control.AddNeighbours(args);
  args.push_back(CNamedArg::Targets("notify", notify));
  args.push_back(CNamedArg::Int("min", range.minValue));
  args.push_back(CNamedArg::Int("max", range.maxValue));
  args.push_back(CNamedArg::Int("init", range.initValue));
  args.push_back(CNamedArg::Int("pitch", range.pitch));
  args.push_back(CNamedArg::Int("snap", range.snap));
  args.push_back(CNamedArg::Int("page", range.page));
  args.push_back(CNamedArg::Bool("reverse", range.reverse));
  args.push_back(CNamedArg::String("direction", direction));
  args.push_back(CNamedArg::Int("length", range.trackLength));
  ParseNamedArgs(call, args);
  bool tabStop = false;
  const std::int32_t tabOrder = ReadIntOrInvalid(control.tab, tabStop);
  if (IsCheckOnly()) {
    return;
  }
  // Being after the check-only return, this test does not report an unknown direction in a
  // check-only pass. The horizontal word changes nothing and leaves the range's own setting.
  if (direction == "Vertical") {
    range.vertical = true;
  } else if (direction != "Horizonal") {
    RaiseSintaxError(kCreateFileId, kSliderDirectionLine);
  }
  auto slider = std::make_unique<CSlider>(0, 0, common.z, GetSourcePath(), control.creation, tabStop, tabOrder,
                                          std::move(notify), range);
  control.Apply(*slider, GetCompileLevel());
  ApplyCommonNodeArgs(*this, block, std::move(slider), common);
}

// Takes no tab index, group or neighbours, so it does without CControlArgs and passes its few
// arguments directly.
void CScriptCompiler::CommandCreateHit(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  // Width and height are read as any kind and checked further down. These defaults are
  // percentages, while the checks accept only integers, so outside a check-only pass a script has
  // to give both "w" and "h".
  CScriptValue width = MakePercentValue(100.0);
  CScriptValue height = MakePercentValue(100.0);
  CScriptCommand creation;
  bool hold = true;
  ParseNamedArgs(call, common.With({CNamedArg::Any("w", width), CNamedArg::Any("h", height),
                                    CNamedArg::Command("class", creation), CNamedArg::Bool("hold", hold)}));
  if (IsCheckOnly()) {
    return;
  }
  // Must come before GetInt is used on the value; width is tested first, so it is the one reported
  // when both are of the wrong kind.
  if (width.GetKind() != kKindInt) {
    RaiseSintaxError(kCreateFileId, kHitWidthLine);
  }
  if (height.GetKind() != kKindInt) {
    RaiseSintaxError(kCreateFileId, kHitHeightLine);
  }
  ApplyCommonNodeArgs(*this, block,
                      std::make_unique<CHit>(0, 0, common.z, width.GetInt(), height.GetInt(), GetSourcePath(),
                                             std::move(creation), hold),
                      common);
}

// Differs from the buttons and the slider in taking no neighbours, so Apply is not used and the
// script level plays no part.
void CScriptCompiler::CommandCreateEdit(const CScriptCall& call, CCompiledBlock& block) {
  CCreateNodeArgs common;
  CControlArgs control;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string direction = "Horizonal";
  std::string style;
  CEdit::Settings settings;
  std::vector<CNamedArg> args = common.With({});
  control.AddShared(args);
  args.insert(args.end(),
              {CNamedArg::Int("w", width), CNamedArg::Int("h", height), CNamedArg::String("direction", direction),
               CNamedArg::String("style", style), CNamedArg::String("text", settings.text),
               CNamedArg::Bool("break", settings.lineBreaks), CNamedArg::Bool("tag", settings.markupInput),
               CNamedArg::Int("limit", settings.limit), CNamedArg::Bool("ime", settings.imeAllowed)});
  ParseNamedArgs(call, args);
  bool tabStop = false;
  const std::int32_t tabOrder = ReadIntOrInvalid(control.tab, tabStop);
  // The direction and the style name are both resolved before the check-only return, unlike the
  // slider's direction, so this work is also done in a check-only pass.
  settings.horizontal = ParseTextDirection(direction);
  // Without a module there is no style table, and null is passed in its place. The result may be
  // null too, which is tested before use.
  const CTextOptions* named =
      FindCreateTextStyle(GetModule() != nullptr ? &GetModule()->GetTextStyles() : nullptr, style);
  if (IsCheckOnly()) {
    return;
  }
  auto edit = std::make_unique<CEdit>(common.z, width, height, GetSourcePath(), control.creation, tabStop, tabOrder);
  // The order matters: start from a fresh style, set the edit box's own interval and speed, then
  // apply the named style on top. Applied earlier, the named style would lose its interval and
  // speed to the two fixed values.
  settings.style = CTextStyle{};
  settings.style.interval = 100;
  settings.style.speed = 200;
  if (named != nullptr) {
    named->Apply(settings.style);
  }
  // Replaces the edit box's settings as a whole, so every field, including the style, must be
  // complete by now.
  edit->GetSettings() = std::move(settings);
  // The only part of Apply that an edit box needs.
  edit->SetGroupNames(control.group);
  ApplyCommonNodeArgs(*this, block, std::move(edit), common);
}
