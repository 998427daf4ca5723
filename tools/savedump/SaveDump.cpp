// savedump: what the game's readers make of a file of the save data, as text.
//
//   savedump <file>
//
// The kind comes from the file's magic: a save ("KZD01PLY", with its back log), the shared progress ("KZD01SHR"),
// the share variables ("SharData") or the already-read pages ("PassData"). Texts are printed in UTF-8 between
// quotes. A file the reader refuses ends the run with status 1 and the reason; a wrong command line with status 2.
// Variables are not checked against any declarations. A save's game progress is printed after its header text; a
// save written without one (by the engine alone) reads with "progress none".
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/path/CPath.h"
#include "05-script/CScriptStruct.h"
#include "15-game/data/save/CBackLog.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/data/save/CShareData.h"
#include "15-game/data/save/CShareVariables.h"
#include "15-game/data/save/PassData.h"
#include "15-game/story/CGameProgress.h"
#include "15-game/story/HeroineTable.h"
#include "tools/ToolPlaySave.h"

namespace {

// Prints a save data file as text, one fact per line, so that two files can be compared. main
// reads the first eight bytes, picks the reader they name, lets it load the file again from its
// path and passes the filled object to the printing functions. PrintPlay is the deepest path: it
// goes through progress, position, variables, story, history steps and back log, with an indent
// passed down for nested parts. Strings from the files are CP932 and are converted on output. A
// reader's non-zero result goes to Fail, so nothing is printed on stdout for a refused file.
std::string Quoted(const std::string& sjis) { return "\"" + platform::Cp932ToUtf8(sjis) + "\""; }

// Items are separated by one space. Quoted returns at least the two quotes, so text is empty only
// before the first item, even when that item is itself an empty string.
std::string List(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) {
    text += (text.empty() ? "" : " ") + Quoted(item);
  }
  return text;
}

// The order is left, top, right, bottom: edges, not a width and height.
std::string Rect(const CRect& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
         std::to_string(rect.bottom);
}

std::string Time(const CDateTime& time) {
  const CDateTime::Fields& f = time.GetFields();
  char text[64];
  // The fields are laid out as in the C library's tm, seconds first, with the month counted from 0
  // and the year from 1900. f[5] = 100 and f[4] = 0 print as 2000-01.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", f[5] + 1900, f[4] + 1, f[3], f[2], f[1], f[0]);
  return text;
}

// Prints one line per member with name, type and value. The value goes through the CP932
// conversion because its debug string can hold text from the save; the name is printed as it is.
void PrintVariables(const char* indent, const CScriptStruct& variables) {
  for (const auto& [name, member] : variables.GetMembers()) {
    std::printf("%svariable %s %s %s\n", indent, name.c_str(), member.GetType().ToString().c_str(),
                platform::Cp932ToUtf8(member.GetValue().ToDebugString()).c_str());
  }
}

// One line for the place in the script, then one line per choice entry, two spaces deeper than the
// given indent.
void PrintPosition(const char* indent, const CSavePosition& position) {
  std::printf("%sposition script %s version %d message %d label %s route %s episode %s story %d\n", indent,
              Quoted(position.scriptName).c_str(), position.scriptVersion, position.messageNumber,
              Quoted(position.label).c_str(), Quoted(position.route).c_str(), Quoted(position.episode).c_str(),
              position.storyValue);
  for (const auto& entry : position.entries) {
    // The kind decides which derived class the entry is cast to, and the cast is unchecked.
    // Whatever is not kIndex is taken as a name entry, so a new kind needs its own branch here.
    if (entry->GetKind() == CSavePositionEntry::kIndex) {
      std::printf("%s  choice index %d steps %d\n", indent, static_cast<const CPositionIndexEntry&>(*entry).index,
                  entry->stepCount);
    } else {
      std::printf("%s  choice text %s steps %d\n", indent,
                  Quoted(static_cast<const CPositionNameEntry&>(*entry).text).c_str(), entry->stepCount);
    }
  }
}

