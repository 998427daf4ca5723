/*
 * Fills and serves a program-wide table that maps a script-visible name to a function object with
 * argument kinds, a result kind, a side-effect flag and a plain function pointer.
 * RegisterEngineFunctions turns the rows of EngineEntries into these objects; until it has run, a
 * lookup by name finds nothing. Type queries, flag queries and calls all go through
 * FindEngineFunction. The computations draw on the engine services, the stage or the context node
 * and write their value into result. The key names form a separate table, built on first use and
 * read by IsKeyDown.
 */
#include "05-script/EngineFunctionTable.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "02-base/startup/CGlobalSlot.h"
#include "05-script/ArgumentCheck.h"
#include "05-script/CDecorRef.h"
#include "05-script/ScriptEngineServices.h"

namespace {

// Passed to RaiseInternalError together with a number that differs for each place of failure in
// this code.
constexpr int kEngineFunctionTableFileId = 20580;

using Args = std::span<const CScriptValue>;
using EngineCallFn = void (*)(CScriptValue& result, IEngineFunctionStage& stage, IScriptNode* contextNode, Args args);
using Volume = IScriptEngineServices::EVolume;

// One engine function: its argument kinds, result kind, side-effect flag and computation. Functions with the same
// argument and result kinds share the signature check.
class CTableFunction final : public CEngineFunction {
 public:
  CTableFunction(std::vector<std::int32_t> argKinds, std::int32_t resultKind, bool sideEffects, EngineCallFn call)
      : argKinds_(std::move(argKinds)), resultKind_(resultKind), sideEffects_(sideEffects), call_(call) {}

  // The result kind is fixed per function, so the argument types decide only whether the call is
  // accepted.
  CScriptType Signature(std::span<const CScriptType> argTypes) const override {
    CheckArgumentTypes(argTypes, argKinds_);
    return CScriptType(resultKind_);
  }
  bool HasSideEffects() const override { return sideEffects_; }
  // Forwards without checking anything. The computations read args[0] directly, so args must
  // already match argKinds_ in number and kind.
  void Call(CScriptValue& result, IEngineFunctionStage& stage, IScriptNode* contextNode, Args args) const override {
    call_(result, stage, contextNode, args);
  }

 private:
  std::vector<std::int32_t> argKinds_;
  std::int32_t resultKind_;
  bool sideEffects_;
  EngineCallFn call_;
};

// Owns the function objects and indexes them by name. The table holds bare pointers to objects
// owned by functions; members are destroyed in reverse order, so the table goes before the objects
// it points to.
struct EngineState {
  bool registered = false;
  std::vector<std::unique_ptr<CTableFunction>> functions;
  CEngineFunctionTable table;
};

// constinit demands constant initialization, so the slot itself does not depend on the order in
// which source files start up. The state inside it is reached through Get().
constinit CGlobalSlot<EngineState> gEngineState;

}  // namespace

constinit const CGlobalInit kEngineFunctionTableGlobal =
    GlobalSlotInit<gEngineState>("CEngineFunctionTable and key-name map");

