/*
 * Parses the text of an animation definition in one pass and writes its pictures and actions
 * straight into the definition. The text is a run of "image" and "action" statements, or, from the
 * first token that is no identifier, a bare list of pictures making up one looping action "Main".
 * Statements and values draw on the same tokenizer, so the order of the reads is the grammar.
 * Running totals of frames and name bytes cover the whole text and are checked before the frame
 * lists grow. The code after a Raise call counts on that call not returning.
 */
#include "09-scene/animation/CAnimationDefReader.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/PathText.h"
#include "02-base/text/Tokenizer.h"
#include "05-script/CValueReader.h"
#include "09-scene/animation/CAnimationDef.h"

namespace {

constexpr int kAnimationDefReaderFileId = 20601;
constexpr int kTopWordLine = 118;
constexpr int kDuplicateImageLine = 131;
constexpr int kActionNameLine = 152;
constexpr int kDuplicateActionLine = 158;
constexpr int kSettingNameLine = 171;
constexpr int kSettingEqualsLine = 175;
constexpr int kSettingWordLine = 199;
constexpr int kBraceLine = 205;
constexpr int kFrameWordLine = 214;
constexpr int kUnknownImageLine = 226;
constexpr int kSerialPatternLine = 247;
constexpr int kFlipNameLine = 288;
constexpr int kFlipEqualsLine = 292;
constexpr int kFlipWordLine = 300;
constexpr int kFrameEndLine = 318;
constexpr int kDuplicateMainLine = 331;
constexpr int kDirectiveNameLine = 342;
constexpr int kDirectiveWordLine = 356;
constexpr int kDuplicateFrameKeyLine = 367;
constexpr int kTooManyFramesLine = 380;

constexpr std::int32_t kOldIntervalLevel = 500;

class Reader {
 public:
  Reader(CTokenizer& tokens, CAnimationDef& def, const std::string& folder, std::int32_t level)
      : tokens_(tokens), values_(tokens), def_(def), folder_(folder), level_(level) {}

  void Run() {
    std::string text;
    while (!tokens_.IsEnd()) {
      // Only peeked at, so that ReadBareList still finds this token as its first. That list runs
      // to the end of the text, so no statement can follow it.
      if (tokens_.PeekToken(text) != kTokenIdentifier) {
        ReadBareList();
        return;
      }
      tokens_.NextToken(text);
      if (text == "image") {
        ReadImage();
      } else if (text == "action") {
        ReadAction();
      } else {
        RaiseSintaxError(kAnimationDefReaderFileId, kTopWordLine);
      }
    }
  }

 private:
  void ReadImage() {
    std::string name;
    std::string file;
    auto image = std::make_unique<CAnimationImage>();
    values_.ReadValue({CValueTarget::String(name), CValueTarget::String(file), CValueTarget::Int(image->originX),
                       CValueTarget::Int(image->originY)});
    if (def_.GetImages().contains(name)) {
      RaiseSintaxError(kAnimationDefReaderFileId, kDuplicateImageLine);
    }
    image->path = CPath(CombinePath(folder_, file));
    // Counted before the emplace, which moves the name away.
    HoldNames(name.size() + image->path.GetText().size());
    def_.GetImages().emplace(std::move(name), std::move(image));
  }