// The level and file lines give counts; of the variables themselves, just those kept per file are
// listed.
void PrintStory(const char* indent, const CStoryPosition& story) {
  std::printf("%sstory name %s index %d levels %zu files %zu\n", indent, Quoted(story.name).c_str(), story.index,
              story.variables.GetLevels().size(), story.fileVariables.size());
  for (const auto& [file, variables] : story.fileVariables) {
    std::printf("%s  file %s\n", indent, Quoted(file).c_str());
    // Four more spaces put the variables below their file line. The temporary string lives until
    // the call returns, so its c_str stays valid throughout.
    PrintVariables((std::string(indent) + "    ").c_str(), variables);
  }
}

// Each entry takes one line, built up from pieces according to its kind and ended by the newline
// at the bottom of the loop.
void PrintBackLog(const CBackLog& log) {
  std::printf("backlog counter %d entries %zu\n", log.GetEntryCounter(), log.GetEntries().size());
  for (const auto& entry : log.GetEntries()) {
    // A hidden border is printed by its kind alone and ends its own line, so it must skip the rest
    // of the loop.
    if (entry->kind == CBackLogEntry::kHiddenBorder) {
      std::printf("  entry %d\n", entry->kind);
      continue;
    }
    std::printf("  entry %d rect %s bottom %d", entry->kind, Rect(entry->entryRect).c_str(), entry->bottom);
    // Speakers, name image, text rectangle and voices are printed for spoken text alone; the other
    // kinds go straight on to their text.
    if (entry->kind == CBackLogEntry::kSpokenText) {
      std::printf(" speakers %s name-image %s text-rect %s voices [%s]", List(entry->speakers).c_str(),
                  Quoted(entry->nameImage).c_str(), Rect(entry->textRect).c_str(), List(entry->voices).c_str());
    }
    // A scene border has a rectangle but gets no text field.
    if (entry->kind != CBackLogEntry::kSceneBorder) {
      std::printf(" text %s", Quoted(entry->text).c_str());
    }
    std::printf("\n");
  }
}

// FNV-1a of the pixel bytes.
std::uint32_t PixelHash(const CPixelBuffer& picture) {
  // The 32-bit offset basis, which is also the result for a picture without pixels. The arithmetic
  // is unsigned, so the multiplication wraps modulo 2^32 as the hash requires.
  std::uint32_t hash = 2166136261u;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(picture.GetPixels());
  // Four bytes per pixel, all of them hashed in memory order, so a change in the fourth byte shows
  // as well. The pixel pointer must not be null when there are pixels; PrintPlay checks it first.
  for (std::size_t i = 0; i < picture.GetPixelCount() * 4; ++i) {
    hash = (hash ^ bytes[i]) * 16777619u;
  }
  return hash;
}

// Declared ahead because PrintProgress uses it before its definition further down.
void PrintStrings(const char* name, const std::set<std::string>& strings);

void PrintProgress(const IGameProgress& held) {
  // The save hands out its progress through an interface. The cast finds out whether the game's
  // own class is behind it, and anything else is reported as none.
  const auto* progress = dynamic_cast<const CGameProgress*>(&held);
  if (progress == nullptr) {
    std::printf("progress none\n");
    return;
  }
  const CGameRuleProgress& state = progress->GetState();
  std::printf("progress turn %d flow-state %d choice %d favor %s\n", state.turn, progress->GetFlowState(),
              state.selectState, Quoted(state.selectedFavor).c_str());
  // The index is both the position in the heroines array and the key for the name, so the two
  // orders have to stay the same.
  for (std::int32_t index = 0; index < kRuledHeroineCount; ++index) {
    const CHeroineRecord& heroine = state.heroines[static_cast<std::size_t>(index)];
    std::printf("  heroine %s energy %d gnosis %d level %d\n", Quoted(HeroineNameFromIndex(index)).c_str(),
                heroine.energy, heroine.gnosis, heroine.level);
  }
  for (const CLevelUpEvent& event : progress->GetEvents()) {
    std::printf("  level-up %d %d\n", event.heroine, event.level);
  }
  // The leading spaces in the name serve as the indent, as PrintStrings takes none.
  PrintStrings("  entered", state.entered);
  PrintStrings("  cleared", state.cleared);
}

