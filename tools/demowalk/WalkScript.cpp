/*
 * Parses the text of a walk into commands, one for each line that is neither blank nor a comment.
 * ParseWalk cuts the text into lines and words and hands the words to ParseCommand, which picks
 * the form by verb and number of arguments and fills the fields that form uses. Numbers, names and
 * positions are checked here against their ranges, and the first line that fits no form ends the
 * parse with its number and text.
 */
#include "tools/demowalk/WalkScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>

#include "01-platform/MessageBox.h"
#include "tools/demowalk/WalkKeys.h"

namespace {

// The names an "until" may wait for, spelled as WalkScreenName gives them. Its "none" and "stage"
// are left out, so a line waiting for either is refused.
constexpr std::array<std::string_view, 12> kScreenNames = {"title",    "game",   "backlog", "config",
                                                           "saveload", "script", "story",   "eyecatch",
                                                           "report",   "select", "flow",    "movie"};

constexpr std::int64_t kMostFrames = 1000000;
// An explorer's run may be long: 100 million frames are about 20 days of play.
constexpr std::int64_t kMostExploreFrames = 100000000;
// The game's picture, in which a click names its position.
constexpr std::int64_t kPictureWidth = 800;
constexpr std::int64_t kPictureHeight = 600;
constexpr std::int64_t kMostEscapes = 20;

// Splits at any run of white space, so indentation and repeated blanks don't matter, and no
// argument can contain a blank.
std::vector<std::string> SplitWords(std::string_view line) {
  std::istringstream stream{std::string(line)};
  std::vector<std::string> words;
  std::string word;
  while (stream >> word) {
    words.push_back(word);
  }
  return words;
}

// A whole decimal number from `low` to `high`.
std::optional<std::int64_t> Number(const std::string& word, std::int64_t low, std::int64_t high) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be consumed: "12x" stops at the x and is refused, as are an empty word and
  // a number too large for 64 bits. A minus sign parses, and the range then decides.
  if (error != std::errc() || end != word.data() + word.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// Any unsigned 64-bit value will do, so there is no range to check. Parsing into an unsigned type
// refuses "-1" rather than wrapping it round.
std::optional<std::uint64_t> Seed(const std::string& word) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) {
    return std::nullopt;
  }
  return value;
}

// A click at a position of the picture; false when the words are no position.
bool ParsePosition(const std::string& xWord, const std::string& yWord, WalkCommand& command) {
  // Positions count from 0, so the last valid one is 799, 599.
  const std::optional<std::int64_t> x = Number(xWord, 0, kPictureWidth - 1);
  const std::optional<std::int64_t> y = Number(yWord, 0, kPictureHeight - 1);
  if (x && y) {
    command.position = std::pair<int, int>(static_cast<int>(*x), static_cast<int>(*y));
  }
  return x && y;
}

// Names that become file names: nothing that leaves the folder they are put in.
bool IsPlainName(std::string_view name) {
  // The ban on a leading dot refuses "." and "..", and the character set below has no path
  // separators.
  return !name.empty() && name.size() <= 100 && name.front() != '.' &&
         std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
                  c == '_';
         });
}

