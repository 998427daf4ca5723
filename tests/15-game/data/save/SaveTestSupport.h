#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "01-platform/AtomicFileWriter.h"
#include "01-platform/Clock.h"
#include "02-base/math/CRect.h"
#include "02-base/path/CPath.h"
#include "15-game/data/save/BackLogLayout.h"
#include "15-game/data/save/SaveClock.h"
#include "tests/15-game/data/GameDataTestSupport.h"

using Bytes = std::vector<std::uint8_t>;

// The back-log screen's layout as a table of fixed sizes: a border is 24 high with a 16-pixel gap, a title 48 with
// 16, a text line 20 placed 8 below a block it continues and 16 below anything else, a name image 160 x 40 at
// (18, 17) beside a block that does not continue. It records the continues flags it was asked with.
class FixedBackLogLayout : public IBackLogLayout {
 public:
  std::vector<bool> continues;

  int MeasureSceneBorder(CRect& rect) override {
    rect = {408, 32, 508, 56};
    return rect.bottom + 16;
  }
  int MeasureEpisodeTitle(CRect& rect, const std::string&) override {
    rect = {204, 32, 600, 80};
    return rect.bottom + 16;
  }
  int MeasurePlainText(bool continuing, CRect& rect, const std::string&) override {
    continues.push_back(continuing);
    const int top = continuing ? 8 : 16;
    rect = {194, top, 725, top + 20};
    return rect.bottom;
  }
  int MeasureBackLogText(bool continuing, CRect& entryRect, const std::vector<std::string>&, const std::string&,
                         const std::string& text, CRect& textRect) override {
    continues.push_back(continuing);
    const int top = continuing ? 8 : 16;
    // One line per 10 bytes of text.
    textRect = {194, top, 725, top + 20 * static_cast<int>(1 + text.size() / 10)};
    entryRect = continuing ? textRect : CRect::Union(textRect, CRect{18, 17, 178, 57});
    return entryRect.bottom;
  }
};

// A game database of its own for the save data: two share and two play variables, and a story table whose
// "Prologue" has a title image and "Interlude" none.
inline DataTree SaveDataTree() {
  return {
      {"VPSystem/FilePath.txt",
       "\"Data\", \"[ID].txt\"\n\"Voice\", \"[ID].txt\"\n\"Style\", \"[ID].txt\"\n\"ResourceSE\", \"SE.txt\"\n"
       "\"ResourceBGM\", \"BGM.txt\"\n\"Char\", \"[ID].txt\"\n\"Window\", \"[ID].txt\"\n\"Episode\", \"[ID].txt\"\n"},
      {"VPSystem/Data.txt",
       "share int $Cleared = 3;\nshare string $Last = \"\";\nplay int $Love = 0;\nplay string $Name = \"Aoi\";\n"},
      {"VPSystem/Voice.txt", ""},
      {"VPSystem/Style.txt", ""},
      {"VPSystem/SE.txt", ""},
      {"VPSystem/BGM.txt", ""},
      {"VPSystem/Char.txt", ""},
      {"VPSystem/Window.txt", ""},
      {"VPSystem/Episode.txt",
       "#base_path \"../Story\"\n\"Prologue\", \"\", \"title1.png\"\n\"Interlude\", \"\", \"\"\n"},
      {"Story/title1.png", "p"},
  };
}

// Save data tests: a temporary base folder (GameDataTest), a clock that moves only when told to, a fixed local
// time, the fixed back-log layout, and no injected write failure.
class SaveDataTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    previousClock_ = platform::SetClockSource(&clock_);
    SetNow(2024, 5, 17, 21, 30, 5);
    SetBackLogLayout(&layout_);
  }
  void TearDown() override {
    SetBackLogLayout(nullptr);
    SetLocalNowForTest(nullptr);
    platform::SetClockSource(previousClock_);
    platform::InjectAtomicWriteFailure(std::nullopt, 0);
    GameDataTest::TearDown();
  }

  // Month 1-12.
  static void SetNow(int year, int month, int day, int hour, int minute, int second) {
    std::tm now{};
    now.tm_year = year - 1900;
    now.tm_mon = month - 1;
    now.tm_mday = day;
    now.tm_hour = hour;
    now.tm_min = minute;
    now.tm_sec = second;
    SetLocalNowForTest(&now);
  }

  // Loads SaveDataTree into the program's game database.
  void LoadDatabase() {
    WriteTree(SaveDataTree());
    GetGameDatabase().Load(nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(boxes_.Boxes().empty());
  }

  CPath File(const std::string& name) const { return CPath(temp_.Engine() + name); }
  Bytes ReadBytes(const std::string& name) const {
    const std::string text = temp_.Read(name);
    return Bytes(text.begin(), text.end());
  }
  void WriteBytes(const std::string& name, const Bytes& bytes) const {
    temp_.Write(name, std::string(bytes.begin(), bytes.end()));
  }

  // Every truncation of the file and every single-byte flip of it, each written as name and given to read; read
  // must refuse each (a non-zero result), except flips at the offsets of fields whose damage cannot be told from
  // an accepted value.
  void ExpectDamageRefused(const std::string& name, const Bytes& good, const std::function<int()>& read,
                           const std::set<std::size_t>& unnoticed = {}) {
    for (std::size_t length = 0; length < good.size(); ++length) {
      WriteBytes(name, Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)));
      EXPECT_NE(read(), 0) << "cut to " << length << " bytes";
    }
    for (std::size_t offset = 0; offset < good.size(); ++offset) {
      Bytes damaged = good;
      damaged[offset] ^= 0x5A;
      WriteBytes(name, damaged);
      if (!unnoticed.contains(offset)) {
        EXPECT_NE(read(), 0) << "byte " << offset << " flipped";
      }
    }
    WriteBytes(name, good);
  }

  platform::ManualClock clock_{1000};
  FixedBackLogLayout layout_;

 private:
  platform::IClockSource* previousClock_ = nullptr;
};

// The little-endian int32 at the offset.
inline std::int32_t Int32At(const Bytes& bytes, std::size_t offset) {
  return static_cast<std::int32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                   static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

// Bytes written by a test: little-endian int32s and strings with their 0 byte, in order.
class ByteBuilder {
 public:
  ByteBuilder& Int(std::int32_t value) {
    for (int i = 0; i < 4; ++i) {
      bytes_.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
    }
    return *this;
  }
  ByteBuilder& Text(const std::string& text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
    return *this;
  }
  ByteBuilder& Byte(std::uint8_t value) {
    bytes_.push_back(value);
    return *this;
  }
  ByteBuilder& Append(const Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  const Bytes& Get() const { return bytes_; }

 private:
  Bytes bytes_;
};