void PrintPlay(const CPlayData& play) {
  std::printf("kind save\n");
  std::printf("save-number %d\n", play.GetSaveNumber());
  std::printf("save-time %s\n", Time(play.GetSaveTime()).c_str());
  // Checked before hashing, since PixelHash reads through this pointer.
  if (play.GetThumbnail().GetPixels() != nullptr) {
    std::printf("thumbnail %dx%d hash %08X\n", play.GetThumbnail().GetWidth(), play.GetThumbnail().GetHeight(),
                PixelHash(play.GetThumbnail()));
  } else {
    std::printf("thumbnail none\n");
  }
  std::printf("play-time %d\n", play.GetPlayTime());
  std::printf("header-text %s\n", Quoted(play.GetHeaderText()).c_str());
  PrintProgress(play.GetGameProgress());
  PrintPosition("", play.GetPosition());
  // The variables here are those from the start of the scene. The history below holds differences
  // per step, not full sets.
  std::printf("variables backlog %d\n", play.GetSceneStartVariables().backLogLength);
  PrintVariables("  ", play.GetSceneStartVariables().values);
  PrintStory("", play.GetStoryPosition());
  std::printf("history %zu\n", play.GetHistory().steps.size());
  for (const auto& step : play.GetHistory().steps) {
    // The number of differences is printed ahead of the position, while the differences themselves
    // follow it.
    std::printf("  step backlog %d differences %zu\n", step->backLogLength, step->difference.GetEntries().size());
    PrintPosition("    ", step->position);
    for (const auto& [name, value] : step->difference.GetEntries()) {
      std::printf("    difference %s %s\n", name.c_str(), platform::Cp932ToUtf8(value.ToDebugString()).c_str());
    }
    PrintStory("    ", step->story);
  }
  PrintBackLog(play.GetBackLog());
}

// The set yields its numbers in ascending order without repeats, so equal records print alike. An
// empty set leaves just the name on the line.
void PrintNumbers(const char* name, const std::set<std::int32_t>& numbers) {
  std::printf("%s", name);
  for (const std::int32_t number : numbers) {
    std::printf(" %d", number);
  }
  std::printf("\n");
}

void PrintStrings(const char* name, const std::set<std::string>& strings) {
  // List wants a vector, so the set is copied in its sorted order, which compares the CP932 bytes
  // and not the converted text.
  std::printf("%s %s\n", name, List(std::vector<std::string>(strings.begin(), strings.end())).c_str());
}

void PrintShare(CShareData& share) {
  std::printf("kind share\n");
  std::printf("title-reached %s\n", share.IsTitleReached() ? "true" : "false");
  std::printf("counts start-up %d save %d load %d\n", share.GetStartUpCount(), share.GetSaveCount(),
              share.GetLoadCount());
  std::printf("total-play-time %d\n", share.GetTotalPlayTime());
  std::printf("latest-save-time %s\n", Time(share.GetLatestSaveTime()).c_str());
  PrintVariables("", share.GetVariables());
  PrintStrings("used-images", share.GetUsedImages());
  PrintStrings("used-sounds", share.GetUsedSounds());
  PrintStrings("seen-graphics", share.GetSeenGalleryGraphics());
  PrintStrings("seen-scenes", share.GetSeenGalleryScenes());
  // Records are nested by script and then by select number; each pair gets its own line with the
  // two number sets beneath.
  for (const auto& [script, records] : share.GetSelectRecords()) {
    for (const auto& [select, record] : records) {
      std::printf("select %s %d\n", Quoted(script).c_str(), select);
      PrintNumbers("  chosen", record.chosen);
      PrintNumbers("  decided", record.decided);
    }
  }
  const CShareScreenValues& screens = share.GetScreenValues();
  std::printf("save-load-page %d\n", screens.saveLoadPage);
  // The bars separate the two head values, the per-character values and the two tail values.
  std::printf("characters %d %d |", screens.characterHead[0], screens.characterHead[1]);
  for (const std::int32_t value : screens.perCharacter) {
    std::printf(" %d", value);
  }
  std::printf(" | %d %d\n", screens.characterTail[0], screens.characterTail[1]);
}

