#include <gtest/gtest.h>

#include <map>

#include "05-script/CDecorRef.h"
#include "05-script/EngineFunctionTable.h"
#include "05-script/ScriptEngineServices.h"
#include "ScriptTestSupport.h"

namespace {

using Volume = IScriptEngineServices::EVolume;

// Configuration, display, sound and input as the application would answer them.
class Services final : public IScriptEngineServices {
 public:
  bool IsMoviePlaying() const override { return false; }
  bool IsSoundSync() const override { return false; }
  // at is used because operator[] is not available on a const map. It throws for a missing key, so
  // the map below has to list each volume that is read.
  int GetVolume(EVolume volume) const override { return volumes.at(volume); }
  void SetVolume(EVolume volume, int value) override {
    volumes[volume] = value;
    // The log tells a setter that skipped an unchanged value from one that stored the same value
    // again, which the map alone cannot show.
    sent.push_back(value);
  }
  int GetScreenMode() const override { return screenMode; }
  int GetFullMode() const override { return fullMode; }
  void StoreScreenMode(int mode, int full) override {
    screenMode = mode;
    fullMode = full;
  }
  // Posting is just logged; the stored mode changes through StoreScreenMode.
  void PostScreenModeChange(int mode) override { posted.push_back(mode); }
  // Refusing 24 bits makes Full24 a known but unavailable mode.
  bool IsFullModeAvailable(int bits) const override { return bits == 32 || bits == 16; }
  bool IsSoundAvailable() const override { return true; }
  void GetCursorPosLogical(std::int32_t& x, std::int32_t& y) const override {
    x = 123;
    y = 456;
  }
  bool IsAsyncKeyDown(int key) const override { return key == downKey; }
  bool IsKeyOperation() const override { return true; }
  bool IsWindowActive() const override { return true; }
  bool IsAutoPause() const override { return false; }
  void RequestQuit() override {}

  std::map<EVolume, int> volumes = {{Volume::kSE, 80}, {Volume::kBGM, 70}, {Volume::kVoice, 60}, {Volume::kSystem, 50}};
  std::vector<int> sent;
  int screenMode = 1;
  int fullMode = 4;
  std::vector<int> posted;
  int downKey = 0;
};

class Stage final : public IEngineFunctionStage {
 public:
  bool IsFirstRunning() const override { return firstRun; }
  bool firstRun = true;
};

class EngineFunctionTest : public ScriptBoxTest {
 protected:
  void SetUp() override {
    ScriptBoxTest::SetUp();
    RegisterEngineFunctions();
    // services_ dies with the fixture, so the previous pointer is kept and must be put back in
    // TearDown.
    previous_ = SetScriptEngineServices(&services_);
    root_.children = {&image_};
    image_.SetPosition(12.5, -3.0);
    image_.width = 64;
    image_.height = 48;
    image_.SetOpacity(0.5);
    image_.globalX = 100.0;
    image_.globalY = 200.0;
    // All 32 bits set, which scripts get to see as the int -1.
    image_.restActionTime = 0xFFFFFFFFu;
  }
  void TearDown() override {
    SetScriptEngineServices(previous_);
    ScriptBoxTest::TearDown();
  }

  CScriptValue Call(const char* name, std::vector<CScriptValue> args = {}) {
    std::vector<CScriptType> types;
    for (const CScriptValue& arg : args) {
      types.push_back(arg.GetType());
    }
    // This throws when the arguments do not fit the signature, so the function is not run in that
    // case. It has to come before args is moved into the call.
    const CScriptType type = GetEngineFunctionType(name, types);
    CCallRecord call(name, "");
    call.args = std::move(args);
    CScriptValue result;
    CallEngineFunction(result, stage_, &root_, call);
    EXPECT_TRUE(CScriptType::IsSame(type, result.GetType())) << name;
    return result;
  }
  static CScriptValue Percent(double v) { return MakePercentValue(v); }
  static CScriptValue Str(const char* text) { return MakeStringValue(text); }

