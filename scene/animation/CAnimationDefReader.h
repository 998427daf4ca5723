#pragma once

#include <cstdint>
#include <string>

class CAnimationDef;
class CTokenizer;

// The text format of animation definitions, over script tokens:
//   image "name", "file", originX, originY
//   action Name [, interval = ms] [, fps = n] [, repeat = bool] { frame statements }
// with the frame statements image "name" [, flip_h = b] [, flip_v = b], image_serial "pattern", first, end [flips],
// blank n and wait n. A text that starts with anything but a word is a bare list of frame lines
// ("file", originX, originY, with #Blank n and #Interval n) that becomes the looping action "Main".
class CAnimationDefReader {
 public:
  // Frames of one action at most: counts come from the text, and a frame list is held in memory.
  static constexpr std::size_t kMaxFrames = 1u << 16;

  // folder: the definition file's folder, which picture files are combined with; level: the language level of the
  // node that asks (below 500 "fps" gives whole milliseconds). Text that breaks the format is a "Sintax Error".
  static void Read(CTokenizer& tokens, CAnimationDef& def, const std::string& folder, std::int32_t level);
};

// The file name of frame n of an image_serial pattern: the pattern may hold exactly one integer conversion (flags,
// width and precision allowed, no length modifier) and any number of "%%". Returns false for any other pattern.
bool FormatSerialName(const std::string& pattern, std::int32_t n, std::string& out);
