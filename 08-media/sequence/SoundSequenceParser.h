#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "02-base/path/CPath.h"
#include "08-media/sequence/SoundSequence.h"
#include "08-media/source/AudioSource.h"

// Sound-sequence files: Shift-JIS text with // and /* */ comments, one statement
//   sound "<file, relative to the sequence file's folder>";
// and any number of
//   jump <from frame>, <to frame>;
// in any order. Keywords are case-sensitive. Malformed text ends the program with the "Sintax Error" box (source
// 10177; an unknown sound type with the "Sound Error" box). A jump onto its own frame is refused as malformed: the
// refill would jump in place forever.

// Hands out a new (possibly empty) sequence first, then loads and parses the file. Returns the source for the named
// sound, not yet opened, with the path to open; none when the file names no sound, or when it cannot be loaded
// (after the load-error report, which may end the program).
std::unique_ptr<CAudioSource> ParseSoundSequence(const CPath& sequencePath, CPath& pathToOpen,
                                                 std::unique_ptr<CSoundSequence>& sequence);

// The parsing of a loaded text; the sound's name is taken relative to the folder.
std::unique_ptr<CAudioSource> ParseSoundSequenceText(std::string_view text, const std::string& folder,
                                                     CPath& pathToOpen, CSoundSequence& sequence);

// The source that reads a sound file of this lower-case extension ("wav", "ogg", "avi"); none for another.
std::unique_ptr<CAudioSource> CreateSequenceSource(const std::string& extension);
