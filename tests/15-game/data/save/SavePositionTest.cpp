#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "02-base/errors/CException.h"
#include "02-base/serial/CBinaryStream.h"
#include "15-game/data/save/CSavePosition.h"
#include "tests/15-game/data/save/SaveTestSupport.h"

namespace {

// The entry kinds in order.
std::vector<int> PositionKinds(const CSavePosition& position) {
  std::vector<int> kinds;
  for (const auto& entry : position.entries) {
    kinds.push_back(entry->GetKind());
  }
  return kinds;
}

CSavePosition Sample() {
  CSavePosition position;
  position.scriptName = "Scenario\\Ch1.txt";
  position.scriptVersion = 3;
  position.messageNumber = 12;
  position.label = "Scene2";
  position.AddIndexEntry(1, 4);
  position.AddNameEntry("Left", 9);
  position.route = "Aoi";
  position.episode = "Prologue";
  position.storyValue = 7;
  return position;
}

Bytes Written(CSavePosition& position) {
  CBinaryStream stream(true);
  position.Serialize(stream);
  return stream.GetData();
}

// Reads the bytes into the position; false on the stream's read error.
bool ReadInto(Bytes bytes, CSavePosition& position) {
  CBinaryStream stream(false, &bytes);
  try {
    position.Serialize(stream);
    return true;
  } catch (const CException_IO&) {
    return false;
  }
}

}  // namespace