namespace {

EngineState& EngineStateNow() { return gEngineState.Get(); }

IScriptEngineServices& Services() { return GetScriptEngineServices(); }

// Screen-mode codes and their names.
constexpr std::pair<int, std::string_view> kScreenModes[] = {
    {1, "Window"}, {2, "Full16"}, {3, "Full24"}, {4, "Full32"}, {5, "FullVirtual"}};
// These two codes must stay equal to their rows in kScreenModes, because SetScreenMode hands out
// the code and GetScreenMode turns it back into a name.
constexpr int kScreenModeWindow = 1;
constexpr int kScreenModeFullVirtual = 5;

// The colour depth of a full-screen mode name, 0 for another name.
int FullScreenDepth(std::string_view name) {
  // The result also serves as a condition: callers write it into an if, where 0 means that the
  // name is no full-screen mode with a depth. FullVirtual therefore gives 0 and is handled by
  // name.
  if (name == "Full16") {
    return 16;
  }
  if (name == "Full24") {
    return 24;
  }
  return name == "Full32" ? 32 : 0;
}

// floor(v + 0.5) clamped to 0..100 while still a double, so that no percent can overflow the conversion.
int VolumeFromPercent(double percent) {
  // Halves round up: 49.5 gives 50 and 49.4 gives 49, while 150 ends at 100 and -3 at 0.
  const double rounded = std::floor(percent + 0.5);
  // Written as a negated comparison so that a NaN, for which every comparison is false, also gives
  // 0 and never reaches the cast.
  if (!(rounded > 0.0)) {
    return 0;
  }
  return rounded >= 100.0 ? 100 : static_cast<int>(rounded);
}

// The channel is a template argument because the table stores a plain function pointer, which has
// no room for a bound value. Each channel thus gets its own instance.
template <Volume kVolume>
void SetVolume(CScriptValue& result, IEngineFunctionStage&, IScriptNode*, Args args) {
  const int volume = VolumeFromPercent(args[0].GetFloat());
  // An unchanged volume is not set again. The comparison uses the rounded number, so 49.6 percent
  // after 50 causes no call.
  if (volume != Services().GetVolume(kVolume)) {
    Services().SetVolume(kVolume, volume);
  }
  result = MakeVoidValue();
}

// Returns the whole number kept by the services, so a script that set 49.5 percent reads back 50
// if the services keep what they were given.
template <Volume kVolume>
void GetVolume(CScriptValue& result, IEngineFunctionStage&, IScriptNode*, Args) {
  result = MakePercentValue(Services().GetVolume(kVolume));
}

void GetScreenMode(CScriptValue& result, IEngineFunctionStage&, IScriptNode*, Args) {
  const int mode = Services().GetScreenMode();
  // Stays empty when the services report a code that kScreenModes lacks.
  std::string name;
  for (const auto& [code, text] : kScreenModes) {
    if (code == mode) {
      name = text;
    }
  }
  result = MakeStringValue(std::move(name));
}

void SetScreenMode(CScriptValue& result, IEngineFunctionStage&, IScriptNode*, Args args) {
  // Set before anything else because two paths below return early, and each must leave a void
  // result.
  result = MakeVoidValue();
  IScriptEngineServices& services = Services();
  const std::string& name = args[0].GetString();
  int mode = 0;
  if (const int depth = FullScreenDepth(name)) {
    // An unavailable depth is ignored silently: neither the stored mode nor the screen changes,
    // and the script goes on.
    if (!services.IsFullModeAvailable(depth)) {
      return;
    }
    // Maps the depth back to the code of kScreenModes: 16 to 2, 24 to 3 and 32 to 4.
    mode = depth == 16 ? 2 : depth == 24 ? 3 : 4;
  } else if (name == "FullVirtual") {
    mode = kScreenModeFullVirtual;
  } else if (name == "Window") {
    mode = kScreenModeWindow;
  } else {
    // A name outside the five modes is fatal, unlike an unavailable depth. A script can ask
    // IsValidScreenMode first, which answers false for both.
    RaiseInternalError(kEngineFunctionTableFileId, 293);
  }
  // Asking for the current mode neither stores nor posts anything.
  if (services.GetScreenMode() == mode) {
    return;
  }
  // Window keeps the last full-screen mode, to which the player can switch back.
  services.StoreScreenMode(mode, mode == kScreenModeWindow ? services.GetFullMode() : mode);
  // The mode is stored before the change is posted, so whoever handles the change can already find
  // the new setting.
  services.PostScreenModeChange(mode);
}

// The services deliver both coordinates at once; this function and GetMouseY each fetch the pair
// and keep one half.
void GetMouseX(CScriptValue& result, IEngineFunctionStage&, IScriptNode*, Args) {
  std::int32_t x = 0, y = 0;
  Services().GetCursorPosLogical(x, y);
  result = MakeIntValue(x);
}

void GetMouseY(CScriptValue& result, IEngineFunctionStage&, IScriptNode*, Args) {
  std::int32_t x = 0, y = 0;
  Services().GetCursorPosLogical(x, y);
  result = MakeIntValue(y);
}

void IsKeyDown(CScriptValue& result, IEngineFunctionStage&, IScriptNode*, Args args) {
  const std::optional<std::int32_t> key = LookUpKeyName(args[0].GetString());
  // The name must match the key table exactly, so "Esc" works while "esc" is fatal. A misspelt key
  // therefore stops at once and does not read as a key that is never pressed.
  if (!key) {
    RaiseInternalError(kEngineFunctionTableFileId, 601);
  }
  result = MakeBoolValue(Services().IsAsyncKeyDown(*key));
}

void IsValidScreenMode(CScriptValue& result, IEngineFunctionStage&, IScriptNode*, Args args) {
  const std::string& name = args[0].GetString();
  // The two modes without a colour depth are valid by name alone. The three others depend on what
  // the services report, and an unknown name stays false.
  bool valid = name == "Window" || name == "FullVirtual";
  if (const int depth = FullScreenDepth(name)) {
    valid = Services().IsFullModeAvailable(depth);
  }
  result = MakeBoolValue(valid);
}

void IsKeyOperation(CScriptValue& result, IEngineFunctionStage&, IScriptNode*, Args) {
  result = MakeBoolValue(Services().IsKeyOperation());
}

// Of the functions here, this one alone takes its answer from the stage that runs the script.
void IsFirstRunning(CScriptValue& result, IEngineFunctionStage& stage, IScriptNode*, Args) {
  result = MakeBoolValue(stage.IsFirstRunning());
}

void IsValidSound(CScriptValue& result, IEngineFunctionStage&, IScriptNode*, Args) {
  result = MakeBoolValue(Services().IsSoundAvailable());
}

// A missing context node is treated like a path that leads nowhere. The callers decide what null
// means: the position, size and opacity getters answer 0, while GetDecor and the global
// coordinates fail.
IScriptNode* Resolve(IScriptNode* contextNode, const CScriptValue& path) {
  return contextNode != nullptr ? contextNode->ResolvePath(path.GetString()) : nullptr;
}

void IsExistDecor(CScriptValue& result, IEngineFunctionStage&, IScriptNode* contextNode, Args args) {
  const std::string& path = args[0].GetString();
  // The empty path counts as existing even without a context node, and for it no node is asked.
  result = MakeBoolValue(path.empty() || (contextNode != nullptr && contextNode->ExistsByPath(path)));
}

void GetDecorX(CScriptValue& result, IEngineFunctionStage&, IScriptNode* contextNode, Args args) {
  const IScriptNode* node = Resolve(contextNode, args[0]);
  // The node's own position, not converted to global coordinates; GetDecorGlobalX does that.
  result = MakeFloatValue(node != nullptr ? node->GetPosX() : 0.0);
}

void GetDecorY(CScriptValue& result, IEngineFunctionStage&, IScriptNode* contextNode, Args args) {
  const IScriptNode* node = Resolve(contextNode, args[0]);
  result = MakeFloatValue(node != nullptr ? node->GetPosY() : 0.0);
}

void GetDecorW(CScriptValue& result, IEngineFunctionStage&, IScriptNode* contextNode, Args args) {
  // GetSize fills both variables through pointers, so they start at 0 and keep that value when the
  // path finds no node.
  std::int32_t width = 0, height = 0;
  if (IScriptNode* node = Resolve(contextNode, args[0])) {
    node->GetSize(&width, &height);
  }
  result = MakeIntValue(width);
}

void GetDecorH(CScriptValue& result, IEngineFunctionStage&, IScriptNode* contextNode, Args args) {
  std::int32_t width = 0, height = 0;
  if (IScriptNode* node = Resolve(contextNode, args[0])) {
    node->GetSize(&width, &height);
  }
  result = MakeIntValue(height);
}

// The node's origin in global coordinates; a path without node is fatal at the given line.
void GlobalOrigin(IScriptNode* contextNode, const CScriptValue& path, int line, double& x, double& y) {
  IScriptNode* node = Resolve(contextNode, path);
  if (node == nullptr) {
    // The line number tells the two callers apart in the error: 180 for x and 203 for y.
    RaiseInternalError(kEngineFunctionTableFileId, line);
  }
  // ToGlobal converts the point in place. Starting from (0, 0) in the node's own coordinates, it
  // leaves the global position of the node's origin, so the zeros are input and not just defaults.
  x = 0.0;
  y = 0.0;
  node->ToGlobal(x, y);
}

void GetDecorGlobalX(CScriptValue& result, IEngineFunctionStage&, IScriptNode* contextNode, Args args) {
  double x = 0.0, y = 0.0;
  GlobalOrigin(contextNode, args[0], 180, x, y);
  result = MakeFloatValue(x);
}

void GetDecorGlobalY(CScriptValue& result, IEngineFunctionStage&, IScriptNode* contextNode, Args args) {
  double x = 0.0, y = 0.0;
  GlobalOrigin(contextNode, args[0], 203, x, y);
  result = MakeFloatValue(y);
}

void GetDecorOpaque(CScriptValue& result, IEngineFunctionStage&, IScriptNode* contextNode, Args args) {
  const IScriptNode* node = Resolve(contextNode, args[0]);
  // Opacity is a fraction and the result a percentage: 0.25 reads as 25 percent. A missing node
  // reads as 0, the same as a fully transparent one.
  result = MakePercentValue(node != nullptr ? node->GetOpacity() * 100.0 : 0.0);
}

void GetRestActionTime(CScriptValue& result, IEngineFunctionStage&, IScriptNode* contextNode, Args args) {
  constexpr std::int32_t kAnyAction = 1;
  // Without a context node the rest time is 0. The path goes to the context node unresolved, since
  // GetRestActionTimeByPath does its own lookup.
  const std::uint32_t rest =
      contextNode != nullptr ? contextNode->GetRestActionTimeByPath(args[0].GetString(), kAnyAction) : 0;
  // An action without end (0xFFFFFFFF) reads as -1.
  result = MakeIntValue(static_cast<std::int32_t>(rest));
}

void GetDecor(CScriptValue& result, IEngineFunctionStage&, IScriptNode* contextNode, Args args) {
  IScriptNode* node = Resolve(contextNode, args[0]);
  // There is no neutral reference to hand back, so a missing node is fatal here. IsExistDecor lets
  // a script test the path first, except that it also answers true for the empty path.
  if (node == nullptr) {
    RaiseInternalError(kEngineFunctionTableFileId, 702);
  }
  result.SetDecor(CDecorRef(node));
}

void Trace(CScriptValue& result, IEngineFunctionStage&, IScriptNode*, Args) { result = MakeVoidValue(); }

// One row of the table in plain form. RegisterEngineFunctions moves argKinds out of it, so a row
// serves for a single registration.
struct Entry {
  std::string_view name;
  std::vector<std::int32_t> argKinds;
  std::int32_t resultKind;
  bool sideEffects;
  EngineCallFn call;
};

// To add a function, write its computation and add a row here; the argument kinds in the row must
// cover each args element that the computation reads. The flag is true for the SetConfig rows
// only. False does not mean a constant result: GetMouseX, for example, can change between two
// calls.
std::vector<Entry> EngineEntries() {
  const std::vector<std::int32_t> none;
  const std::vector<std::int32_t> percent = {kKindPercent};
  const std::vector<std::int32_t> text = {kKindString};
  return {
      {"SetConfig_SEVolume", percent, kKindVoid, true, SetVolume<Volume::kSE>},
      {"SetConfig_BGMVolume", percent, kKindVoid, true, SetVolume<Volume::kBGM>},
      {"SetConfig_VoiceVolume", percent, kKindVoid, true, SetVolume<Volume::kVoice>},
      {"SetConfig_SystemVolume", percent, kKindVoid, true, SetVolume<Volume::kSystem>},
      {"GetConfig_SEVolume", none, kKindPercent, false, GetVolume<Volume::kSE>},
      {"GetConfig_BGMVolume", none, kKindPercent, false, GetVolume<Volume::kBGM>},
      {"GetConfig_VoiceVolume", none, kKindPercent, false, GetVolume<Volume::kVoice>},
      {"GetConfig_SystemVolume", none, kKindPercent, false, GetVolume<Volume::kSystem>},
      {"GetConfig_ScreenMode", none, kKindString, false, GetScreenMode},
      {"SetConfig_ScreenMode", text, kKindVoid, true, SetScreenMode},
      {"GetMouseX", none, kKindInt, false, GetMouseX},
      {"GetMouseY", none, kKindInt, false, GetMouseY},
      {"IsKeyDown", text, kKindBool, false, IsKeyDown},
      {"IsValidScreenMode", text, kKindBool, false, IsValidScreenMode},
      {"IsKeyOperation", none, kKindBool, false, IsKeyOperation},
      {"IsFirstRunning", none, kKindBool, false, IsFirstRunning},
      {"IsValidSound", none, kKindBool, false, IsValidSound},
      {"IsExistDecor", text, kKindBool, false, IsExistDecor},
      {"GetDecorX", text, kKindFloat, false, GetDecorX},
      {"GetDecorY", text, kKindFloat, false, GetDecorY},
      {"GetDecorW", text, kKindInt, false, GetDecorW},
      {"GetDecorH", text, kKindInt, false, GetDecorH},
      {"GetDecorGlobalX", text, kKindFloat, false, GetDecorGlobalX},
      {"GetDecorGlobalY", text, kKindFloat, false, GetDecorGlobalY},
      {"GetDecorOpaque", text, kKindPercent, false, GetDecorOpaque},
      {"GetRestActionTime", text, kKindInt, false, GetRestActionTime},
      {"GetDecor", text, kKindDecor, false, GetDecor},
      {"Trace", text, kKindVoid, false, Trace},
  };
}

// Irregular names are listed by hand, and regular runs are generated below from consecutive key
// codes.
std::map<std::string, std::int32_t, std::less<>> MakeKeyNameTable() {
  std::map<std::string, std::int32_t, std::less<>> keys = {
      {"LButton", 0x01},      {"RButton", 0x02},
      {"MButton", 0x04},      {"BackSpace", 0x08},
      {"Tab", 0x09},          {"Enter", 0x0D},
      {"Shift", 0x10},        {"Ctrl", 0x11},
      {"Alt", 0x12},          {"Pause", 0x13},
      {"CapsLock", 0x14},     {"Kana", 0x15},
      {"Kanji", 0x19},        {"Esc", 0x1B},
      {"Convert", 0x1C},      {"NonConvert", 0x1D},
      {"Space", 0x20},        {"PageUp", 0x21},
      {"PageDown", 0x22},     {"End", 0x23},
      {"Home", 0x24},         {"Left", 0x25},
      {"Up", 0x26},           {"Right", 0x27},
      {"Down", 0x28},         {"PrintScreen", 0x2C},
      {"Insert", 0x2D},       {"Delete", 0x2E},
      {"LWin", 0x5B},         {"RWin", 0x5C},
      {"Application", 0x5D},  {"NumPadMultiply", 0x6A},
      {"NumPadAdd", 0x6B},    {"NumPadSeparator", 0x6C},
      {"NumPadSub", 0x6D},    {"NumPadDecimal", 0x6E},
      {"NumPadDivide", 0x6F},
  };
  for (int i = 0; i <= 9; ++i) {
    // The main digits and the number pad are separate keys: "5" gives 0x35 and "NumPad5" gives
    // 0x65.
    keys.emplace(std::string(1, static_cast<char>('0' + i)), 0x30 + i);
    keys.emplace("NumPad" + std::to_string(i), 0x60 + i);
  }
  for (int i = 0; i < 26; ++i) {
    // Letters exist in upper case only: "C" is i = 2 and gives 0x43.
    keys.emplace(std::string(1, static_cast<char>('A' + i)), 0x41 + i);
  }
  for (int i = 1; i <= 12; ++i) {
    // The names count from 1 but the codes from 0x70, hence the minus one: F1 is 0x70 and F12 is
    // 0x7B.
    keys.emplace("F" + std::to_string(i), 0x70 + i - 1);
  }
  return keys;
}

}  // namespace

