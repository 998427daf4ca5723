/*
 * Loads real files through CSound::Load and checks what the sound then holds: the kind of buffer,
 * the source, the path, and any message box shown. Successful loads vary the extension, the length
 * and the force-static flag; failed ones run twice, first silently and then with reporting on.
 * Boxes are caught by a headless sink, and both the sink and the error reports are cleared between
 * cases.
 */
#include <gtest/gtest.h>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "08-media/buffer/CNullSoundBuffer.h"
#include "08-media/buffer/CSequenceSoundBuffer.h"
#include "08-media/buffer/CStaticSoundBuffer.h"
#include "08-media/buffer/CStreamSoundBuffer.h"
#include "08-media/sound/CSound.h"
#include "tests/08-media/SoundClockFixture.h"

namespace {

class SoundLoadTest : public SoundClockFixture {
 protected:
  SoundLoadTest() { boxes_.SetEcho(false); }
  ~SoundLoadTest() override { ResetErrorReportsForTest(); }

  std::string Wave(const std::string& name, std::uint32_t ms) {
    // At 1000 frames a second, 8 bits and one channel, a byte lasts one millisecond, so the
    // string's length is the duration. 0x80 is silence in unsigned 8-bit sound.
    return WriteWave(name, 1000, 8, 1, std::string(ms, '\x80'));
  }

  platform::ScopedHeadlessMessageBoxes boxes_;
};

TEST_F(SoundLoadTest, TheExtensionChoosesTheSourceAndTheLengthTheBuffer) {
  // 800 frames at 8000 a second last 100 ms, well under the streaming limit; the capital extension
  // must be recognised as well.
  temp_.Write("tone.OGG", EncodeVorbis(1, 8000, 800, [](int frame, int) { return Sine(frame, 440, 8000); }));
  temp_.Write("loop.txt", "sound \"long.wav\";\r\njump 2000, 0;\r\n");
  // 1999 ms is static and 2000 ms already streams. The flag keeps a 3000 ms wave static but has no
  // effect on a sequence.
  const struct {
    std::string path;
    bool forceStatic;
    const char* kind;
  } cases[] = {{Wave("short.wav", 1999), false, "static"},
               {Wave("exact.wav", 2000), false, "stream"},
               {Wave("long.wav", 3000), true, "static"},
               {temp_.Engine() + "tone.OGG", false, "static"},
               {temp_.Engine() + "loop.txt", true, "sequence"}};
  for (const auto& c : cases) {
    CSound sound;
    ASSERT_EQ(sound.Load(CPath(c.path), c.forceStatic, true), CSound::kLoaded) << c.path;
    EXPECT_TRUE(sound.IsLoaded());
    CSoundBuffer* buffer = &sound.GetBuffer();
    const char* kind = dynamic_cast<CSequenceSoundBuffer*>(buffer) != nullptr ? "sequence"
                       : dynamic_cast<CStreamSoundBuffer*>(buffer) != nullptr ? "stream"
                       : dynamic_cast<CStaticSoundBuffer*>(buffer) != nullptr ? "static"
                                                                              : "none";
    EXPECT_STREQ(kind, c.kind) << c.path;
    EXPECT_EQ(sound.IsStreaming(), std::string(c.kind) != "static");
    EXPECT_TRUE(buffer->IsOpen());
  }
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(SoundLoadTest, FailuresLeaveADoNothingBufferAndAreReportedOnlyWhenAsked) {
  const std::string good = Wave("good.wav", 500);
  // The line is a fixed value carried by the report and compared exactly, as is the file id
  // checked below.
  const struct {
    std::string path;
    int result;
    const char* title;
    int line;
  } cases[] = {{"", CSound::kEmptyPath, "Sound Error", 70},
               {temp_.Engine() + "song.mp3", CSound::kNoSource, "Sound Error", 90},
               {temp_.Engine() + "missing.wav", CSound::kOpenFailed, "Load Error", 102}};
  for (const auto& c : cases) {
    CSound sound;
    sound.SetMute(true);
    // A good sound is loaded first, so that each failure has something to keep or to replace. Mute
    // was set before this load and must carry over to the new buffer.
    ASSERT_EQ(sound.Load(CPath(good), false, false), CSound::kLoaded);
    EXPECT_TRUE(sound.GetBuffer().IsMuted());
    EXPECT_EQ(sound.Load(CPath(c.path), false, false), c.result) << c.path;
    EXPECT_TRUE(boxes_.Boxes().empty());
    // An empty path changes nothing; other failures leave the sound empty with the new path.
    EXPECT_EQ(sound.IsLoaded(), c.result == CSound::kEmptyPath) << c.path;
    if (c.result != CSound::kEmptyPath) {
      EXPECT_NE(dynamic_cast<CNullSoundBuffer*>(&sound.GetBuffer()), nullptr);
      EXPECT_EQ(sound.GetPath().GetText(), c.path);
      EXPECT_EQ(sound.GetSource(), nullptr);
      sound.GetBuffer().Play();
      EXPECT_FALSE(sound.GetBuffer().IsPlaying());
    }

    // Queued before the call, because the box takes its answer while Load is still running. With
    // this answer a failed open returns its result, while the other two failures throw.
    boxes_.QueueAnswer(platform::IDYES);
    if (c.result == CSound::kOpenFailed) {
      EXPECT_EQ(sound.Load(CPath(c.path), false, true), c.result);
    } else {
      EXPECT_THROW(sound.Load(CPath(c.path), false, true), CException_Abort);
    }
    ASSERT_EQ(boxes_.Boxes().size(), 1u) << c.path;
    EXPECT_EQ(boxes_.Boxes()[0].title, c.title);
    EXPECT_EQ(boxes_.Boxes()[0].sourceFileId, 10177);
    EXPECT_EQ(boxes_.Boxes()[0].line, c.line);
    // The next case expects no box at first and exactly one later, so nothing may be left over
    // from this one.
    boxes_.Clear();
    ResetErrorReportsForTest();
  }
}

}  // namespace