// Returns the exit status for main to pass on. The code in brackets is the reader's result, or a
// number main supplies when it gives up before a reader has run: 1 for the file itself, 0 for an
// unknown kind.
int Fail(const std::string& file, const std::string& reason, int code) {
  std::fprintf(stderr, "savedump: %s: %s (%d)\n", file.c_str(), reason.c_str(), code);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The count is tested first, so argv[1] is looked at only when it exists.
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
    // With argc 2 the user asked for help, which goes to stdout with status 0; otherwise the usage
    // is an error on stderr with status 2.
    std::fprintf(argc == 2 ? stdout : stderr, "usage: savedump <file>\n");
    return argc == 2 ? 0 : 2;
  }
  // Set up before any reader runs and kept until main returns, so the readers work under it
  // throughout.
  platform::ScopedHeadlessMessageBoxes boxes;
  boxes.SetEcho(false);
  const std::string name = argv[1];
  // Only the magic is read here; the readers load the file themselves. A folder, a FIFO or a device is refused
  // before anything waits on it or reads it without end.
  bool notRegular = false;
  std::FILE* file = platform::OpenRegularHostFile(name, &notRegular);
  if (file == nullptr) {
    return Fail(name, notRegular ? "not a regular file" : "cannot be read", 1);
  }
  std::string head(8, '\0');
  // Shrinks the buffer to what was read. A file of five bytes leaves five characters, which match
  // no magic, and falls through to the last branch.
  head.resize(std::fread(head.data(), 1, head.size(), file));
  // Asked before fclose, after which the stream may not be used. A short count alone does not tell
  // an error from the end of the file.
  const bool readFailed = std::ferror(file) != 0;
  std::fclose(file);
  if (readFailed) {
    return Fail(name, "cannot be read", 1);
  }
  // The readers take an engine path, so the name is made absolute and converted; a name without
  // such a form ends the run here.
  const std::optional<std::string> engine = platform::ToEnginePath(std::filesystem::absolute(name).string());
  if (!engine) {
    return Fail(name, "cannot be named", 1);
  }
  const CPath path(*engine);
  const std::string magic = head.substr(0, 8);

  if (magic == "KZD01PLY") {
    // Indexed by the reader's result. Entry 0 is a filler, as 0 means success, and results from 6
    // up get the general text: 3 prints "a section runs past the end" followed by (3). A new entry
    // needs the bound below raised with it.
    static const char* reasons[] = {
        "", "not a save file", "of a newer version", "a section runs past the end", "damaged header", "damaged body"};
    CPlayData play(false);
    const int result = ReadPlaySave(path, play);
    if (result != 0) {
      return Fail(name, result < 6 ? reasons[result] : "damaged data", result);
    }
    PrintPlay(play);
  } else if (magic == "KZD01SHR") {
    // This reader has its own numbering with five entries, so neither the table nor its bound can
    // be shared with the save's.
    static const char* reasons[] = {"", "not a shared progress file", "of a newer version",
                                    "the section runs past the end", "damaged"};
    CShareData share;
    const int result = share.Read(path);
    if (result != 0) {
      return Fail(name, result < 5 ? reasons[result] : "damaged data", result);
    }
    PrintShare(share);
  } else if (magic == "SharData") {
    CShareVariables variables(nullptr);
    const int result = variables.Read(path);
    if (result != 0) {
      // One result gets its own wording; the other non-zero ones share "damaged", and the printed
      // code tells them apart.
      return Fail(name, result == CShareVariables::kBadVersion ? "of another version or cut short" : "damaged", result);
    }
    std::printf("kind share-variables\n");
    std::printf("save-time %s\n", Time(variables.GetSaveTime()).c_str());
    PrintVariables("", variables.GetValues());
  } else if (magic == "PassData") {
    PassData pass;
    const int result = pass.Read(path);
    if (result != 0) {
      return Fail(name, result == PassData::kBadVersion ? "of another version" : "damaged", result);
    }
    std::printf("kind pass\n");
    // The index nests script, version and block down to a list of pages. Each block gets one line
    // that repeats its script and version, so a line can be read by itself.
    for (const auto& [script, versions] : pass.GetIndex()) {
      for (const auto& [version, blocks] : versions) {
        for (const auto& [block, pages] : blocks) {
          std::printf("script %s version %d block %s pages", Quoted(script).c_str(), version, Quoted(block).c_str());
          for (const std::int32_t page : pages) {
            std::printf(" %d", page);
          }
          std::printf("\n");
        }
      }
    }
  } else {
    return Fail(name, "neither a save, shared progress, share variables nor already-read file", 0);
  }
  return 0;
}
