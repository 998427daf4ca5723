/*
 * Checks the parser for the small text language that names one sound and its jumps, and the search
 * for the next jump in the result. Most tests parse text directly against a fixed folder; the last
 * one goes through a file on disk. A parse hands back a source chosen by extension, the sound's
 * full path and the sequence of jumps. Malformed text shows one box and throws, while a file that
 * cannot be loaded shows a box and returns no source.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "08-media/sequence/SoundSequenceParser.h"
#include "08-media/source/AviAudioSource.h"
#include "08-media/source/OggVorbisSource.h"
#include "08-media/source/WaveSource.h"
#include "tests/support/TempFolder.h"

namespace {

// Used only to build paths. The tests write nothing there, since parsing text makes a source
// without opening the sound.
constexpr const char* kFolder = "Z:\\game\\bgm";

struct Parsed {
  std::unique_ptr<CAudioSource> source;
  CPath path;
  CSoundSequence sequence;
};

Parsed Parse(const std::string& text) {
  Parsed parsed;
  parsed.source = ParseSoundSequenceText(text, kFolder, parsed.path, parsed.sequence);
  return parsed;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> Jumps(const CSoundSequence& sequence) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> jumps;
  for (const auto& item : sequence.GetItems()) {
    // The kind is checked because the static_cast below checks nothing itself.
    EXPECT_EQ(item->GetKind(), CSoundJump::kKind);
    const auto& jump = static_cast<const CSoundJump&>(*item);
    jumps.emplace_back(jump.GetFrom(), jump.GetTo());
  }
  return jumps;
}

TEST(SoundSequenceTest, NamesOneSoundBesideTheFileAndJumpsInFileOrder) {
  // A jump may come before the sound, spaces may surround the separators, and 0002 reads as 2.
  // Slashes in the name become backslashes and its letters keep their case.
  const Parsed p = Parse(
      "// intro then loop\r\n"
      "jump 441000 , 88200;\r\n"
      "sound \"sub/Theme.OGG\" ; /* the file */\r\n"
      "jump 0002,1;");
  ASSERT_NE(p.source, nullptr);
  EXPECT_NE(dynamic_cast<COggVorbisSource*>(p.source.get()), nullptr);
  EXPECT_EQ(p.path.GetText(), "Z:\\game\\bgm\\sub\\Theme.OGG");
  EXPECT_EQ(Jumps(p.sequence), (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{441000, 88200}, {2, 1}}));

  EXPECT_NE(dynamic_cast<CWaveSource*>(Parse("sound \"../se/a.wav\";").source.get()), nullptr);
  EXPECT_EQ(Parse("sound \"../se/a.wav\";").path.GetText(), "Z:\\game\\se\\a.wav");
  EXPECT_NE(dynamic_cast<CAviAudioSource*>(Parse("sound \"m.avi\";").source.get()), nullptr);
  // Only comments: an empty sequence and no sound.
  const Parsed empty = Parse("/* nothing */ // at all\r\n");
  EXPECT_EQ(empty.source, nullptr);
  EXPECT_TRUE(empty.sequence.GetItems().empty());
  // Frames wrap past 64 bits as the digits accumulate.
  EXPECT_EQ(Jumps(Parse("jump 18446744073709551617, 0;").sequence).at(0).first, 1u);
}

TEST(SoundSequenceTest, FindJumpScansFromTheLastJumpForOneAtOrAfterTheFrame) {
  // Searched from the back, the order is 200, 300, 100. Frame 0 therefore finds 200, although 100
  // is nearer; frame 201 passes over 200 and finds 300; frame 301 finds nothing.
  const Parsed p = Parse("jump 100, 10; jump 300, 50; jump 200, 20;");
  const struct {
    std::uint64_t frame;
    std::uint64_t from;  // 0: none
  } cases[] = {{0, 200}, {150, 200}, {200, 200}, {201, 300}, {300, 300}, {301, 0}};
  for (const auto& c : cases) {
    const CSoundJump* jump = p.sequence.FindJump(c.frame);
    EXPECT_EQ(jump != nullptr ? jump->GetFrom() : 0, c.from) << c.frame;
  }
  EXPECT_EQ(CSoundSequence().FindJump(0), nullptr);
}

TEST(SoundSequenceTest, MalformedTextEndsWithTheBoxOfItsLine) {
  // Each text breaks one rule, and the line tells which check caught it. Among them, a jump to its
  // own frame is refused, keywords must be in lower case, and a statement without its semicolon
  // fails at the end of the text as well as before another word.
  const struct {
    const char* text;
    int line;
    const char* title;
  } cases[] = {
      {"123;", 373, "Sintax Error"},
      {"sound \"a.wav\"; sound \"b.wav\";", 377, "Sintax Error"},
      {"sound a.wav;", 382, "Sintax Error"},
      {"sound \"a.mp3\";", 391, "Sound Error"},
      {"sound \"movie.ogv\";", 391, "Sound Error"},
      {"jump x, 1;", 401, "Sintax Error"},
      {"jump 1 2;", 405, "Sintax Error"},
      {"jump 1, -2;", 411, "Sintax Error"},
      {"jump 500, 500;", 411, "Sintax Error"},
      {"Sound \"a.wav\";", 424, "Sintax Error"},
      {"jump 1, 2", 428, "Sintax Error"},
      {"sound \"a.wav\" jump", 428, "Sintax Error"},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so the count of exactly one box covers this text alone.
    platform::ScopedHeadlessMessageBoxes boxes;
    boxes.SetEcho(false);
    EXPECT_THROW(Parse(c.text), CException_Abort) << c.text;
    ASSERT_EQ(boxes.Boxes().size(), 1u) << c.text;
    EXPECT_EQ(boxes.Boxes()[0].sourceFileId, 10177);
    EXPECT_EQ(boxes.Boxes()[0].line, c.line) << c.text;
    EXPECT_EQ(boxes.Boxes()[0].title, c.title) << c.text;
    ResetErrorReportsForTest();
  }
}

TEST(SoundSequenceTest, TheFileIsLoadedAndANewSequenceHandedOutEvenWhenItCannotBe) {
  TempFolder temp;
  // The wave it names is never written; a source and its path must come back all the same.
  temp.Write("loop.txt", "sound \"loop.wav\";\r\njump 20, 10;\r\n");
  CPath path;
  std::unique_ptr<CSoundSequence> sequence;
  std::unique_ptr<CAudioSource> source = ParseSoundSequence(CPath(temp.Engine() + "loop.txt"), path, sequence);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(path.GetText(), temp.Engine() + "loop.wav");
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(sequence->GetItems().size(), 1u);

  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  boxes.QueueAnswer(platform::IDYES);
  // Emptied so that a pointer found afterwards can only be the new sequence handed out by the
  // failed load.
  sequence.reset();
  source = ParseSoundSequence(CPath(temp.Engine() + "missing.txt"), path, sequence);
  EXPECT_EQ(source, nullptr);
  ASSERT_NE(sequence, nullptr);
  EXPECT_TRUE(sequence->GetItems().empty());
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].sourceFileId, 10177);
  EXPECT_EQ(boxes.Boxes()[0].line, 362);
  ResetErrorReportsForTest();
}

}  // namespace