void RegisterEngineFunctions() {
  EngineState& state = EngineStateNow();
  if (state.registered) {
    return;
  }
  state.registered = true;
  // The temporary vector of rows lives until the loop ends, so its entries can be moved from.
  for (Entry& entry : EngineEntries()) {
    auto function =
        std::make_unique<CTableFunction>(std::move(entry.argKinds), entry.resultKind, entry.sideEffects, entry.call);
    // emplace keeps the first entry of a name, so a second row with the same name would never be
    // found. The pointer stays valid after the move below, since moving a unique_ptr does not move
    // its object.
    state.table.emplace(std::string(entry.name), function.get());
    state.functions.push_back(std::move(function));
  }
}

const CEngineFunctionTable& GetEngineFunctionTable() { return EngineStateNow().table; }

const CEngineFunction* FindEngineFunction(std::string_view name) {
  const CEngineFunctionTable& table = EngineStateNow().table;
  // The map's transparent comparison accepts the string_view directly, so a lookup builds no
  // temporary string.
  auto found = table.find(name);
  return found != table.end() ? found->second : nullptr;
}

bool HasEngineFunction(std::string_view name) { return FindEngineFunction(name) != nullptr; }

CScriptType GetEngineFunctionType(std::string_view name, std::span<const CScriptType> argTypes) {
  const CEngineFunction* function = FindEngineFunction(name);
  // The empty type stands for an unknown name only. A known name with unsuitable arguments is
  // dealt with by the check inside Signature.
  return function != nullptr ? function->Signature(argTypes) : CScriptType();
}