// The command of one line with words; false when the line is not one.
bool ParseCommand(const std::vector<std::string>& words, WalkCommand& command) {
  // There is at least one word, since ParseWalk skips lines without any.
  const std::string& verb = words[0];
  const std::size_t arguments = words.size() - 1;
  if (verb == "frames" && arguments == 1) {
    const std::optional<std::int64_t> count = Number(words[1], 1, kMostFrames);
    command.kind = WalkCommand::Kind::kFrames;
    // Here and below a field may get a filler value when its word is bad; the false result makes
    // ParseWalk drop the command.
    command.count = count.value_or(0);
    return count.has_value();
  }
  if (verb == "click" && arguments == 1) {
    command.kind = WalkCommand::Kind::kClick;
    command.name = words[1];
    return true;
  }
  if ((verb == "click" || verb == "right-click") && arguments == 2) {
    command.kind = verb == "click" ? WalkCommand::Kind::kClick : WalkCommand::Kind::kRightClick;
    // The name keeps both coordinates as written, such as "400 300"; the parsed pair goes into the
    // position, which tells this click from one on a node.
    command.name = words[1] + " " + words[2];
    return ParsePosition(words[1], words[2], command);
  }
  if ((verb == "key" && arguments == 1) || (verb == "hold" && arguments == 2)) {
    // Only "key" takes a combination. "shift+tab" splits at index 5 into the modifier "shift" and
    // the key "tab"; for "hold" the whole word must name one key.
    const std::size_t plus = verb == "key" ? words[1].find('+') : std::string::npos;
    const std::optional<int> code = WalkKeyCode(plus == std::string::npos ? words[1] : words[1].substr(plus + 1));
    command.kind = verb == "key" ? WalkCommand::Kind::kKey : WalkCommand::Kind::kHold;
    command.name = words[1];
    command.virtualKey = code.value_or(0);
    if (plus != std::string::npos) {
      const std::optional<int> modifier = WalkKeyCode(words[1].substr(0, plus));
      command.modifierKey = modifier.value_or(0);
      return code && modifier;
    }
    if (arguments == 2) {
      const std::optional<std::int64_t> count = Number(words[2], 1, kMostFrames);
      command.count = count.value_or(0);
      return code && count;
    }
    return code.has_value();
  }
  if (verb == "wheel" && arguments == 1) {
    command.kind = WalkCommand::Kind::kWheel;
    // Any word but "up" gives -1 here, so the return below has to refuse all except "up" and
    // "down".
    command.count = words[1] == "up" ? 1 : -1;
    return words[1] == "up" || words[1] == "down";
  }
  if (verb == "answer" && arguments == 1) {
    command.kind = WalkCommand::Kind::kAnswer;
    command.count = words[1] == "yes" ? platform::IDYES : platform::IDNO;
    return words[1] == "yes" || words[1] == "no";
  }
  if ((verb == "close" || verb == "restart") && arguments == 0) {
    command.kind = verb == "close" ? WalkCommand::Kind::kClose : WalkCommand::Kind::kRestart;
    return true;
  }
  if (verb == "explore" && (arguments == 1 || arguments == 2)) {
    const std::optional<std::int64_t> count = Number(words[1], 1, kMostExploreFrames);
    // A missing seed becomes 1, while a seed that is present but malformed stays empty and fails
    // the line.
    const std::optional<std::uint64_t> seed = arguments == 2 ? Seed(words[2]) : std::optional<std::uint64_t>(1);
    command.kind = WalkCommand::Kind::kExplore;
    command.count = count.value_or(0);
    command.seed = seed.value_or(0);
    return count && seed;
  }
  if (verb == "escape-home" && arguments == 1) {
    const std::optional<std::int64_t> count = Number(words[1], 1, kMostEscapes);
    command.kind = WalkCommand::Kind::kEscapeHome;
    command.count = count.value_or(0);
    return count.has_value();
  }
  if (verb == "until" && arguments >= 1 && arguments <= 3) {
    command.kind = WalkCommand::Kind::kUntil;
    command.name = words[1];
    command.count = WalkCommand::kDefaultUntilFrames;
    if (!IsWalkScreenName(command.name)) {
      return false;
    }
    // "any" leaves the state empty, which lets a line give a frame limit without a state: "until
    // title any 300".
    if (arguments >= 2 && words[2] != "any") {
      // The upper limit makes the narrowing to 32 bits below lossless.
      const std::optional<std::int64_t> state = Number(words[2], 0, INT32_MAX);
      if (!state) {
        return false;
      }
      command.state = static_cast<std::int32_t>(*state);
    }
    if (arguments == 3) {
      const std::optional<std::int64_t> count = Number(words[3], 1, kMostFrames);
      if (!count) {
        return false;
      }
      command.count = *count;
    }
    return true;
  }
  if (verb == "between" && (arguments == 3 || arguments == 7)) {
    command.kind = WalkCommand::Kind::kBetween;
    command.name = words[1];
    command.ends = {words[2], words[3]};
    if (arguments == 7) {
      const std::optional<std::int64_t> x = Number(words[4], 0, kPictureWidth - 1);
      const std::optional<std::int64_t> y = Number(words[5], 0, kPictureHeight - 1);
      // The area must stay inside the picture: with x at 700 the width may be 100 at most. A bad x
      // or y leaves w or h empty too, so the one test below covers all four.
      const std::optional<std::int64_t> w = x ? Number(words[6], 1, kPictureWidth - *x) : std::nullopt;
      const std::optional<std::int64_t> h = y ? Number(words[7], 1, kPictureHeight - *y) : std::nullopt;
      if (!w || !h) {
        return false;
      }
      command.area =
          std::array<int, 4>{static_cast<int>(*x), static_cast<int>(*y), static_cast<int>(*w), static_cast<int>(*h)};
    }
    return IsPlainName(command.name) && IsPlainName(command.ends[0]) && IsPlainName(command.ends[1]);
  }
  if (verb == "dialog" && arguments >= 1) {
    command.kind = WalkCommand::Kind::kDialog;
    command.name = words[1];
    // The expected argument count includes the step's own name, so "trackbar" wants 4: the name,
    // page, id and position. An unknown name falls to 2 and is refused by the next test.
    const std::size_t wanted = command.name == "trackbar" ? 4
                               : command.name == "check"  ? 3
                               : command.name == "open"   ? 1
                                                          : 2;
    if ((command.name != "open" && command.name != "page" && command.name != "trackbar" && command.name != "check" &&
         command.name != "press") ||
        arguments != wanted) {
      return false;
    }
    for (std::size_t i = 2; i < words.size(); ++i) {
      const std::optional<std::int64_t> value = Number(words[i], 0, 100000);
      if (!value) {
        return false;
      }
      // Values are packed from index 0 whatever they mean: "trackbar 0 5 30" gives {0, 5, 30},
      // while "press 1" puts its id first. With at most 4 arguments the index never passes 2.
      command.dialogStep[i - 2] = static_cast<int>(*value);
    }
    return true;
  }
  if ((verb == "shot" || verb == "expect-file") && arguments == 1) {
    command.kind = verb == "shot" ? WalkCommand::Kind::kShot : WalkCommand::Kind::kExpectFile;
    command.name = words[1];
    return IsPlainName(command.name);
  }
  return false;
}

}  // namespace

