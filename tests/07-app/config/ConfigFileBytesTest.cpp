/*
 * Pins the exact bytes of the two settings files. Each case starts from the default values,
 * changes some, writes the file into a temporary folder and compares it with a stored expected
 * file. The file is then read back and written again, and must come out the same. Two further
 * tests start from hand-made text instead, so that the expected file shows what the reader made of
 * it. The records are process-wide, so Restore has to run before each case.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/system/ShellServices.h"
#include "07-app/config/GameConfig.h"
#include "07-app/config/SystemConfig.h"
#include "support/TempFolder.h"
#include "tests/support/SjisLiteral.h"
#include "tests/support/TestSourceDir.h"

namespace {

// The settings files as written for a few sets of values, byte for byte. The expected files beside this test were
// written by the writers themselves and checked by eye against the file layout; they pin the bytes, so that a
// change to how the settings are listed cannot change a file unnoticed.
std::string ReadExpected(const std::string& name) {
  // A file that cannot be opened reads as an empty string, so a missing expected file shows up as
  // a difference. Binary mode keeps the \r\n line ends as they are.
  std::ifstream file(TestSourceDir() / "07-app" / "config" / "expected" / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Compares, and on a difference keeps the written bytes in the test's temporary folder to look at.
void ExpectBytes(const std::string& written, const std::string& name) {
  const std::string expected = ReadExpected(name);
  if (written != expected) {
    // The process id in the name keeps test processes that run side by side from overwriting each
    // other's file.
    const std::filesystem::path kept =
        std::filesystem::path(testing::TempDir()) / ("written-" + std::to_string(getpid()) + "-" + name);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the failure message names the file.
    std::ofstream(kept, std::ios::binary) << written;
    ADD_FAILURE() << name << " differs from the expected bytes; the written file is kept as " << kept;
  }
}

class ByteTestVoices : public IVoiceUnitList {
 public:
  // Each id is written after "Voice_", which adds 6 bytes. "A" makes a key of 7 bytes, the
  // two-byte Shift-JIS character one of exactly 8, "ExactlyEighteenByt" one of 24, the first
  // length without a tab, and "Nineteen_Bytes_Id_X" one of 25.
  std::vector<std::string> GetVoiceUnitIds() const override {
    // Ids of every length around the tab stops (a key of 24 bytes or more takes no tab), and a Shift-JIS one.
    return {"A",       "Hinata", "B_Long", "Ab_Long_", "Seventeen_Bytes_", "ExactlyEighteenByt", "Nineteen_Bytes_Id_X",
            Sjis("楓")};
  }
};

class ConfigFileBytesTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetErrorReportsForTest();
    // Makes relative names such as "Config.ini" resolve inside the temporary folder; without it
    // the tests would write to the real program folder.
    SetBaseDirectory(temp.Engine());
    Restore();
  }
  void TearDown() override {
    ResetProgramFolderForTest();
    ResetErrorReportsForTest();
    Restore();
  }
  // Brings back the defaults. The two processor flags are globals outside the configuration
  // record, so they are set by hand; otherwise a case that clears them would alter the files of
  // the cases after it.
  static void Restore() {
    GetSystemConfig().Reset();
    GetGameConfig().Reset(nullptr);
    IsUseMMX = true;
    IsUseSSE = true;
  }

  std::string WriteSystem() {
    // EXPECT is used because a fatal ASSERT needs a function that returns void. After a failed
    // write the text is still read and returned.
    EXPECT_EQ(WriteSystemConfig(CPath("Config.ini")), 0);
    return temp.Read("Config.ini");
  }
  std::string WriteGame() {
    EXPECT_EQ(WriteGameConfig(CPath("VPConfig.ini")), 0);
    return temp.Read("VPConfig.ini");
  }

  TempFolder temp;
  ByteTestVoices voices;
};

// One row of the table: set changes the default record, and file names both the expected bytes and
// the trace shown on failure.
struct SystemCase {
  std::string file;
  std::function<void(CSystemConfig&)> set;
};

TEST_F(ConfigFileBytesTest, ConfigIniForSetsOfValues) {
  const std::vector<SystemCase> cases = {
      {"Config-defaults.ini", [](CSystemConfig&) {}},
      // Every field at its low extreme, every flag the other way round.
      {"Config-low.ini",
       [](CSystemConfig& c) {
         c.PosX = INT_MIN;
         c.PosY = INT_MIN;
         c.Width = INT_MIN;
         c.Height = -1;
         c.BaseFPS = INT_MIN;
         // The flags are the reverse of their defaults, so some are true here and others false. A
         // new flag belongs in this list too, or its other spelling stays untested.
         c.IsSyncReflesh = true;
         c.IsCancelScreenSave = false;
         c.IsCancelSleep = false;
         c.IsCancelMonitorOff = false;
         c.IsDiagnosis = false;
         c.IsAutoPause = false;
         c.IsAutoMute = true;
         c.IsValidExitDialog = false;
         IsUseMMX = false;
         IsUseSSE = false;
         c.IsReadyable = false;
         c.IsSyncable = false;
         c.IsHideCursor = true;
         c.IsLockWindowSize = false;
         c.IsAntiText = false;
         c.IsPlayMovie = false;
         c.IsSmoothScreen = false;
         c.ScreenMode = INT_MIN;
         c.FullMode = INT_MIN;
         c.FullVirtualMode = INT_MIN;
         c.FullVirtualX = INT_MIN;
         // One step below -32768, which the odd-values case uses as a value just inside the range.
         // Height and FullVirtualH likewise use -1, one below 0.
         c.FullVirtualY = -32769;
         c.FullVirtualW = INT_MIN;
         c.FullVirtualH = -1;
         c.IsUseSound = false;
         c.IsNoiseCut = false;
         c.IsPlaySE = false;
         c.IsPlayVoice = false;
         c.IsPlayBGM = false;
         c.IsPlaySystem = false;
         c.SEVolume = INT_MIN;
         c.VoiceVolume = -1;
         c.BGMVolume = -100;
         c.SystemVolume = INT_MIN;
       }},
      // Every field at its high extreme; only the SSE flag off.
      {"Config-high.ini",
       [](CSystemConfig& c) {
         c.PosX = INT_MAX;
         c.PosY = INT_MAX;
         c.Width = INT_MAX;
         // One above 65535, the value that the odd-values case takes as just inside. FullVirtualY
         // and FullVirtualH do the same with 32768 against 32767, and VoiceVolume with 101 against
         // 100.
         c.Height = 65536;
         c.BaseFPS = INT_MAX;
         // With only this flag off here, and only the MMX flag off in the odd-values case, a
         // mix-up between the two would change the bytes.
         IsUseSSE = false;
         c.ScreenMode = INT_MAX;
         c.FullMode = 6;
         c.FullVirtualMode = 6;
         c.FullVirtualX = INT_MAX;
         c.FullVirtualY = 32768;
         c.FullVirtualW = INT_MAX;
         c.FullVirtualH = 32768;
         c.SEVolume = INT_MAX;
         c.VoiceVolume = 101;
         c.BGMVolume = 1000;
         c.SystemVolume = INT_MAX;
       }},
      // Values just inside the ranges, and the odd ones the rules treat alike.
      {"Config-odd.ini",
       [](CSystemConfig& c) {
         c.PosX = -10001;
         c.PosY = 0;
         c.Width = 0;
         c.Height = 65535;
         // One below 45, a rate that has a case of its own further down.
         c.BaseFPS = 44;
         IsUseMMX = false;
         c.IsAutoMute = true;
         c.IsSyncable = false;
         c.IsPlaySystem = false;
         c.ScreenMode = 5;
         c.FullMode = 2;
         c.FullVirtualMode = 5;
         c.FullVirtualX = -32768;
         c.FullVirtualY = 32767;
         c.FullVirtualW = 0;
         c.FullVirtualH = 32767;
         c.SEVolume = 0;
         c.VoiceVolume = 1;
         c.BGMVolume = 99;
         c.SystemVolume = 100;
       }},
      {"Config-rate15.ini",
       [](CSystemConfig& c) {
         c.BaseFPS = 15;
         // The two rate cases also give the three mode fields values that the cases above do not
         // set: 4, 5 and 1 here, then 2, 1 and 0.
         c.ScreenMode = 4;
         c.FullMode = 5;
         c.FullVirtualMode = 1;
       }},
      {"Config-rate45.ini",
       [](CSystemConfig& c) {
         c.BaseFPS = 45;
         c.ScreenMode = 2;
         c.FullMode = 1;
         c.FullVirtualMode = 0;
       }},
  };
  for (const SystemCase& one : cases) {
    SCOPED_TRACE(one.file);
    // A setter touches just the fields it names, so whatever the previous case left behind must be
    // cleared first.
    Restore();
    one.set(GetSystemConfig());
    // Writing also corrects out-of-range values in the live record. The copy for the later
    // comparison is therefore taken after this call; taken earlier, it would hold raw values such
    // as INT_MIN that the file does not contain.
    const std::string written = WriteSystem();
    ExpectBytes(written, one.file);
    // Read back, the file gives the same record, which writes the same bytes.
    const CSystemConfig before = GetSystemConfig();
    // Without this reset, a setting that the reader skipped would keep its value in memory and the
    // comparison would pass anyway.
    GetSystemConfig().Reset();
    ASSERT_EQ(ReadSystemConfig(CPath("Config.ini")), 0);
    EXPECT_EQ(GetSystemConfig(), before);
    EXPECT_EQ(WriteSystem(), written);
  }
}

// Hand-made files: keys out of order, unknown keys, signs, leading zeros, capitals, missing keys.
TEST_F(ConfigFileBytesTest, ConfigIniReadFromOddTextsThenWritten) {
  // The first text sets PosX twice, to -250 and later to 12, places a setting right behind a
  // two-line comment, and gives BGMVolume more digits than an int can hold. The second has a line
  // without an equals sign between two well-formed ones. The expected files hold what becomes of
  // each.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Config-read-mixed.ini",
       "// hand edited\r\nFullVirtualH = +480\r\nSEVolume = 50\r\nUnknownKey = 12\r\nPosX = -250\r\n"
       "PosY = 007\r\nIsDiagnosis = TRUE\r\nIsAutoMute = true\r\nIsUseMMX = false\r\nBaseFPS = 30\r\n"
       "/* block\r\n comment */ Width = 1024\r\nHeight = 768\r\nScreenMode = 3\r\nFullMode = 3\r\n"
       "IsPlayBGM = 0\r\nBGMVolume = 99999999999\r\nVoiceVolume = -0\r\nIsPlayMovie = false\r\n"
       "FullVirtualX = -40000\r\nFullVirtualMode = 4\r\nIsSmoothScreen = false\r\nIsLockWindowSize = false\r\n"
       "PosX = 12\r\n"},
      {"Config-read-stopped.ini", "IsSyncReflesh = true\r\nIsNoiseCut false\r\nSEVolume = 10\r\n"},
  };
  for (const auto& [file, text] : cases) {
    SCOPED_TRACE(file);
    Restore();
    temp.Write("Config.ini", text);
    // Odd or malformed lines do not count as failure: the result is 0 for both texts.
    ASSERT_EQ(ReadSystemConfig(CPath("Config.ini")), 0);
    // The writer replaces the hand-made file of the same name, so reading has to come first.
    ExpectBytes(WriteSystem(), file);
  }
}

