/*
 * Checks that script calls reach the application's state through the installed service object, and
 * that script changes come out as notices. The fixture's services_ member installs itself when it
 * is built, before SetUp runs. Call builds a record from a function name, lets the engine function
 * table dispatch it and returns the result; the tests then look at the process-wide configuration
 * and at the notices in recorder_. As that configuration is shared, SetUp saves and resets it, and
 * TearDown puts it back.
 */
#include <gtest/gtest.h>

#include "05-script/EngineFunctionTable.h"
#include "07-app/ScriptServices.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "07-app/game/GameClock.h"
#include "07-app/game/ScreenModes.h"
#include "config/ConfigChangeRecorder.h"

namespace {

class Stage final : public IEngineFunctionStage {
 public:
  bool IsFirstRunning() const override { return true; }
};

class ScriptServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineFunctions();
    saved_ = GetSystemConfig();
    GetSystemConfig().Reset();
  }
  void TearDown() override {
    GetSystemConfig() = saved_;
    GetDisplayCapabilities() = CDisplayCapabilities();
    GetGameTimeFlags() = CGameTimeFlags();
  }

  CScriptValue Call(const char* name, std::vector<CScriptValue> args = {}) {
    CCallRecord call(name, "");
    call.args = std::move(args);
    CScriptValue result;
    CallEngineFunction(result, stage_, nullptr, call);
    return result;
  }

  CSystemConfig saved_;
  Stage stage_;
  CAppScriptServices services_;
  ConfigChangeRecorder recorder_;
};

TEST_F(ScriptServicesTest, EngineFunctionsReachTheSystemConfiguration) {
  EXPECT_EQ(&GetScriptEngineServices(), &services_);
  GetSystemConfig().BGMVolume = 40;
  EXPECT_EQ(Call("GetConfig_BGMVolume").GetFloat(), 40.0);
  // A fractional percentage is rounded to a whole one: 49.5 is stored, and reported in the notice,
  // as 50.
  Call("SetConfig_SEVolume", {MakePercentValue(49.5)});
  Call("SetConfig_VoiceVolume", {MakePercentValue(GetSystemConfig().VoiceVolume)});  // unchanged: no notice
  EXPECT_EQ(GetSystemConfig().SEVolume, 50);
  using Notice = ConfigChangeRecorder::Notice;
  // Comparing the whole list also proves that the repeated voice volume added nothing. The false
  // means sent; the screen mode notice below is posted instead.
  EXPECT_EQ(recorder_.notices, (std::vector<Notice>{{kChangeSEVolume, 50, false}}));

  GetDisplayCapabilities().full32 = true;
  EXPECT_TRUE(Call("IsValidScreenMode", {MakeStringValue("Full32")}).GetBool());
  EXPECT_FALSE(Call("IsValidScreenMode", {MakeStringValue("Full24")}).GetBool());
  // Choosing a full-screen mode by name stores its number, 4, in both ScreenMode and FullMode.
  Call("SetConfig_ScreenMode", {MakeStringValue("Full32")});
  EXPECT_EQ(GetSystemConfig().ScreenMode, 4);
  EXPECT_EQ(GetSystemConfig().FullMode, 4);
  EXPECT_EQ(recorder_.notices.back(), (Notice{kChangeScreenMode, 4, true}));
  EXPECT_EQ(Call("GetConfig_ScreenMode").GetString(), "Full32");

  SoundAvailable = true;
  EXPECT_TRUE(Call("IsValidSound").GetBool());
  SoundAvailable = false;
  EXPECT_FALSE(Call("IsValidSound").GetBool());
  EXPECT_FALSE(Call("IsKeyOperation").GetBool());  // no main window
}

TEST_F(ScriptServicesTest, InstallationNestsAndReadsTheGameWindowsRecords) {
  {
    // While it lives, inner takes the place of services_; its destructor must reinstate the outer
    // object, as checked after the block.
    CAppScriptServices inner;
    EXPECT_EQ(&GetScriptEngineServices(), &inner);
    GetGameTimeFlags().moviePlaying = true;
    GetGameTimeFlags().soundSync = true;
    EXPECT_TRUE(GetScriptEngineServices().IsMoviePlaying());
    EXPECT_TRUE(GetScriptEngineServices().IsSoundSync());
    GetDisplayCapabilities().full16 = true;
    EXPECT_TRUE(inner.IsFullModeAvailable(16));
    EXPECT_FALSE(inner.IsFullModeAvailable(8));
  }
  EXPECT_EQ(&GetScriptEngineServices(), &services_);
}

}  // namespace
