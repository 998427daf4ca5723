/*
 * Turns the text of a sequence file into an audio source, not yet opened, and a list of jumps. The
 * file is loaded whole and handed as a view to the text parser, which reads one statement per turn
 * of its loop: a keyword, its operands, then a semicolon. A sound statement sets the path and
 * creates the source by extension, while a jump statement appends to the sequence in file order.
 * The caller must still open the source with the path handed back.
 */
#include "08-media/sequence/SoundSequenceParser.h"

#include <algorithm>
#include <climits>

#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/CFile.h"
#include "02-base/path/PathText.h"
#include "02-base/text/ScriptLexer.h"
#include "02-base/text/SjisString.h"
#include "08-media/SoundError.h"
#include "08-media/source/AviAudioSource.h"
#include "08-media/source/OggVorbisSource.h"
#include "08-media/source/WaveSource.h"

namespace {

constexpr int kSoundSequenceParserSourceId = 10177;

// Frames as written: any run of digits, leading zeros allowed, wrapping past 64 bits.
std::uint64_t ToFrame(const std::string& digits) {
  const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
  std::int64_t value = 0;
  ParseUInt64(digits.substr(first), value);
  return static_cast<std::uint64_t>(value);
}

}  // namespace

// "ogv" gets no source here: CSound::Load maps it to "ogg" before calling, but a sound named
// inside a sequence is not mapped.
std::unique_ptr<CAudioSource> CreateSequenceSource(const std::string& extension) {
  if (extension == "wav") {
    return std::make_unique<CWaveSource>();
  }
  if (extension == "ogg") {
    return std::make_unique<COggVorbisSource>();
  }
  if (extension == "avi") {
    return std::make_unique<CAviAudioSource>();
  }
  return nullptr;
}

std::unique_ptr<CAudioSource> ParseSoundSequence(const CPath& sequencePath, CPath& pathToOpen,
                                                 std::unique_ptr<CSoundSequence>& sequence) {
  sequence = std::make_unique<CSoundSequence>();
  CFile file;
  const int loaded = file.Load(sequencePath, true);
  if (loaded != 0) {
    ReportLoadError(kSoundSequenceParserSourceId, 362, static_cast<std::uint32_t>(loaded));
    return nullptr;
  }
  // The view points into the file's own content, so the file has to live until the parsing
  // returns.
  const std::string_view text(reinterpret_cast<const char*>(file.GetContent()), file.GetSize());
  return ParseSoundSequenceText(text, sequencePath.GetDirectory(), pathToOpen, *sequence);
}

std::unique_ptr<CAudioSource> ParseSoundSequenceText(std::string_view text, const std::string& folder,
                                                     CPath& pathToOpen, CSoundSequence& sequence) {
  // The lexer takes its length as an int, so a longer text is refused before the cast below.
  if (text.size() > INT_MAX) {
    RaiseSintaxError(kSoundSequenceParserSourceId, 373);
  }
  CScriptLexer lexer(text.data(), static_cast<int>(text.size()), true);
  std::unique_ptr<CAudioSource> source;
  while (!lexer.IsEnd()) {
    std::string word;
    if (IsLexError(lexer.ReadIdentifier(word))) {
      RaiseSintaxError(kSoundSequenceParserSourceId, 373);
    }
    if (word == "sound") {
      // The source doubles as the mark that a sound statement was met: a second one is an error.
      if (source != nullptr) {
        RaiseSintaxError(kSoundSequenceParserSourceId, 377);
      }
      std::string name;
      if (IsLexError(lexer.ReadString(name))) {
        RaiseSintaxError(kSoundSequenceParserSourceId, 382);
      }
      pathToOpen = CPath(CombinePath(folder, name));
      source = CreateSequenceSource(pathToOpen.GetExtension());
      if (source == nullptr) {
        RaiseSoundError(kSoundSequenceParserSourceId, 391, 0);
      }
    } else if (word == "jump") {
      std::string from;
      std::string to;
      if (IsLexError(lexer.ReadInteger(from))) {
        RaiseSintaxError(kSoundSequenceParserSourceId, 401);
      }
      if (IsLexError(lexer.ExpectOperator(","))) {
        RaiseSintaxError(kSoundSequenceParserSourceId, 405);
      }
      if (IsLexError(lexer.ReadInteger(to))) {
        RaiseSintaxError(kSoundSequenceParserSourceId, 411);
      }
      const std::uint64_t fromFrame = ToFrame(from);
      const std::uint64_t toFrame = ToFrame(to);
      // Compared as numbers, not as text, so "jump 7, 007;" is refused too.
      if (fromFrame == toFrame) {
        RaiseSintaxError(kSoundSequenceParserSourceId, 411);
      }
      sequence.Append(std::make_unique<CSoundJump>(fromFrame, toFrame));
    } else {
      RaiseSintaxError(kSoundSequenceParserSourceId, 424);
    }
    if (IsLexError(lexer.ExpectOperator(";"))) {
      RaiseSintaxError(kSoundSequenceParserSourceId, 428);
    }
  }
  // Still null when no sound statement came, even if jumps were appended.
  return source;
}
