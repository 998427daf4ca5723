/*
 * Checks how a play's progress is written to bytes, read back and copied with the play data. Write
 * and Read run the same Serialize in its two directions, and SamplePlay supplies the filled play
 * that the round trip and the damage tests start from. The damage tests overwrite one four-byte
 * field of the written sample and expect the read to throw CException_IO. Their offsets therefore
 * hold only while the sample's favor name and the written layout stay as they are.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "02-base/errors/CException.h"
#include "02-base/serial/CBinaryStream.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/story/CGameProgress.h"
#include "tests/15-game/story/GameRulesTestSupport.h"

namespace storytest {
namespace {

std::vector<std::uint8_t> Write(CGameProgress& progress) {
  CBinaryStream stream(true);
  progress.Serialize(stream);
  return stream.GetData();
}

// The bytes come by value because the stream takes a pointer to a non-const vector; the caller's
// own bytes stay out of its reach.
void Read(CGameProgress& progress, std::vector<std::uint8_t> bytes) {
  CBinaryStream stream(false, &bytes);
  progress.Serialize(stream);
}

// A play in its second turn, after a favor with two level-ups still to show.
CGameProgress SamplePlay() {
  CGameProgress progress;
  progress.Heroine(0) = {3, 4, 9};
  progress.Heroine(2) = {1, 10, 0};
  progress.SetTurn(2);
  progress.SetFlowState(205);
  progress.SetChoice(CGameProgress::kChoiceFavor, "A");
  progress.PushEvent(0, 2);
  progress.PushEvent(0, 3);
  progress.EnteredFavors() = {"A", "B"};
  progress.ClearedFavors() = {"A"};
  return progress;
}

TEST_F(GameRulesTest, AFreshPlayHoldsZeroes) {
  EXPECT_NE(dynamic_cast<CGameProgress*>(&GetPlayData().GetGameProgress()), nullptr);
  EXPECT_EQ(Write(GetCurrentProgress()), std::vector<std::uint8_t>(61, 0));
}

TEST_F(GameRulesTest, ProgressTravelsWholeAndAReadReplacesTheEvents) {
  CGameProgress saved = SamplePlay();
  const std::vector<std::uint8_t> bytes = Write(saved);
  // One name byte more, two events, two entered and one cleared name.
  EXPECT_EQ(bytes.size(), 61u + 1 + 24 + 4 + 2);

  CGameProgress loaded;
  // This event has to be gone after the read: if reading appended to the queue, three events would
  // be counted below instead of two.
  loaded.PushEvent(1, 9);
  Read(loaded, bytes);
  EXPECT_EQ(Write(loaded), bytes);
  ASSERT_EQ(loaded.GetEvents().size(), 2u);
  EXPECT_EQ(loaded.FrontEvent()->level, 2);
  loaded.PopEvent();
  EXPECT_EQ(loaded.FrontEvent()->level, 3);
  EXPECT_EQ(loaded.GetState().heroines[0].gnosis, 9);
  EXPECT_EQ(loaded.SelectedFavor(), "A");

  // The play data copies it with the play.
  GetCurrentProgress() = saved;
  CPlayData copy(false);
  copy.AssignFrom(GetPlayData());
  EXPECT_EQ(copy.GetGameProgress().GetTurn(), 2);
  EXPECT_EQ(Write(dynamic_cast<CGameProgress&>(copy.GetGameProgress())), bytes);
  GetPlayData().Reset(nullptr, nullptr);
  EXPECT_EQ(GetCurrentProgress().GetTurn(), 0);
}

// Byte offsets of the written sample: flow state, choice, first event's kind and heroine.
constexpr std::size_t kFlowStateAt = 40;
constexpr std::size_t kChoiceAt = 44;
// The choice ends at 48, the name "A" takes two bytes and the event count four, so the first event
// starts at 54. A longer favor name in SamplePlay would shift this offset and the next.
constexpr std::size_t kFirstKindAt = 54;
constexpr std::size_t kFirstHeroineAt = 58;

struct Damage {
  const char* name;
  std::size_t offset;
  std::int32_t value;
};

class ProgressDamageTest : public GameRulesTest, public testing::WithParamInterface<Damage> {};

TEST_P(ProgressDamageTest, IsRefused) {
  CGameProgress saved = SamplePlay();
  std::vector<std::uint8_t> bytes = Write(saved);
  // Replaces exactly one field, so the refusal can only come from that field's value.
  std::memcpy(bytes.data() + GetParam().offset, &GetParam().value, 4);
  CGameProgress loaded;
  EXPECT_THROW(Read(loaded, bytes), CException_IO);
}

INSTANTIATE_TEST_SUITE_P(Fields, ProgressDamageTest,
                         testing::Values(Damage{"UnknownFlowState", kFlowStateAt, 7},
                                         Damage{"FlowStateBetweenRanges", kFlowStateAt, 104},
                                         Damage{"ChoiceOutOfRange", kChoiceAt, 3},
                                         Damage{"EventOfAnotherKind", kFirstKindAt, 2},
                                         Damage{"EventOfAHeroineWithoutState", kFirstHeroineAt, 3}),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(GameRulesTest, AFavorChoiceWithoutItsNameIsRefused) {
  CGameProgress saved;
  saved.SetChoice(CGameProgress::kChoiceFavor, "");
  CGameProgress loaded;
  EXPECT_THROW(Read(loaded, Write(saved)), CException_IO);
  // The same empty name passes with a rest, so the refusal above depends on choice and name
  // together.
  saved.SetChoice(CGameProgress::kChoiceRest, "");
  EXPECT_NO_THROW(Read(loaded, Write(saved)));
}

}  // namespace
}  // namespace storytest