bool GetEngineFunctionSideEffects(std::string_view name, bool& sideEffects) {
  const CEngineFunction* function = FindEngineFunction(name);
  if (function == nullptr) {
    return false;
  }
  // Written only when the name is found; otherwise the caller's variable keeps its old value.
  sideEffects = function->HasSideEffects();
  return true;
}

void CallEngineFunction(CScriptValue& result, IEngineFunctionStage& stage, IScriptNode* contextNode,
                        const CCallRecord& call) {
  if (const CEngineFunction* function = FindEngineFunction(call.name)) {
    // The arguments are passed on as they are, without a type check, so the caller must have
    // matched them with GetEngineFunctionType.
    function->Call(result, stage, contextNode, call.args);
  } else {
    result = CScriptValue();
  }
}

const std::map<std::string, std::int32_t, std::less<>>& GetKeyNameTable() {
  // Built by the first caller and then kept, independently of RegisterEngineFunctions.
  // Initialization of a local static runs once even when several threads arrive together.
  static const std::map<std::string, std::int32_t, std::less<>> keys = MakeKeyNameTable();
  return keys;
}

std::optional<std::int32_t> LookUpKeyName(std::string_view name) {
  const auto& keys = GetKeyNameTable();
  auto found = keys.find(name);
  if (found == keys.end()) {
    return std::nullopt;
  }
  return found->second;
}
