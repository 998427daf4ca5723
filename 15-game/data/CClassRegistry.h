#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "02-base/startup/CGlobalInit.h"
#include "05-script/CScriptCommand.h"
#include "13-stage/CCompiledModuleSet.h"
#include "14-compiler/ScriptCompilerMaker.h"
#include "15-game/data/CVisualClass.h"

class CFunctionScope;
class CTokenizer;
class CVariableScope;

// The compile interfaces of the screen that loads the class-definition files; their script classes are compiled
// in them.
struct CClassCompileContext {
  CVariableScope* nameScope = nullptr;
  CFunctionScope* functionCall = nullptr;
};

// The compiler of the files' script classes: the game's dialect, which the adventure layer installs
// (InstallAdvScriptParser); until it does, the engine's own compiler. Null restores the engine's.
void SetClassScriptCompilerMaker(ScriptCompilerMaker maker);

// The visual classes of the four class-definition files ("ResourceBack", "ResourceSprite", "ResourceChar",
// "ResourceFace"): backgrounds and sprites by name, character poses and faces by group (one character) and name,
// and the compiled module of each file that holds its script classes. Maps are ordered byte-wise.
class CClassRegistry {
 public:
  using ClassMap = std::map<std::string, std::unique_ptr<CVisualClass>>;
  using GroupMap = std::map<std::string, ClassMap>;

  // Which reader a file gets.
  enum FileKind : int { kBackFile, kSpriteFile, kCharFile, kFaceFile };
  // "#include" nests at most this deep.
  static constexpr int kMaxIncludeDepth = 16;

  CClassRegistry();
  virtual ~CClassRegistry();
  CClassRegistry(const CClassRegistry&) = delete;
  CClassRegistry& operator=(const CClassRegistry&) = delete;

  // Reads one class-definition file into the map or groups of its kind (emptied by the caller). A second load of a
  // path is an "Internal Error"; a rule violation a "Sintax Error"; a file or image missing from its pack a "Load
  // Error"; each followed by the "Script Error" of every file being read.
  void Load(const CPath& path, FileKind kind, const CClassCompileContext* context);

  void ClearSpriteClasses() { spriteClasses_.clear(); }
  void ClearGroupsA() { charGroups_.clear(); }
  void ClearGroupsB() { faceGroups_.clear(); }
  // Everything above.
  void Clear();

  // Null when absent.
  const CVisualClass* FindBackClass(const std::string& name) const;
  const CVisualClass* FindSpriteClass(const std::string& name) const;
  const CVisualClass* FindClass(const std::string& group, const std::string& name) const;
  const CVisualClass* FindFaceClass(const std::string& group, const std::string& name) const;

  const ClassMap& GetBackClasses() const { return backClasses_; }
  const ClassMap& GetSpriteClasses() const { return spriteClasses_; }
  const GroupMap& GetCharGroups() const { return charGroups_; }
  const GroupMap& GetFaceGroups() const { return faceGroups_; }
  CCompiledModuleSet& GetClassScripts() { return classScripts_; }

 private:
  // The file being read: the top file's path (its module holds every script class), the reader of its kind, the
  // screen's compile interfaces, and the lower-case paths of the files open now, the top one first.
  struct CFileState {
    CPath topPath;
    FileKind kind;
    const CClassCompileContext* context;
    std::vector<std::string> openFiles;
  };
  void ParseFile(CTokenizer& tokens, CFileState& file);
  void ParseTopLevelFile(CTokenizer& tokens, CFileState& file);
  void ParseGroupFile(CTokenizer& tokens, CFileState& file);
  void ParseGroupBlock(CTokenizer& tokens, CFileState& file, GroupMap& groups);
  void ParseDirective(CTokenizer& tokens, CFileState& file);
  void ParseInclude(CTokenizer& tokens, CFileState& file);
  void ParseScriptClass(CTokenizer& tokens, CFileState& file);
  void SetElementDefaults(CTokenizer& tokens, const std::string& kind);
  void ParseElement(CTokenizer& tokens, CFileState& file, const std::string& kind, const std::string& name,
                    ClassMap& target);
  std::unique_ptr<CVisualClass> BuildPictureClass(const CScriptCommand& block, const std::string& kind, int originMode);
  std::unique_ptr<CVisualClass> BuildObjectClass(const CScriptCommand& block, const CFileState& file);

  ClassMap backClasses_;
  ClassMap spriteClasses_;
  GroupMap charGroups_;
  GroupMap faceGroups_;
  CCompiledModuleSet classScripts_;
  std::string fileFolder_;
  std::string baseFolder_;
  std::map<std::string, CScriptCommand> elementDefaults_;
};

// An attribute block: "{" then name "=" literal pairs separated by "," and "}" (or "{}" at once), into the emptied
// command of that name. Errors are "Sintax Error"s, reported once more as one.
void ParseAttributeBlock(CTokenizer& tokens, const std::string& name, CScriptCommand& command);

// The program's class registry.
CClassRegistry& GetClassRegistry();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kClassRegistryGlobal;