  void ReadAction() {
    std::string name;
    if (tokens_.NextToken(name) != kTokenIdentifier) {
      RaiseSintaxError(kAnimationDefReaderFileId, kActionNameLine);
    }
    if (def_.GetActions().contains(name)) {
      RaiseSintaxError(kAnimationDefReaderFileId, kDuplicateActionLine);
    }
    // The action enters the map before its settings and frames are read, so an error further on
    // leaves it there partly filled.
    CAnimationAction& action = *def_.GetActions().emplace(name, std::make_unique<CAnimationAction>()).first->second;
    std::string text;
    // The token that ends the settings is only peeked at here; the brace test after the loop reads
    // it for real.
    while (tokens_.PeekToken(text) == kTokenOperator && text == ",") {
      tokens_.SkipToken();
      std::string setting;
      if (tokens_.NextToken(setting) != kTokenIdentifier) {
        RaiseSintaxError(kAnimationDefReaderFileId, kSettingNameLine);
      }
      if (tokens_.NextToken(text) != kTokenOperator || text != "=") {
        RaiseSintaxError(kAnimationDefReaderFileId, kSettingEqualsLine);
      }
      if (setting == "interval") {
        std::int32_t ms = 0;
        values_.ReadValue({CValueTarget::Int(ms)});
        action.interval = ms;
      } else if (setting == "fps") {
        std::int32_t fps = 0;
        values_.ReadValue({CValueTarget::Int(fps)});
        // An fps of 0 gives an endless interval; the nodes treat intervals they cannot step as one still frame.
        action.interval = 1000.0 / fps;
        // Below level 500 the interval is cut to whole milliseconds: 30 fps gives 33 instead of
        // 33.33, and anything above 1000 fps gives 0. The integer division must not see an fps of
        // 0, which keeps the endless interval set above.
        if (level_ < kOldIntervalLevel && fps != 0) {
          action.interval = static_cast<double>(1000 / static_cast<std::int64_t>(fps));
        }
      } else if (setting == "repeat") {
        values_.ReadValue({CValueTarget::Bool(action.repeat)});
      } else {
        RaiseSintaxError(kAnimationDefReaderFileId, kSettingWordLine);
      }
    }
    if (tokens_.NextToken(text) != kTokenOperator || text != "{") {
      RaiseSintaxError(kAnimationDefReaderFileId, kBraceLine);
    }
    for (;;) {
      const int kind = tokens_.NextToken(text);
      if (kind == kTokenOperator && text == "}") {
        return;
      }
      if (kind != kTokenIdentifier) {
        RaiseSintaxError(kAnimationDefReaderFileId, kFrameEndLine);
      }
      if (text == "image") {
        std::string image;
        values_.ReadValue({CValueTarget::String(image)});
        // A picture has to stand in the text before the action that names it. The "@" pictures
        // made by an earlier image_serial are found here too.
        if (def_.FindImage(image) == nullptr) {
          RaiseSintaxError(kAnimationDefReaderFileId, kUnknownImageLine);
        }
        bool flipH = false;
        bool flipV = false;
        ReadFlips(flipH, flipV);
        Append(action, std::make_unique<CAnimationImageFrame>(std::move(image), flipH, flipV));
      } else if (text == "image_serial") {
        ReadSerial(action);
      } else if (text == "blank") {
        std::int32_t count = 0;
        values_.ReadValue({CValueTarget::Int(count)});
        AppendBlank(action, count);
      } else if (text == "wait") {
        std::int32_t count = 0;
        values_.ReadValue({CValueTarget::Int(count)});
        AppendWait(action, count);
      } else {
        RaiseSintaxError(kAnimationDefReaderFileId, kFrameWordLine);
      }
    }
  }

  // Reads any number of ", flip_h = value" and ", flip_v = value" options, in either order; a
  // repeated one overrides the earlier. The first token that is no comma is left for the caller,
  // and an option not given keeps the value passed in.
  void ReadFlips(bool& flipH, bool& flipV) {
    std::string text;
    while (tokens_.PeekToken(text) == kTokenOperator && text == ",") {
      tokens_.SkipToken();
      std::string option;
      if (tokens_.NextToken(option) != kTokenIdentifier) {
        RaiseSintaxError(kAnimationDefReaderFileId, kFlipNameLine);
      }
      if (tokens_.NextToken(text) != kTokenOperator || text != "=") {
        RaiseSintaxError(kAnimationDefReaderFileId, kFlipEqualsLine);
      }
      if (option == "flip_h") {
        values_.ReadValue({CValueTarget::Bool(flipH)});
      } else if (option == "flip_v") {
        values_.ReadValue({CValueTarget::Bool(flipV)});
      } else {
        RaiseSintaxError(kAnimationDefReaderFileId, kFlipWordLine);
      }
    }
  }

  // Adds one frame for each number from first up to, but not including, end: "walk%02d.png" with 1
  // and 4 gives walk01.png, walk02.png and walk03.png. An end at or below first adds none.
  void ReadSerial(CAnimationAction& action) {
    std::string pattern;
    std::int32_t first = 0;
    std::int32_t end = 0;
    values_.ReadValue({CValueTarget::String(pattern), CValueTarget::Int(first), CValueTarget::Int(end)});
    bool flipH = false;
    bool flipV = false;
    ReadFlips(flipH, flipV);
    std::string file;
    // A trial with 0 refuses a bad pattern even when the range is empty. The check does not depend
    // on the number, so the calls in the loop leave their result unread.
    if (!FormatSerialName(pattern, 0, file)) {
      RaiseSintaxError(kAnimationDefReaderFileId, kSerialPatternLine);
    }
    // Widened to 64 bits because the difference of two 32-bit numbers may not fit in 32.
    Reserve(std::int64_t{end} - first);
    for (std::int64_t n = first; n < end; ++n) {
      FormatSerialName(pattern, static_cast<std::int32_t>(n), file);
      std::string key = "@" + file;
      // Frames of the same file name share one picture, within this series and with earlier ones.
      // Its origin stays at 0, 0, as a series gives none.
      if (!def_.GetImages().contains(key)) {
        auto image = std::make_unique<CAnimationImage>();
        image->path = CPath(CombinePath(folder_, file));
        HoldNames(key.size() + image->path.GetText().size());
        def_.GetImages().emplace(key, std::move(image));
      }
      Append(action, std::make_unique<CAnimationImageFrame>(std::move(key), flipH, flipV));
    }
  }

