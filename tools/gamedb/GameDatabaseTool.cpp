// gamedb: loads the game database of a data tree as the game does and prints every table.
//
//   gamedb <data-folder>
//
// The data folder stands where the program folder stands. The file-path list "VPSystem/FilePath.txt" and the
// files it names are read only from the packs of their folders; then the class-definition files are read in the
// order the first screen reads them. A bad tree prints the boxes the game would show on stderr ("box: <title>:
// <text>") and ends with status 1; a wrong command line ends with 2.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "01-platform/CodePage.h"
#include "01-platform/FileSystem.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/path/ProgramFolder.h"
#include "13-stage/CCompiledModule.h"
#include "13-stage/CSharedModuleCache.h"
#include "15-game/data/CClassRegistry.h"
#include "15-game/data/CGameDatabase.h"
#include "tools/ToolArguments.h"

namespace {

// Goes to stdout for a help request and to stderr for a wrong command line. It carries its own
// newline because fputs adds none.
constexpr const char* kUsage = "usage: gamedb <data-folder>\n";

// Names and values are held in code page 932, so they pass through here before they are printed.
// The result is a temporary: its c_str() holds only until the end of the printf statement that
// uses it.
std::string Text(const std::string& sjis) { return platform::Cp932ToUtf8(sjis); }
// An empty path prints as "-", which keeps the later fields of a line in their places.
std::string PathText(const CPath& path) { return path.GetText().empty() ? "-" : Text(path.GetRelativePath()); }
std::string ValueText(const CScriptValue& value) { return Text(value.ToDebugString()); }

// The caller's scope word starts each line, so the share, play and temp declarations stay apart in
// one listing.
void PrintDeclarations(const char* scope, const CScriptStruct& declarations) {
  for (const auto& [name, member] : declarations.GetMembers()) {
    std::printf("%s %s $%s = %s\n", scope, Text(member.GetType().ToString()).c_str(), Text(name).c_str(),
                ValueText(member.GetValue()).c_str());
  }
}

// Serves the tables whose records are a plain resource path. The map yields its ids in byte order
// of the stored text, so the same data prints in the same order on each run.
void PrintResources(const char* table, const std::map<std::string, CResourceDef>& records) {
  for (const auto& [id, record] : records) {
    std::printf("%s %s %s\n", table, Text(id).c_str(), PathText(record.path).c_str());
  }
}

// Runs only after a load that raised no exception and showed no box, so it does no error handling
// of its own.
void PrintDatabase(const CGameDatabase& database) {
  // The keys are walked as the numbers 0 to kKeyCount - 1 and cast back. A key with an empty path
  // still gets its line, with "-".
  for (int key = 0; key < CFilePathList::kKeyCount; ++key) {
    const auto k = static_cast<CFilePathList::Key>(key);
    std::printf("path %s %s\n", std::string(CFilePathList::GetKeyName(k)).c_str(),
                PathText(database.GetPath(k)).c_str());
  }
  PrintDeclarations("share", database.GetShareDecls());
  PrintDeclarations("play", database.GetPlayDecls());
  PrintDeclarations("temp", database.GetTempDecls());

  const CVoiceTable& voices = database.GetVoiceTable();
  for (const auto& [gender, sample] : voices.GetGroupSamples()) {
    std::printf("voice-group %d %s\n", gender, PathText(sample).c_str());
  }
  // Both ends are included, and the loop counts on the group constants being consecutive. Units
  // therefore come out group by group, not in one list sorted by id.
  for (int group = IVoiceTable::kGroupMale; group <= IVoiceTable::kGroupOther; ++group) {
    for (const std::string& id : voices.GetGroupUnitIds(group)) {
      // The id was just taken from the same table, so the lookup has no not-found branch.
      const CVoiceUnit& unit = voices.FindUnit(id);
      std::printf("voice-unit %s %d %.2f %s %s\n", Text(id).c_str(), unit.group, unit.volume, Text(unit.name).c_str(),
                  PathText(unit.samplePath).c_str());
    }
  }

  const CDefinitionTables& tables = database.GetTables();
  for (const auto& [id, record] : tables.GetStyleTable()) {
    // The look of the text is in the nested style, while the character, ruby and line spacing are
    // fields of the record itself. Colours print as eight hex digits with leading zeros, so 0xFF
    // gives 000000FF.
    const CTextStyle& style = record.style;
    std::printf(
        "style %s size=%d color=%08X shadow=%08X rim=%08X face=%s effect=%d interval=%d speed=%d "
        "char_space=%d ruby_size=%d ruby_offset=%d line_space=%d line_min=%d\n",
        Text(id).c_str(), style.size, style.color, style.shadow, style.rim, Text(style.face).c_str(), style.effect,
        style.interval, style.speed, record.charSpace, record.rubySize, record.rubyOffset, record.lineSpace,
        record.lineMin);
  }
  PrintResources("se", tables.GetSETable());
  PrintResources("bgm", tables.GetBGMTable());
  for (const auto& [id, record] : tables.GetCharacterTable()) {
    std::printf("char %s voice=%s message=%s text=%s balloon=%s shape=%s path=%s name=%s\n", Text(id).c_str(),
                Text(record.voiceUnit).c_str(), Text(record.messageStyle).c_str(), Text(record.textStyle).c_str(),
                Text(record.balloonStyle).c_str(), Text(record.balloonShape).c_str(), PathText(record.pathA).c_str(),
                PathText(record.nameImage).c_str());
  }
  PrintResources("window", tables.GetMessageBackTable());
  for (const auto& [id, record] : tables.GetStoryTable()) {
    std::printf("story %s logo=%s title=%s\n", Text(id).c_str(), PathText(record.logoImage).c_str(),
                PathText(record.titleImage).c_str());
  }
}

// Writes the part shared by all kinds without a newline; the case for the kind adds its fields and
// ends the line. A new kind needs a case that does the same, or the next record would run on. The
// table text is printed unconverted, so callers pass it already in UTF-8.
void PrintClass(const char* table, const std::string& name, const CVisualClass& visual) {
  std::printf("%s %s ox=%s oy=%s", table, Text(name).c_str(), ValueText(visual.ox).c_str(),
              ValueText(visual.oy).c_str());
  // GetKind() alone decides the static_casts below. Nothing checks them at run time, so the kind
  // must match the object's real type.
  switch (visual.GetKind()) {
    case CVisualClass::kObject: {
      const auto& object = static_cast<const CObjectClass&>(visual);
      std::printf(" object class=%s args=%d request=%s\n", Text(object.classCommand.GetName()).c_str(),
                  object.classCommand.GetArgCount(), Text(object.requestCommand.GetName()).c_str());
      return;
    }
    case CVisualClass::kColor: {
      const auto& color = static_cast<const CColorClass&>(visual);
      std::printf(" color %08X %dx%d blend=%d\n", color.color, color.w, color.h, color.blend);
      return;
    }
    case CVisualClass::kImage:
    case CVisualClass::kFrame: {
      // A frame is read through CImageClass as well, so both kinds share these fields.
      const auto& image = static_cast<const CImageClass&>(visual);
      std::printf(" %s %s blend=%d bilinear=%d static_blend=%d static_color=%08X",
                  visual.GetKind() == CVisualClass::kFrame ? "frame" : "image", PathText(image.imagePath).c_str(),
                  image.blend, image.bilinear ? 1 : 0, image.staticBlend, image.staticColor);
      // A frame adds three fields to the same line, which is why the newline waits until after
      // this block.
      if (visual.GetKind() == CVisualClass::kFrame) {
        const auto& frame = static_cast<const CFrameClass&>(visual);
        std::printf(" shape=%d color=%08X thick=%d", frame.shape, frame.color, frame.thick);
      }
      std::printf("\n");
      return;
    }
  }
}

void PrintClasses(CClassRegistry& registry) {
  for (const auto& [name, visual] : registry.GetBackClasses()) {
    PrintClass("back", name, *visual);
  }
  for (const auto& [group, classes] : registry.GetCharGroups()) {
    for (const auto& [name, visual] : classes) {
      // The group becomes part of the table text, so a group "a" gives lines starting "char a". It
      // is converted here because PrintClass converts only the name.
      PrintClass(("char " + Text(group)).c_str(), name, *visual);
    }
  }
  for (const auto& [group, classes] : registry.GetFaceGroups()) {
    for (const auto& [name, visual] : classes) {
      PrintClass(("face " + Text(group)).c_str(), name, *visual);
    }
  }
  for (const auto& [name, visual] : registry.GetSpriteClasses()) {
    PrintClass("sprite", name, *visual);
  }
  for (const CCompiledModule* module : registry.GetClassScripts().GetModules()) {
    for (const auto& [name, compiled] : module->GetClasses()) {
      std::printf("script-class %s %s\n", PathText(module->GetPath()).c_str(), Text(name).c_str());
    }
  }
}

// The first screen's order: backgrounds, characters, faces, sprites.
void LoadClasses(CClassRegistry& registry, const CGameDatabase& database) {
  // The registry is a shared object, so it is emptied first and then holds only what the four
  // loads below add.
  registry.Clear();
  // The folders come from the database's path list, so the database must be loaded before this
  // call. An exception in one load skips the remaining ones.
  registry.Load(database.GetPath(CFilePathList::kResourceBack), CClassRegistry::kBackFile, nullptr);
  registry.Load(database.GetPath(CFilePathList::kResourceChar), CClassRegistry::kCharFile, nullptr);
  registry.Load(database.GetPath(CFilePathList::kResourceFace), CClassRegistry::kFaceFile, nullptr);
  registry.Load(database.GetPath(CFilePathList::kResourceSprite), CClassRegistry::kSpriteFile, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() != 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // No folder back means the argument was refused, which ends with 2 like a wrong command line.
  const std::optional<std::string> engineFolder = FolderArgument("gamedb", args[0]);
  if (!engineFolder) {
    return 2;
  }
  // Must come before the load, since the data folder takes the place of the program folder from
  // which the game's files are found.
  SetBaseDirectory(*engineFolder);

  // Created before the load so that boxes shown during it are collected for the check further
  // down.
  platform::ScopedHeadlessMessageBoxes boxes;
  int status = 0;
  CGameDatabase& database = GetGameDatabase();
  CClassRegistry& registry = GetClassRegistry();
  try {
    // The order matters: the database is emptied and loaded, the classes are read through its
    // paths, and only a completely filled registry is handed to it. An exception at any step skips
    // the rest.
    database.Reset();
    database.Load(nullptr, nullptr, nullptr, nullptr);
    LoadClasses(registry, database);
    database.SetClassRegistry(&registry);
  } catch (const CException&) {
    status = 1;
  }
  // A box can be shown without an exception reaching this function, so the collected boxes are
  // checked as well.
  if (!boxes.Boxes().empty()) {
    status = 1;
  }
  // Tables are printed only after a full success, so a failed load leaves no partial listing on
  // stdout.
  if (status == 0) {
    PrintDatabase(database);
    PrintClasses(registry);
  }
  // Reached after success and failure alike, because the exception was caught above. The shared
  // objects are emptied here, while main is still running, and not left holding data at exit.
  registry.Clear();
  database.Reset();
  GetSharedModuleCache().Purge();
  return status;
}
