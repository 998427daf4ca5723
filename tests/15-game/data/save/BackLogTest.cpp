/*
 * Checks how the back log places its entries, joins spoken text, and is written to and read from a
 * save stream. Entries stack downwards: a new one is placed from the bottom of the last visible
 * entry, so the expected rectangles are sums along that chain. Serialize works in both directions,
 * and Written and ReadInto wrap one direction each. Tests that add episode titles call
 * LoadDatabase first; the others run without it. The fixture's layout_ records, for each measured
 * text, whether it continued a block.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "02-base/errors/CException.h"
#include "02-base/serial/CBinaryStream.h"
#include "15-game/data/save/CBackLog.h"
#include "tests/15-game/data/save/SaveTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// Reduces a log to its entry kinds, in order: 100 is an episode title, 101 a scene border, 102
// plain text, 103 spoken text and 104 a border hidden by a title. The stream stores the same
// numbers.
std::vector<int> Kinds(const CBackLog& log) {
  std::vector<int> kinds;
  for (const auto& entry : log.GetEntries()) {
    kinds.push_back(entry->kind);
  }
  return kinds;
}

// The log cannot be const here, because Serialize also does the reading.
Bytes Written(CBackLog& log) {
  CBinaryStream stream(true);
  log.Serialize(stream);
  return stream.GetData();
}

// The bytes are taken by value because the stream works on a pointer to a buffer it may change,
// which has to live as long as the stream. Just CException_IO counts as a read error; another
// exception passes through and fails the test.
bool ReadInto(Bytes bytes, CBackLog& log) {
  CBinaryStream stream(false, &bytes);
  try {
    log.Serialize(stream);
    return true;
  } catch (const CException_IO&) {
    return false;
  }
}

class BackLogTest : public SaveDataTest {};

}  // namespace

// Titles and borders: a border hidden by the title after it takes no space; repeats are not added.
TEST_F(BackLogTest, EpisodeTitlesHideTheBorderBeforeThem) {
  LoadDatabase();
  CBackLog log;
  log.AddText("a");                  // 16..36, bottom 36
  log.AddSceneBorder();              // bottom 36 + 72
  log.AddSceneBorder();              // not after a border
  log.AddEpisodeTitle("Interlude");  // no title image: nothing
  log.AddEpisodeTitle("Prologue");   // hides the border, placed from the text
  log.AddEpisodeTitle("Prologue");
  log.AddSceneBorder();  // not after a title
  EXPECT_EQ(Kinds(log), (std::vector<int>{102, 104, 100}));
  // The four calls that added nothing are not counted.
  EXPECT_EQ(log.GetEntryCounter(), 3);
  const CBackLogEntry& title = *log.GetEntries()[2];
  EXPECT_EQ(title.text, "Prologue");
  // The top is 36 + 32, from the text's bottom and not from the hidden border's 108. The title is
  // 48 high, so it ends at 116, and another 16 below it make the bottom 132.
  EXPECT_EQ(title.entryRect, (CRect{204, 68, 600, 116}));
  EXPECT_EQ(title.bottom, 36 + 96);
  EXPECT_EQ(log.GetLastVisibleBottom(), 132);

  log.AddText("b");
  log.AddSceneBorder();
  EXPECT_EQ(Kinds(log), (std::vector<int>{102, 104, 100, 102, 101}));
  // "b" takes 16 of space and 20 of height after 132, so it ends at 168. The border is drawn from
  // 168 + 32 to 168 + 56.
  EXPECT_EQ(log.GetEntries()[4]->entryRect, (CRect{408, 132 + 36 + 32, 508, 132 + 36 + 56}));
}

// Spoken lines continue a block of the same speakers and name image; a change starts a new one.
TEST_F(BackLogTest, SpokenTextContinuesTheSameSpeakersBlock) {
  CBackLog log;
  log.AddSpokenText("Aoi", "Default", "one", "Voice\\a1.ogg");
  log.AddSpokenText("Aoi", "Default", "two", "");
  log.AddSpokenLines({"Aoi"}, "None", "three", {});
  log.AddSpokenLines({"Aoi", "Kaito"}, "None", "four", {});
  log.AddText("plain");
  log.AddText("more");
  // One flag per call. "three" has the same speaker but another name image, "four" has another
  // speaker, and "plain" is of another kind, so these start anew. Plain text continues plain text
  // in the same way.
  EXPECT_EQ(layout_.continues, (std::vector<bool>{false, true, false, false, false, true}));
  // Refers to the log's live list, so entries added further down are seen through it.
  const auto& entries = log.GetEntries();
  EXPECT_EQ(entries[0]->voices, Strings{"Voice\\a1.ogg"});
  // An empty voice path adds no voice, rather than an empty one.
  EXPECT_TRUE(entries[1]->voices.empty());
  // The first block takes the name image (17..57); the continuation sits 8 below it.
  EXPECT_EQ(entries[0]->entryRect, (CRect{18, 16, 725, 57}));
  // The block above ends at 57, so the text starts at 57 + 8 = 65 and is 20 high.
  EXPECT_EQ(entries[1]->textRect, (CRect{194, 65, 725, 85}));
  EXPECT_EQ(entries[1]->bottom, 85);

  // Continuing text starts a block after other text, then joins the last entry, measured again against the entry
  // before it.
  layout_.continues.clear();
  log.AppendSpokenText({"Aoi", "Kaito"}, "None", "!");
  log.AppendSpokenText({"Aoi", "Kaito"}, "None", " and more");
  // Two appends gave one new entry at the end.
  EXPECT_EQ(Kinds(log), (std::vector<int>{103, 103, 103, 103, 102, 102, 103}));
  EXPECT_EQ(entries[6]->text, "! and more");
  const std::int32_t top = entries[5]->bottom;
  EXPECT_EQ(entries[6]->textRect, (CRect{194, top + 16, 725, top + 56}));
  // The name image ends at top + 57, one below the text, and so sets the bottom of the entry.
  EXPECT_EQ(entries[6]->entryRect, (CRect{18, top + 16, 725, top + 57}));
  EXPECT_EQ(entries[6]->bottom, top + 57);
  log.AddSpokenLines({"Aoi", "Kaito"}, "None", "next", {"v.ogg"});
  log.AppendSpokenText({"Aoi", "Kaito"}, "None", " line");
  EXPECT_EQ(entries[7]->text, "next line");
  EXPECT_EQ(entries[7]->voices, Strings{"v.ogg"});
  // An append measures the joined text again with the flag its entry had: false twice for "! and
  // more", which follows plain text, and true twice for "next line", which follows the same
  // speakers.
  EXPECT_EQ(layout_.continues, (std::vector<bool>{false, false, true, true}));
  // Six entries from the first part and two from this one; text joined to an entry does not count.
  EXPECT_EQ(log.GetEntryCounter(), 8);
}

TEST_F(BackLogTest, NameImagesAreStoredRelativeToTheDataFolder) {
  CBackLog log;
  log.AddSpokenText("Aoi", temp_.Engine() + "Chara\\NameAoi.png", "x", "");
  EXPECT_EQ(log.GetEntries()[0]->nameImage, "Chara\\NameAoi.png");
  // An empty name image is an internal error, unlike the "None" used elsewhere.
  EXPECT_THROW(log.AddSpokenText("Aoi", "", "x", ""), CException_Abort);
  EXPECT_EQ(Cascade(), (std::vector<std::string>{"Internal Error 38023-160"}));
}

TEST_F(BackLogTest, TruncateSetsTheCounterEvenWhenNothingGoes) {
  CBackLog log;
  log.AddText("a");
  log.AddText("b");
  // The counter takes the given number even above the two entries present, so it may differ from
  // the size of the list.
  log.Truncate(5);
  EXPECT_EQ(log.GetEntries().size(), 2u);
  EXPECT_EQ(log.GetEntryCounter(), 5);
  log.Truncate(1);
  EXPECT_EQ(Kinds(log), (std::vector<int>{102}));
  EXPECT_EQ(log.GetEntryCounter(), 1);
  log.Clear();
  EXPECT_EQ(log.GetEntryCounter(), 0);
  EXPECT_TRUE(log.GetEntries().empty());
}

TEST_F(BackLogTest, SerialisedLayoutReadsBack) {
  LoadDatabase();
  CBackLog log;
  log.AddSceneBorder();
  log.AddEpisodeTitle("Prologue");
  log.AddText("t");
  log.AddSpokenLines({"Aoi"}, "None", "s", {"v.ogg"});
  // The stream starts with the version, the counter and the number of entries. A hidden border is
  // its kind alone. The others add rectangle, bottom and text, and spoken text has its speakers,
  // name image, voices and text rectangle as well. The title runs from 32 to 80 with bottom 96, so
  // "t" starts at 96 + 16 = 112 and "s" at 132 + 16 = 148.
  const Bytes expected = ByteBuilder()
                             .Int(100)
                             .Int(4)
                             .Int(4)
                             .Int(104)
                             .Int(100)
                             .Int(204)
                             .Int(32)
                             .Int(600)
                             .Int(80)
                             .Int(96)
                             .Text("Prologue")
                             .Int(102)
                             .Int(194)
                             .Int(112)
                             .Int(725)
                             .Int(132)
                             .Int(132)
                             .Text("t")
                             .Int(103)
                             .Int(18)
                             .Int(148)
                             .Int(725)
                             .Int(189)
                             .Int(189)
                             .Int(1)
                             .Text("Aoi")
                             .Text("None")
                             .Text("s")
                             .Int(1)
                             .Text("v.ogg")
                             .Int(194)
                             .Int(148)
                             .Int(725)
                             .Int(168)
                             .Get();
  EXPECT_EQ(Written(log), expected);
  WriteCorpusSeed("SaveFile", "backlog", expected);

  CBackLog read;
  // Reading has to replace this entry, not add to it.
  read.AddText("old");
  ASSERT_TRUE(ReadInto(expected, read));
  // Writing the log again compares all stored fields at once.
  EXPECT_EQ(Written(read), expected);
  EXPECT_EQ(read.GetEntries()[3]->speakers, Strings{"Aoi"});
}

// A log of another version reads as an empty log, whatever follows its version; its bytes stay unread.
TEST_F(BackLogTest, AnotherVersionLeavesTheLogEmpty) {
  CBackLog log;
  for (const std::int32_t version : {101, 99, 0}) {
    log.AddText("x");
    // Under version 100 these bytes would be a damaged log, cut off inside its first entry.
    // Reading succeeds because they are not looked at.
    const Bytes bytes = ByteBuilder().Int(version).Int(7).Int(2).Int(102).Int(99).Get();
    EXPECT_TRUE(ReadInto(bytes, log)) << version;
    EXPECT_TRUE(log.GetEntries().empty());
    EXPECT_EQ(log.GetEntryCounter(), 0);
  }
}

// An unknown kind, a count the data cannot hold or a stored path outside the data folder is a read error, and the
// log is left empty.
TEST_F(BackLogTest, DamagedLogsAreReadErrors) {
  // A log with one spoken entry that differs just in its two paths, so a refusal can be traced to
  // them.
  const auto spoken = [](const std::string& nameImage, const std::string& voice) {
    return ByteBuilder()
        .Int(100)
        .Int(1)
        .Int(1)
        .Int(103)
        .Int(0)
        .Int(0)
        .Int(0)
        .Int(0)
        .Int(0)
        .Int(1)
        .Text("Aoi")
        .Text(nameImage)
        .Text("s")
        .Int(1)
        .Text(voice)
        .Int(0)
        .Int(0)
        .Int(0)
        .Int(0)
        .Get();
  };
  CBackLog log;
  // The same layout with paths inside the folder must read, or the refusals below would prove
  // nothing.
  EXPECT_TRUE(ReadInto(spoken("Chara\\n.png", "Voice\\v.ogg"), log));
  for (const Bytes& bytes :
       {ByteBuilder().Int(100).Int(0).Int(1).Int(99).Get(), ByteBuilder().Int(100).Int(0).Int(1000).Int(104).Get(),
        spoken("..\\n.png", "v.ogg"), spoken("None", "C:\\v.ogg")}) {
    // Gives the log something to lose, so that the check for an empty log means something.
    log.AddText("x");
    EXPECT_FALSE(ReadInto(bytes, log));
    EXPECT_TRUE(log.GetEntries().empty());
  }
}