bool IsWalkScreenName(std::string_view name) {
  return std::find(kScreenNames.begin(), kScreenNames.end(), name) != kScreenNames.end();
}

std::optional<WalkScript> ParseWalk(std::string_view text, WalkParseError& error) {
  WalkScript walk;
  int number = 0;
  while (!text.empty()) {
    // Skipped lines count too, so the number in a command or an error is that of the line in the
    // file.
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // After the last line the text becomes empty, which ends the loop; a final line end adds no
    // extra line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    const std::vector<std::string> words = SplitWords(line);
    // A comment is known by its first word, so it may be indented, but a "#" after a command is
    // just another argument.
    if (words.empty() || words[0].starts_with("#")) {
      continue;
    }
    WalkCommand command;
    command.line = number;
    // At least one word exists here, so the search finds a character. Blanks inside the text are
    // kept as written.
    command.text = std::string(line.substr(line.find_first_not_of(" \t")));
    while (!command.text.empty() && (command.text.back() == ' ' || command.text.back() == '\t')) {
      command.text.pop_back();
    }
    if (!ParseCommand(words, command)) {
      // The error is written only on failure, and the commands parsed so far are discarded.
      error = WalkParseError{number, "unknown line: " + command.text};
      return std::nullopt;
    }
    walk.commands.push_back(std::move(command));
  }
  return walk;
}
