/*
 * Takes game settings from text to a CGameConfig and back, and checks the clamping, resets,
 * copying and change notices around that trip. Parse builds a fresh record from a text and a voice
 * list, and FormatGameConfig turns a record into text that is compared with golden files or parsed
 * again. The tests share one fixed voice table, and whether that table or a null pointer is passed
 * decides if a record has voice volumes. The setter test alone works on the shared record behind
 * GetGameConfig, so it resets that record on entry and again before it ends.
 */
#include <gtest/gtest.h>

#include "07-app/config/GameConfig.h"
#include "tests/07-app/config/ConfigChangeRecorder.h"
#include "tests/07-app/config/GoldenFile.h"
#include "tests/support/SjisLiteral.h"

namespace {

// The game database's voice units, as a test names them.
class StandInVoices : public IVoiceUnitList {
 public:
  explicit StandInVoices(std::vector<std::string> ids) : ids_(std::move(ids)) {}
  std::vector<std::string> GetVoiceUnitIds() const override { return ids_; }

 private:
  std::vector<std::string> ids_;
};

const StandInVoices& Voices() {
  // The ids vary in length because each becomes a key after "Voice_": "Voice_A" has 7 bytes and is
  // padded with tabs, while "Voice_VeryLongUnitName18" has 24 and fills the whole key column. One
  // id begins with another, and one is a double-byte name. The table is static, so the pointer in
  // Parse's default argument stays valid for the whole run.
  static const StandInVoices table({"A", "Hinata", "Hinata_Extra", "VeryLongUnitName18", Sjis("楓")});
  return table;
}

// The record starts without voice units; ParseGameConfig itself fills in those of the given list
// before the text's values count.
CGameConfig Parse(const std::string& text, const IVoiceUnitList* voices = &Voices()) {
  CGameConfig config;
  ParseGameConfig(text, config, voices);
  return config;
}

TEST(GameConfigTest, DefaultFilesMatchTheGoldenBytes) {
  CGameConfig config;
  EXPECT_EQ(FormatGameConfig(config), ReadGoldenFile("VPConfig-novoices.ini"));
  // Until this reset the record has no voice units, which is why the first comparison uses the
  // other golden file.
  config.Reset(&Voices());
  EXPECT_EQ(FormatGameConfig(config), ReadGoldenFile("VPConfig.ini"));
}

TEST(GameConfigTest, VoiceVolumes) {
  // A file without voice details keeps every unit at 1.0.
  const CGameConfig plain = Parse("MessageSpeed = 2.00\r\n");
  // Asserted first, since the loop below would pass without checking anything on an empty map.
  ASSERT_EQ(plain.VoiceVolumes.size(), 5u);
  for (const auto& [id, volume] : plain.VoiceVolumes) {
    EXPECT_EQ(volume, 1.0f) << id;
  }

  // Units outside the voice table are skipped, and gone from the next file.
  const CGameConfig read = Parse("Voice_Hinata = 0.25\r\nVoice_Nobody = 0.5\r\nVoice_A = 0.75\r\n");
  EXPECT_EQ(read.VoiceVolumes.at("Hinata"), 0.25f);
  EXPECT_EQ(read.VoiceVolumes.at("A"), 0.75f);
  EXPECT_EQ(read.VoiceVolumes.count("Nobody"), 0u);
  const std::string written = FormatGameConfig(read);
  EXPECT_EQ(written.find("Nobody"), std::string::npos);
  // Written in id order, whatever order the file had.
  EXPECT_LT(written.find("Voice_A\t"), written.find("Voice_Hinata\t"));
  // Exact equality holds because 0.25, 0.75 and 1.0 all fit in the two decimals that are written.
  EXPECT_EQ(Parse(written), read);

  // Without a voice table no unit has a volume.
  EXPECT_TRUE(Parse("Voice_A = 0.5\r\n", nullptr).VoiceVolumes.empty());
}

TEST(GameConfigTest, ValuesAreReadThenClamped) {
  // Most of these values lie outside their range and come back at the nearest bound: 0.2 becomes
  // 0.5 and 12 becomes 10. VoicePlay is different: 0 gives 2, the value a reset also gives.
  // WindowOpaque and the volumes of single units are kept as read.
  const CGameConfig config = Parse(
      "MessageSpeed = 0.2\r\nActionSpeed = 12\r\nAutoWait = 12\r\nVoicePlay = 0\r\nVoiceWait = 3\r\n"
      "WindowOpaque = 3.5\r\nVoiceMale = 1.5\r\nVoiceFemale = -0.5\r\nVoice_A = 7.25\r\n");
  EXPECT_EQ(config.MessageSpeed, 0.5f);
  EXPECT_EQ(config.ActionSpeed, 10.0f);
  EXPECT_EQ(config.AutoWait, 10.0f);
  EXPECT_EQ(config.VoicePlay, 2);
  EXPECT_EQ(config.VoiceWait, 3);
  EXPECT_EQ(config.WindowOpaque, 3.5f) << "not validated";
  EXPECT_EQ(config.VoiceMale, 1.0f);
  EXPECT_EQ(config.VoiceFemale, 0.0f);
  EXPECT_EQ(config.VoiceVolumes.at("A"), 7.25f) << "not validated";
}

TEST(GameConfigTest, FloatsKeepTwoDecimals) {
  CGameConfig config;
  config.Reset(&Voices());
  // Writing loses precision once and then settles: 1/3 is written as 0.33, read as 0.33f and
  // written as 0.33 again. The last check therefore compares texts, because the record read back
  // no longer equals the one written.
  config.VoiceVolumes["A"] = 1.0f / 3.0f;
  config.AutoWait = 2.0f / 3.0f;
  const std::string text = FormatGameConfig(config);
  EXPECT_NE(text.find("Voice_A\t\t\t= 0.33\r\n"), std::string::npos);
  EXPECT_NE(text.find("AutoWait\t\t= 0.67\r\n"), std::string::npos);
  const CGameConfig read = Parse(text);
  EXPECT_EQ(read.VoiceVolumes.at("A"), 0.33f);
  EXPECT_EQ(read.AutoWait, 0.67f);
  EXPECT_EQ(FormatGameConfig(read), text);
}

TEST(GameConfigTest, AWrittenRecordReadsBackTheSame) {
  // A key that the writer or the reader forgets comes back at its default, so it shows up wherever
  // the value set here is not the default. The floats have at most two decimals, or the comparison
  // of whole records would fail on rounding.
  CGameConfig config;
  config.Reset(&Voices());
  config.MessageSpeed = 2.5f;
  config.ActionSpeed = 0.75f;
  config.AutoWait = 0.0f;
  config.IsSystemEffect = false;
  config.IsADVEffect = false;
  config.IsAutoSkip = true;
  config.IsFullSkip = true;
  config.IsVoiceContinue = true;
  config.VoicePlay = 3;
  config.VoiceWait = 1;
  config.IsShortSkipAll = true;
  config.IsHideControl = true;
  config.IsSaveAuto = true;
  config.IsReflectLogVolume = true;
  config.IsPageWait = true;
  config.IsLoadHead = true;
  config.IsHideArrow = true;
  config.IsSimpleControl = true;
  config.WindowOpaque = 0.5f;
  config.IsMenuControl = true;
  config.IsAutoShortSkip = true;
  // Pointers to members let the same list switch all flags off together and later one at a time.
  bool CGameConfig::*cautions[] = {
      &CGameConfig::IsCautionSave,      &CGameConfig::IsCautionLoad,      &CGameConfig::IsCautionOverwrite,
      &CGameConfig::IsCautionDelete,    &CGameConfig::IsCautionEndGame,   &CGameConfig::IsCautionGoTitle,
      &CGameConfig::IsCautionGoGallery, &CGameConfig::IsCautionPlayScene, &CGameConfig::IsCautionReturn,
      &CGameConfig::IsCautionRestart,   &CGameConfig::IsCautionBefore,    &CGameConfig::IsCautionQuickLoad,
      &CGameConfig::IsCautionInitialize};
  for (bool CGameConfig::*caution : cautions) {
    config.*caution = false;
  }
  config.VoiceMale = 0.25f;
  config.VoiceFemale = 0.5f;
  config.VoiceOther = 0.0f;
  config.VoiceVolumes[Sjis("楓")] = 0.0f;
  EXPECT_EQ(Parse(FormatGameConfig(config)), config);

  // Each caution flag is a line of its own.
  for (bool CGameConfig::*caution : cautions) {
    // With a single flag off, two flags that swapped their keys are noticed; with all of them off
    // they would still compare equal.
    CGameConfig one;
    one.*caution = false;
    // Parsed without a voice table because this record has no units; with the table, the result
    // would gain five and differ.
    CGameConfig back = Parse(FormatGameConfig(one), nullptr);
    EXPECT_EQ(back, one);
  }
}

TEST(GameConfigTest, LinesEndingInLineFeedAloneAreReadWhole) {
  const CGameConfig config = Parse("// Game Config\nMessageSpeed\t\t= 2.00\nIsFullSkip = true\nVoice_A = 0.5\n");
  EXPECT_EQ(config.MessageSpeed, 2.0f);
  EXPECT_TRUE(config.IsFullSkip);
  EXPECT_EQ(config.VoiceVolumes.at("A"), 0.5f);
}

TEST(GameConfigTest, BasicResetKeepsTheInterfaceAndCautionSettings) {
  CGameConfig config;
  config.Reset(&Voices());
  config.MessageSpeed = 3.0f;
  config.VoicePlay = 3;
  config.VoiceOther = 0.5f;
  config.VoiceVolumes["A"] = 0.5f;
  config.IsHideControl = true;
  config.WindowOpaque = 0.5f;
  config.IsCautionSave = false;
  // Speeds and voice settings return to their defaults, and the null list empties the voice map.
  // The control, opacity and caution settings keep their edited values until the full Reset below.
  config.ResetBasic(nullptr);
  EXPECT_EQ(config.MessageSpeed, 1.0f);
  EXPECT_EQ(config.VoicePlay, 2);
  EXPECT_EQ(config.VoiceOther, 1.0f);
  EXPECT_TRUE(config.VoiceVolumes.empty());
  EXPECT_TRUE(config.IsHideControl);
  EXPECT_EQ(config.WindowOpaque, 0.5f);
  EXPECT_FALSE(config.IsCautionSave);
  config.Reset(nullptr);
  EXPECT_FALSE(config.IsHideControl);
  EXPECT_TRUE(config.IsCautionSave);
}

TEST(GameConfigTest, CopyTakesTheVoiceMap) {
  CGameConfig source;
  source.Reset(&Voices());
  source.VoiceVolumes["A"] = 0.5f;
  source.IsCautionLoad = false;
  CGameConfig destination;
  CopyGameConfig(source, destination);
  EXPECT_EQ(destination, source);
  // Copying a record onto itself must keep the voice units; a copy that emptied the destination
  // map first would lose them here.
  CopyGameConfig(destination, destination);
  EXPECT_EQ(destination, source);
}

TEST(GameConfigTest, ScriptSettersClampStoreAndAlwaysNotify) {
  CGameConfig& live = GetGameConfig();
  live.Reset(nullptr);
  ConfigChangeRecorder recorder;
  // The setter's floor is 0.1, lower than the 0.5 applied to a parsed file, so a script can go
  // slower than the settings allow until the next validation.
  SetMessageSpeed(0.05f);
  EXPECT_EQ(live.MessageSpeed, 0.1f);
  SetActionSpeed(20.0f);
  EXPECT_EQ(live.ActionSpeed, 10.0f);
  SetAutoWait(-1.0f);
  EXPECT_EQ(live.AutoWait, 0.0f);
  // No ceiling applies here: 3.0 is stored as given.
  SetVoiceOther(3.0f);
  EXPECT_EQ(live.VoiceOther, 3.0f);
  SetVoiceOther(3.0f);
  // The repeated 3.0 counts too, so five calls give five notices. Each carries the same zero
  // values, so a receiver can't tell from the notice which setting was set.
  EXPECT_EQ(recorder.notices.size(), 5u);
  for (const auto& notice : recorder.notices) {
    EXPECT_EQ(notice, (ConfigChangeRecorder::Notice{0, 0, false}));
  }
  // The next validation raises the script's low speed to the settings' floor.
  ValidateGameConfig(live);
  EXPECT_EQ(live.MessageSpeed, 0.5f);
  EXPECT_NE(FormatGameConfig(live).find("MessageSpeed\t\t= 0.50\r\n"), std::string::npos);
  // The record outlives this test, so its edits are undone here.
  live.Reset(nullptr);
}

}  // namespace