  // Reads picture entries (file, origin x, origin y) mixed with "# Blank n" and "# Interval n" up
  // to the end of the text. The action loops at 33 ms, where one from an "action" statement starts
  // at 100 ms without looping.
  void ReadBareList() {
    if (def_.GetActions().contains("Main")) {
      RaiseSintaxError(kAnimationDefReaderFileId, kDuplicateMainLine);
    }
    CAnimationAction& action = *def_.GetActions().emplace("Main", std::make_unique<CAnimationAction>()).first->second;
    action.repeat = true;
    action.interval = 33.0;
    std::string text;
    while (!tokens_.IsEnd()) {
      if (tokens_.PeekToken(text) == kTokenOperator && text == "#") {
        tokens_.SkipToken();
        std::string directive;
        if (tokens_.NextToken(directive) != kTokenIdentifier) {
          RaiseSintaxError(kAnimationDefReaderFileId, kDirectiveNameLine);
        }
        std::int32_t count = 0;
        values_.ReadValue({CValueTarget::Int(count)});
        if (directive == "Blank") {
          AppendBlank(action, count);
        } else if (directive == "Interval") {
          AppendWait(action, count);
        } else {
          RaiseSintaxError(kAnimationDefReaderFileId, kDirectiveWordLine);
        }
        continue;
      }
      auto image = std::make_unique<CAnimationImage>();
      std::string file;
      values_.ReadValue(
          {CValueTarget::String(file), CValueTarget::Int(image->originX), CValueTarget::Int(image->originY)});
      char key[16];
      // The key is the number of pictures held so far: "@0000" in an empty definition, then
      // "@0001". A file listed twice thus gets two pictures, each with its own origin. A clash
      // needs an earlier picture that already bears such a name.
      std::snprintf(key, sizeof key, "@%04zu", def_.GetImages().size());
      if (def_.GetImages().contains(key)) {
        RaiseSintaxError(kAnimationDefReaderFileId, kDuplicateFrameKeyLine);
      }
      image->path = CPath(CombinePath(folder_, file));
      HoldNames(std::strlen(key) + image->path.GetText().size());
      def_.GetImages().emplace(key, std::move(image));
      Append(action, std::make_unique<CAnimationImageFrame>(key, false, false));
    }
  }

  // Counts come from the text: each is checked against what the whole file may hold before anything is appended.
  void Reserve(std::int64_t count) {
    // Sets nothing aside; it only tests, and the callers raise frames_ after appending. As frames_
    // never passes kMaxFrames, the subtraction cannot wrap. A negative count, as from a reversed
    // series, passes.
    if (count > static_cast<std::int64_t>(CAnimationDefReader::kMaxFrames - frames_)) {
      RaiseSintaxError(kAnimationDefReaderFileId, kTooManyFramesLine);
    }
  }
  void HoldNames(std::size_t bytes, std::size_t times = 1) {
    const std::size_t left = CAnimationDefReader::kMaxNameBytes - nameBytes_;
    // Dividing what is left avoids a product that could overflow: with 100 bytes left and 3 times,
    // 33 bytes pass (99 in all) and 34 are refused. The test for 0 guards the division.
    if (times != 0 && bytes > left / times) {
      RaiseSintaxError(kAnimationDefReaderFileId, kTooManyFramesLine);
    }
    nameBytes_ += bytes * times;
  }
  // What a frame adds to the name total: the length of its picture's name, or 0 for a frame that
  // names none.
  static std::size_t NameBytes(const CAnimationFrame& frame) {
    const auto* image = dynamic_cast<const CAnimationImageFrame*>(&frame);
    return image != nullptr ? image->GetImageName().size() : 0;
  }