// Sets the volume of a unit the voice table holds: reading gives no other unit a volume, so a file with any other
// would not read back the same.
void SetVoice(CGameConfig& config, const std::string& id, float volume) {
  // Uses find because operator[] would add an entry for an unknown id. An id without an entry is
  // passed over.
  const auto unit = config.VoiceVolumes.find(id);
  if (unit != config.VoiceVolumes.end()) {
    unit->second = volume;
  }
}

// The counterpart of SystemCase for the game settings; set runs once with the voice table and once
// without.
struct GameCase {
  std::string file;
  std::function<void(CGameConfig&)> set;
};

TEST_F(ConfigFileBytesTest, VPConfigIniForSetsOfValues) {
  // The largest float, infinity and not-a-number check that extreme values still give a file which
  // reads back to the same bytes.
  constexpr float kHuge = std::numeric_limits<float>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const std::vector<GameCase> cases = {
      {"VPConfig-defaults.ini", [](CGameConfig&) {}},
      {"VPConfig-low.ini",
       [&](CGameConfig& c) {
         c.MessageSpeed = -kHuge;
         c.ActionSpeed = 0.0f;
         c.AutoWait = -kInfinity;
         c.IsSystemEffect = false;
         c.IsADVEffect = false;
         c.IsAutoSkip = true;
         c.IsFullSkip = true;
         c.IsVoiceContinue = true;
         c.VoicePlay = INT_MIN;
         c.VoiceWait = 0;
         c.IsShortSkipAll = true;
         c.IsHideControl = true;
         c.IsSaveAuto = true;
         c.IsReflectLogVolume = true;
         c.IsPageWait = true;
         c.IsLoadHead = true;
         c.IsHideArrow = true;
         c.IsSimpleControl = true;
         c.WindowOpaque = -1.0f;
         c.IsMenuControl = true;
         c.IsAutoShortSkip = true;
         c.IsCautionSave = false;
         c.IsCautionLoad = false;
         c.IsCautionOverwrite = false;
         c.IsCautionDelete = false;
         c.IsCautionEndGame = false;
         c.IsCautionGoTitle = false;
         c.IsCautionGoGallery = false;
         c.IsCautionPlayScene = false;
         c.IsCautionReturn = false;
         c.IsCautionRestart = false;
         c.IsCautionBefore = false;
         c.IsCautionQuickLoad = false;
         c.IsCautionInitialize = false;
         c.VoiceMale = -kHuge;
         c.VoiceFemale = kNaN;
         // Negative zero equals zero in a comparison but can print with a minus sign, so the
         // expected bytes settle how it is written.
         c.VoiceOther = -0.0f;
         // Iterates by reference to change the stored volumes in place; with no entries the loop
         // does nothing.
         for (auto& [id, volume] : c.VoiceVolumes) {
           volume = 0.0f;
         }
       }},
      {"VPConfig-high.ini",
       [&](CGameConfig& c) {
         c.MessageSpeed = kHuge;
         c.ActionSpeed = kInfinity;
         c.AutoWait = kNaN;
         c.VoicePlay = INT_MAX;
         c.VoiceWait = 4;
         c.WindowOpaque = 123456.78f;
         c.VoiceMale = kHuge;
         // Just above 1, yet two decimals show it as 1.00, so the text alone does not tell whether
         // it was limited or rounded.
         c.VoiceFemale = 1.0001f;
         c.VoiceOther = kInfinity;
         SetVoice(c, "A", 99999.0f);
         SetVoice(c, "Hinata", -2.5f);
       }},
      {"VPConfig-odd.ini",
       [](CGameConfig& c) {
         // Just under 0.5, the floor to which a slower message speed is raised when the file is
         // written.
         c.MessageSpeed = 0.499f;
         c.ActionSpeed = 0.005f;
         c.AutoWait = 2.0f / 3.0f;
         c.VoicePlay = 1;
         c.VoiceWait = 3;
         c.IsAutoSkip = true;
         c.IsCautionGoGallery = false;
         c.WindowOpaque = 0.125f;
         // Values near the middle between two hundredths test the rounding to two decimals. 0.125
         // is exact in binary and so a true tie between 0.12 and 0.13, while 0.995f and 0.015f are
         // stored slightly to one side.
         c.VoiceMale = 0.995f;
         c.VoiceFemale = 0.015f;
         c.VoiceOther = 1.0f / 3.0f;
         SetVoice(c, "A", 0.125f);
         SetVoice(c, "ExactlyEighteenByt", 0.5f);
         SetVoice(c, Sjis("楓"), 0.0f);
       }},
  };
  for (const GameCase& one : cases) {
    // Each case runs twice against separate expected files, so the four rows cover eight files;
    // those without voice lines carry the "novoices-" prefix.
    for (const bool withVoices : {false, true}) {
      const std::string file = (withVoices ? "" : "novoices-") + one.file;
      SCOPED_TRACE(file);
      Restore();
      // Must come before the setter: it creates the voice entries, and SetVoice changes only
      // entries that exist.
      GetGameConfig().Reset(withVoices ? &voices : nullptr);
      one.set(GetGameConfig());
      const std::string written = WriteGame();
      ExpectBytes(written, file);
      // Read back, the file writes the same bytes.
      ASSERT_EQ(ReadGameConfig(CPath("VPConfig.ini"), withVoices ? &voices : nullptr), 0);
      // Bytes are compared here and not records, because the text keeps two decimals: 2.0f / 3.0f
      // cannot come back exactly, and a NaN would not even equal itself.
      EXPECT_EQ(WriteGame(), written);
    }
  }
}