  Services services_;
  IScriptEngineServices* previous_ = nullptr;
  Stage stage_;
  CTestNode root_{"", ""};
  CTestNode image_{"image", "image"};
};

TEST_F(EngineFunctionTest, TableInRegistrationOrderWithItsSideEffects) {
  const std::vector<std::string> sideEffects = {"SetConfig_SEVolume", "SetConfig_BGMVolume", "SetConfig_VoiceVolume",
                                                "SetConfig_SystemVolume", "SetConfig_ScreenMode"};
  EXPECT_EQ(GetEngineFunctionTable().size(), 28u);
  for (const auto& [name, function] : GetEngineFunctionTable()) {
    const bool expected = std::find(sideEffects.begin(), sideEffects.end(), name) != sideEffects.end();
    // The flag starts as the opposite of the expected answer, so a lookup that did not write it
    // would fail the check.
    bool flag = !expected;
    EXPECT_TRUE(GetEngineFunctionSideEffects(name, flag));
    EXPECT_EQ(flag, expected) << name;
  }
  bool untouched = true;
  // An unknown name is reported by the return value and leaves the flag alone.
  EXPECT_FALSE(GetEngineFunctionSideEffects("sin", untouched));
  EXPECT_TRUE(untouched);
  EXPECT_FALSE(HasEngineFunction("setconfig_sevolume"));
  EXPECT_EQ(GetEngineFunctionType("nothing", {}).GetKind(), kKindNone);
  // Starts with a value, so an empty result proves that calling an unknown name clears it.
  CScriptValue result = MakeIntValue(1);
  CallEngineFunction(result, stage_, nullptr, CCallRecord("nothing", ""));
  EXPECT_TRUE(result.IsEmpty());
  // SetUp registers before each test, so a repeated registration must not add entries.
  RegisterEngineFunctions();
  EXPECT_EQ(GetEngineFunctionTable().size(), 28u);
}

TEST_F(EngineFunctionTest, VolumeSettersRoundClampAndNotifyOnChange) {
  struct Case {
    double percent;
    int stored;
  };
  // 49.5 rounds up to 50 and 49.4 down to 49, while -3.0 is clamped to 0. 1e300 does not fit an
  // int, and converting it unclamped would be undefined behaviour, so the limits must apply before
  // the conversion. 80.0 equals the starting value and covers the unchanged case.
  const Case cases[] = {{49.5, 50}, {49.4, 49}, {100.4, 100}, {-3.0, 0}, {1e300, 100}, {-1e300, 0}, {80.0, 80}};
  for (const Case& c : cases) {
    services_.volumes[Volume::kSE] = 80;
    services_.sent.clear();
    EXPECT_EQ(Call("SetConfig_SEVolume", {Percent(c.percent)}).GetKind(), kKindVoid);
    EXPECT_EQ(services_.volumes[Volume::kSE], c.stored) << c.percent;
    // Storing 80 over 80 sends nothing; each other case sends exactly once.
    EXPECT_EQ(services_.sent.size(), c.stored == 80 ? 0u : 1u) << c.percent;
  }
  // Three different values, so a setter that wrote to the wrong volume would show up when they are
  // read back.
  Call("SetConfig_BGMVolume", {Percent(1.0)});
  Call("SetConfig_VoiceVolume", {Percent(2.0)});
  Call("SetConfig_SystemVolume", {Percent(3.0)});
  EXPECT_EQ(Call("GetConfig_BGMVolume").GetFloat(), 1.0);
  EXPECT_EQ(Call("GetConfig_VoiceVolume").GetFloat(), 2.0);
  EXPECT_EQ(Call("GetConfig_SystemVolume").GetFloat(), 3.0);
  EXPECT_EQ(Call("GetConfig_SEVolume").GetKind(), kKindPercent);
  // Arguments are not converted: an int is no percent.
  const CScriptType intType(kKindInt);
  EXPECT_THROW(GetEngineFunctionType("SetConfig_SEVolume", std::span(&intType, 1)), CException_Operate);
}

TEST_F(EngineFunctionTest, ScreenModeSetterAndNames) {
  // The mode is Window from the start, so nothing changes and nothing is posted.
  Call("SetConfig_ScreenMode", {Str("Window")});
  EXPECT_TRUE(services_.posted.empty());
  Call("SetConfig_ScreenMode", {Str("Full24")});  // not available: no change, no error
  EXPECT_EQ(services_.screenMode, 1);
  Call("SetConfig_ScreenMode", {Str("FullVirtual")});
  EXPECT_EQ(services_.screenMode, 5);
  EXPECT_EQ(services_.fullMode, 5);
  EXPECT_EQ(Call("GetConfig_ScreenMode").GetString(), "FullVirtual");
  Call("SetConfig_ScreenMode", {Str("Window")});
  // Going back to Window leaves the full mode at 5, so the last full-screen choice is remembered.
  EXPECT_EQ(services_.fullMode, 5);
  Call("SetConfig_ScreenMode", {Str("Full16")});
  EXPECT_EQ(services_.screenMode, 2);
  // Three real changes were posted, in order: FullVirtual, Window, Full16. The first Window and
  // the unavailable Full24 left no entry.
  EXPECT_EQ(services_.posted, (std::vector<int>{5, 1, 2}));
  // A stored mode without a name reads as an empty string and is no error.
  services_.screenMode = 9;
  EXPECT_EQ(Call("GetConfig_ScreenMode").GetString(), "");

  const std::pair<const char*, bool> valid[] = {{"Window", true},  {"FullVirtual", true}, {"Full32", true},
                                                {"Full24", false}, {"Full16", true},      {"window", false}};
  for (const auto& [name, expected] : valid) {
    EXPECT_EQ(Call("IsValidScreenMode", {Str(name)}).GetBool(), expected) << name;
  }
  // IsValidScreenMode says false to both "Full24" and "window", but the setter tells them apart:
  // an unavailable mode is ignored, an unknown name is an internal error. Names are
  // case-sensitive.
  ExpectInternalError([&] { Call("SetConfig_ScreenMode", {Str("window")}); }, 20580, 293);
}

TEST_F(EngineFunctionTest, KeysMouseAndFlags) {
  // These are Windows virtual-key codes, in which digits and capital letters equal their character
  // codes: "0" is 0x30 and "A" is 0x41.
  const std::pair<const char*, int> keys[] = {
      {"LButton", 0x01}, {"Enter", 0x0D}, {"Esc", 0x1B}, {"Space", 0x20},        {"0", 0x30},
      {"9", 0x39},       {"A", 0x41},     {"Z", 0x5A},   {"Application", 0x5D},  {"NumPad0", 0x60},
      {"NumPad9", 0x69}, {"F1", 0x70},    {"F12", 0x7B}, {"NumPadDivide", 0x6F}, {"PrintScreen", 0x2C}};
  for (const auto& [name, code] : keys) {
    EXPECT_EQ(LookUpKeyName(name), code) << name;
    services_.downKey = code;
    EXPECT_TRUE(Call("IsKeyDown", {Str(name)}).GetBool()) << name;
    services_.downKey = 0;
    EXPECT_FALSE(Call("IsKeyDown", {Str(name)}).GetBool()) << name;
  }
  EXPECT_EQ(GetKeyNameTable().size(), 95u);
  // A lower-case letter is no key name, and an unknown name is an internal error where a plain
  // false might be expected.
  ExpectInternalError([&] { Call("IsKeyDown", {Str("a")}); }, 20580, 601);

  EXPECT_EQ(Call("GetMouseX").GetInt(), 123);
  EXPECT_EQ(Call("GetMouseY").GetInt(), 456);
  EXPECT_TRUE(Call("IsKeyOperation").GetBool());
  EXPECT_TRUE(Call("IsValidSound").GetBool());
  EXPECT_TRUE(Call("IsFirstRunning").GetBool());
  stage_.firstRun = false;
  EXPECT_FALSE(Call("IsFirstRunning").GetBool());
  EXPECT_EQ(Call("Trace", {Str("anything")}).GetKind(), kKindVoid);
}

TEST_F(EngineFunctionTest, DecorQueries) {
  // The empty path and "*" both find a node in this tree.
  EXPECT_TRUE(Call("IsExistDecor", {Str("")}).GetBool());
  EXPECT_TRUE(Call("IsExistDecor", {Str("*")}).GetBool());
  EXPECT_FALSE(Call("IsExistDecor", {Str("none")}).GetBool());
  EXPECT_EQ(Call("GetDecorX", {Str("image")}).GetFloat(), 12.5);
  EXPECT_EQ(Call("GetDecorY", {Str("image")}).GetFloat(), -3.0);
  EXPECT_EQ(Call("GetDecorW", {Str("image")}).GetInt(), 64);
  EXPECT_EQ(Call("GetDecorH", {Str("image")}).GetInt(), 48);
  // The node's opacity of 0.5 reaches the script as 50 percent.
  EXPECT_EQ(Call("GetDecorOpaque", {Str("image")}).GetFloat(), 50.0);
  EXPECT_EQ(Call("GetDecorGlobalX", {Str("image")}).GetFloat(), 100.0);
  EXPECT_EQ(Call("GetDecorGlobalY", {Str("image")}).GetFloat(), 200.0);
  EXPECT_EQ(Call("GetRestActionTime", {Str("image")}).GetInt(), -1);  // an action without end
  const CScriptValue decor = Call("GetDecor", {Str("image")});
  ASSERT_NE(decor.GetDecor(), nullptr);
  // The script gets a reference to the node itself, not a copy of its values.
  EXPECT_EQ(decor.GetDecor()->GetNode(), &image_);

  // A path without node reads 0 in the plain queries and is fatal in the global and decor ones.
  EXPECT_EQ(Call("GetDecorX", {Str("none")}).GetFloat(), 0.0);
  EXPECT_EQ(Call("GetDecorW", {Str("none")}).GetInt(), 0);
  EXPECT_EQ(Call("GetDecorOpaque", {Str("none")}).GetFloat(), 0.0);
  // 0 for a missing node stays distinct from the -1 of an endless action.
  EXPECT_EQ(Call("GetRestActionTime", {Str("none")}).GetInt(), 0);
  ExpectInternalError([&] { Call("GetDecorGlobalX", {Str("none")}); }, 20580, 180);
  ExpectInternalError([&] { Call("GetDecorGlobalY", {Str("none")}); }, 20580, 203);
  ExpectInternalError([&] { Call("GetDecor", {Str("none")}); }, 20580, 702);
}

}  // namespace