  // Both limits are checked before the push, so a refused frame never reaches the action.
  void Append(CAnimationAction& action, std::unique_ptr<CAnimationFrame> frame) {
    Reserve(1);
    HoldNames(NameBytes(*frame));
    action.frames.push_back(std::move(frame));
    ++frames_;
  }

  void AppendBlank(CAnimationAction& action, std::int32_t count) {
    if (count < 1) {
      return;
    }
    Reserve(count);
    for (std::int32_t i = 0; i < count; ++i) {
      action.frames.push_back(std::make_unique<CAnimationBlankFrame>());
    }
    frames_ += static_cast<std::size_t>(count);
  }

  // The last frame shown count intervals longer; blank frames while there is none.
  void AppendWait(CAnimationAction& action, std::int32_t count) {
    if (action.frames.empty()) {
      AppendBlank(action, count);
      return;
    }
    if (count < 1) {
      return;
    }
    Reserve(count);
    // Each copy carries the picture name again, so the name is counted once per copy.
    HoldNames(NameBytes(*action.frames.back()), static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
      // Each pass copies the frame the pass before has added, which equals the original: a picture
      // followed by "wait 2" stands three times, 300 ms at an interval of 100. The copy is
      // complete before push_back can move the vector's storage.
      action.frames.push_back(action.frames.back()->Clone());
    }
    frames_ += static_cast<std::size_t>(count);
  }

  CTokenizer& tokens_;
  CValueReader values_;
  CAnimationDef& def_;
  // Only referred to, so the string must outlive the Reader; Read keeps its Reader for a single
  // statement.
  const std::string& folder_;
  std::int32_t level_;
  // Frames and name bytes the file has made so far.
  std::size_t frames_ = 0;
  // Covers picture names, their path texts and the names held by frames; action names are not
  // counted.
  std::size_t nameBytes_ = 0;
};

}  // namespace

// Adds to the definition without emptying it, so names it already holds count as duplicates.
void CAnimationDefReader::Read(CTokenizer& tokens, CAnimationDef& def, const std::string& folder, std::int32_t level) {
  Reader(tokens, def, folder, level).Run();
}

// Writes the pattern with n put in to out, or returns false and leaves out as it was.
// "walk%02d.png" with 7 gives "walk07.png".
bool FormatSerialName(const std::string& pattern, std::int32_t n, std::string& out) {
  // The pattern is checked here and only then handed to the C formatter: one integer conversion at most, so that
  // a file's text can never make it read an argument that is not there.
  std::size_t conversions = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      continue;
    }
    ++i;
    // "%%" prints a percent sign and takes no argument, so it is not counted.
    if (i < pattern.size() && pattern[i] == '%') {
      continue;
    }
    // A leading 0 is taken as a flag, not as a width digit: in "%03d" the width is the single
    // digit 3.
    while (i < pattern.size() &&
           (pattern[i] == '-' || pattern[i] == '+' || pattern[i] == ' ' || pattern[i] == '#' || pattern[i] == '0')) {
      ++i;
    }
    // Width and precision of at most two digits each keep the result short.
    std::size_t digits = 0;
    for (; i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9'; ++i) {
      ++digits;
    }
    if (digits > 2) {
      return false;
    }
    if (i < pattern.size() && pattern[i] == '.') {
      ++i;
      digits = 0;
      for (; i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9'; ++i) {
        ++digits;
      }
      if (digits > 2) {
        return false;
      }
    }
    // The text ended inside a conversion, as with a lone "%" at its end.
    if (i >= pattern.size()) {
      return false;
    }
    switch (pattern[i]) {
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X':
      case 'o':
        ++conversions;
        break;
      // Refuses whatever would not take exactly one int: "%s", a "*" width, which takes an
      // argument of its own, and length prefixes such as "l".
      default:
        return false;
    }
  }
  // A pattern without a conversion passes; the formatter ignores the spare argument, and each n
  // gives the same name.
  if (conversions > 1) {
    return false;
  }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  // The first call only measures. The buffer then gets one character more for the closing zero
  // that snprintf writes, and the last resize drops it: "walk07.png" measures 10, is written into
  // 11 and ends at 10.
  const int size = std::snprintf(nullptr, 0, pattern.c_str(), n);
  if (size < 0) {
    return false;
  }
  out.assign(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(out.data(), out.size(), pattern.c_str(), n);
#pragma GCC diagnostic pop
  out.resize(static_cast<std::size_t>(size));
  return true;
}