TEST_F(ConfigFileBytesTest, VPConfigIniReadFromOddTextsThenWritten) {
  // The first text names a voice that the table lacks, puts voice lines among the other keys, and
  // repeats MessageSpeed (0.2, then 2.125) and VoiceMale (1.5, then .5 without a leading zero). In
  // the second, the ActionSpeed line has no equals sign.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"VPConfig-read-mixed.ini",
       "// hand edited\r\nVoice_Hinata = 0.25\r\nVoice_Nobody = 0.5\r\nMessageSpeed = 0.2\r\nActionSpeed = 12\r\n"
       "AutoWait = -3.5\r\nVoicePlay = 0\r\nVoiceWait = 03\r\nWindowOpaque = 3.5\r\nVoiceMale = 1.5\r\n"
       "VoiceFemale = -0.5\r\nVoiceOther = 0.5\r\nIsSystemEffect = false\r\nIsCautionInitialize = False\r\n"
       "Voice_A = 7.25\r\nIsPageWait = true\r\nUnknown = 1\r\nIsLoadHead = true\r\nVoice_" +
           Sjis("楓") + " = 0.75\r\nMessageSpeed = 2.125\r\nVoiceMale = .5\r\nIsHideArrow = true\r\n"},
      {"VPConfig-read-stopped.ini", "IsFullSkip = true\r\nActionSpeed 2\r\nIsAutoSkip = true\r\n"},
  };
  for (const auto& [file, text] : cases) {
    SCOPED_TRACE(file);
    Restore();
    temp.Write("VPConfig.ini", text);
    // The voice list goes in with the read because it decides which Voice_ keys have an entry to
    // fill.
    ASSERT_EQ(ReadGameConfig(CPath("VPConfig.ini"), &voices), 0);
    ExpectBytes(WriteGame(), file);
  }
}

}  // namespace
