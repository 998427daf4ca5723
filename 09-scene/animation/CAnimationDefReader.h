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
  // Frames of one file at most, over all its actions: counts come from the text ("blank n", "wait n", the range of
  // "image_serial"), and every frame is an object held in memory as long as the definition is cached.
  static constexpr std::size_t kMaxFrames = 1u << 16;
  // Bytes of names one file may make the reader store at most (the names of its pictures and of the pictures its
  // frames show, each frame holding its own): a short text cannot name long pictures many thousand times.
  static constexpr std::size_t kMaxNameBytes = 16u << 20;

  // folder: the definition file's folder, which picture files are combined with; level: the language level of the
  // node that asks (below 500 "fps" gives whole milliseconds). Text that breaks the format is a "Sintax Error".
  static void Read(CTokenizer& tokens, CAnimationDef& def, const std::string& folder, std::int32_t level);
};

// The file name of frame n of an image_serial pattern: the pattern may hold one integer conversion (flags, width
// and precision allowed, no length modifier) or none, which names the same picture for every n, and any number of
// "%%". Returns false for any other pattern.
bool FormatSerialName(const std::string& pattern, std::int32_t n, std::string& out);