TEST(SavePositionTest, RemoveToLastNameCutsThroughTheLastChosenText) {
  const struct {
    std::vector<int> before;
    std::vector<int> after;
  } cases[] = {
      {{1, 2, 1, 1}, {1}},
      {{1, 1}, {}},
      {{2, 1, 2}, {2, 1}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    CSavePosition position;
    for (const int kind : c.before) {
      kind == 1 ? position.AddIndexEntry(0, 0) : position.AddNameEntry("x", 0);
    }
    EXPECT_EQ(position.HasNameEntry(), std::find(c.before.begin(), c.before.end(), 2) != c.before.end());
    position.RemoveToLastName();
    EXPECT_EQ(PositionKinds(position), c.after);
  }
}

// Both kinds stop at the bound, whichever fills it; what is there stays.
TEST(SavePositionTest, EntriesStopAtTheBound) {
  for (const int last : {1, 2}) {
    CSavePosition position;
    for (std::size_t i = 0; i + 1 < CSavePosition::kMaxEntries; ++i) {
      position.AddIndexEntry(1, 0);
    }
    last == 1 ? position.AddIndexEntry(2, 0) : position.AddNameEntry("last", 0);
    position.AddIndexEntry(3, 0);
    position.AddNameEntry("more", 0);
    ASSERT_EQ(position.entries.size(), CSavePosition::kMaxEntries) << last;
    EXPECT_EQ(position.entries.back()->GetKind(), last);
  }
}

// The entries take at most kMaxEntryBytes in a save: choices by index reach the count bound within it, choices of
// longer texts stop where their bytes would pass it, and a text longer than the whole bound is never added.
TEST(SavePositionTest, EntriesStopAtTheirBytes) {
  const struct {
    std::size_t textBytes;  // 0: choices by index
    std::size_t kept;
  } cases[] = {
      {0, CSavePosition::kMaxEntries},
      {9, CSavePosition::kMaxEntryBytes / 18},  // 18 bytes each: 1,152 KiB at the count bound
      {16, CSavePosition::kMaxEntryBytes / 25},
      {1000, CSavePosition::kMaxEntryBytes / 1009},
      {CSavePosition::kMaxEntryBytes, 0},
  };
  for (const auto& c : cases) {
    CSavePosition position;
    const std::string text(c.textBytes, 't');
    for (std::size_t i = 0; i < CSavePosition::kMaxEntries + 5; ++i) {
      c.textBytes == 0 ? position.AddIndexEntry(1, 0) : position.AddNameEntry(text, 0);
    }
    EXPECT_EQ(position.entries.size(), c.kept) << c.textBytes;
    // What the save holds: the fixed fields (empty texts: 1 byte each) and the entries.
    CBinaryStream stream(true);
    position.Serialize(stream);
    const std::size_t fixed = 1 + 4 + 4 + 1 + 4 + 1 + 1 + 4;
    EXPECT_EQ(stream.GetData().size() - fixed, position.GetStoredEntryBytes()) << c.textBytes;
    EXPECT_LE(position.GetStoredEntryBytes(), CSavePosition::kMaxEntryBytes) << c.textBytes;
    // Read back (and copied), the entries count as many bytes, and choices by index still fit where there is room.
    CSavePosition read;
    CBinaryStream in(false, &stream.GetData());
    read.Serialize(in);
    EXPECT_EQ(read.GetStoredEntryBytes(), position.GetStoredEntryBytes()) << c.textBytes;
    const std::size_t before = read.entries.size();
    read.AddIndexEntry(7, 0);
    EXPECT_EQ(read.entries.size(),
              before + (before < CSavePosition::kMaxEntries &&
                                position.GetStoredEntryBytes() + 12 <= CSavePosition::kMaxEntryBytes
                            ? 1
                            : 0))
        << c.textBytes;
  }
}

TEST(SavePositionTest, ClearKeepsRouteAndEpisodeOnlyForTheScenePosition) {
  CSavePosition position = Sample();
  position.ClearPosition();
  EXPECT_EQ(position.scriptName, "");
  EXPECT_EQ(position.messageNumber, -1);
  EXPECT_TRUE(position.entries.empty());
  EXPECT_EQ(position.storyValue, 0);
  EXPECT_EQ(position.GetRoute(), "Aoi");
  EXPECT_EQ(position.GetEpisode(), "Prologue");
  position.Clear();
  EXPECT_EQ(position.GetRoute(), "");
  EXPECT_EQ(position.GetEpisode(), "");

  // Assign appends clones to the entries already there.
  CSavePosition sample = Sample();
  CSavePosition target;
  target.AddIndexEntry(5, 0);
  target.Assign(sample);
  EXPECT_EQ(PositionKinds(target), (std::vector<int>{1, 1, 2}));
  EXPECT_NE(target.entries[1].get(), sample.entries[0].get());
  EXPECT_EQ(GetListItem(target.entries, 3), nullptr);
  EXPECT_EQ(GetListItem(target.entries, -1), nullptr);
}

TEST(SavePositionTest, SerialisedLayoutReadsBack) {
  CSavePosition position = Sample();
  const Bytes expected = ByteBuilder()
                             .Text("Scenario\\Ch1.txt")
                             .Int(3)
                             .Int(12)
                             .Text("Scene2")
                             .Int(2)
                             .Int(1)
                             .Int(1)
                             .Int(4)
                             .Int(2)
                             .Text("Left")
                             .Int(9)
                             .Text("Aoi")
                             .Text("Prologue")
                             .Int(7)
                             .Get();
  EXPECT_EQ(Written(position), expected);

  CSavePosition read;
  read.AddIndexEntry(8, 8);
  ASSERT_TRUE(ReadInto(expected, read));
  EXPECT_EQ(Written(read), expected);

  CSavePosition empty;
  ASSERT_TRUE(ReadInto(Written(empty), read));
  EXPECT_TRUE(read.entries.empty());
  EXPECT_EQ(read.messageNumber, -1);
}

// Another entry kind, a count the data cannot hold or a script outside the data folder is damaged data.
TEST(SavePositionTest, DamagedPositionsAreReadErrors) {
  const auto withEntries = [](std::int32_t count, const Bytes& entries, const std::string& script = "a.txt") {
    return ByteBuilder().Text(script).Int(0).Int(-1).Text("").Int(count).Append(entries).Text("").Text("").Int(0).Get();
  };
  CSavePosition position;
  EXPECT_TRUE(ReadInto(withEntries(1, ByteBuilder().Int(1).Int(0).Int(0).Get()), position));
  EXPECT_FALSE(ReadInto(withEntries(1, ByteBuilder().Int(3).Int(0).Int(0).Get()), position));
  EXPECT_FALSE(ReadInto(withEntries(0x7FFFFFFF, {}), position));
  EXPECT_FALSE(ReadInto(withEntries(-1, {}), position));
  for (const std::string script : {"..\\..\\x.txt", "Z:\\x.txt", "\\x.txt", "a/../../x.txt"}) {
    EXPECT_FALSE(ReadInto(withEntries(0, {}, script), position)) << script;
  }
}
