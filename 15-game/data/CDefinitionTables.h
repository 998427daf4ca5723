#pragma once

#include <array>
#include <map>
#include <string>

#include "15-game/data/DefinitionRecords.h"

class CPath;
class CScriptCommand;
class CValueReader;
class CVoiceTable;

// The six id-keyed tables of named game resources, each read from the definition file the file-path list names.
// Maps are ordered byte-wise by id; ids are unique within a table. Find of a missing id is a fatal "Internal Error".
class CDefinitionTables {
 public:
  virtual ~CDefinitionTables() = default;

  // The voice table the character reader checks voice units against; not owned.
  void SetVoiceTable(const CVoiceTable* voices) { voices_ = voices; }
  // Empties the six tables. The character template stays: it belongs to the run.
  void Clear();

  void LoadStyles(const CPath& path);
  void LoadSE(const CPath& path);
  void LoadBGM(const CPath& path);
  void LoadCharacters(const CPath& path);
  void LoadMessageBacks(const CPath& path);
  void LoadStories(const CPath& path);

  const CResourceDef& FindSE(const std::string& id) const;
  const CResourceDef& FindBGM(const std::string& id) const;
  const CStyleDef& FindStyle(const std::string& id) const;
  const CCharacterDef& FindCharacter(const std::string& id) const;
  const CResourceDef& FindMessageBack(const std::string& id) const;
  const CStoryDef& FindStory(const std::string& id) const;

  const std::map<std::string, CResourceDef>& GetSETable() const { return se_; }
  const std::map<std::string, CResourceDef>& GetBGMTable() const { return bgm_; }
  const std::map<std::string, CStyleDef>& GetStyleTable() const { return styles_; }
  const std::map<std::string, CCharacterDef>& GetCharacterTable() const { return characters_; }
  const std::map<std::string, CResourceDef>& GetMessageBackTable() const { return messageBacks_; }
  const std::map<std::string, CStoryDef>& GetStoryTable() const { return stories_; }

 private:
  static void LoadResources(const CPath& path, std::map<std::string, CResourceDef>& table);
  void ReadStyle(CValueReader& reader);
  void ReadCharacter(CValueReader& reader, const std::string& baseFolder);
  void ReadStory(CValueReader& reader, const std::string& baseFolder);

  const CVoiceTable* voices_ = nullptr;
  std::map<std::string, CResourceDef> se_;
  std::map<std::string, CResourceDef> bgm_;
  std::map<std::string, CStyleDef> styles_;
  std::map<std::string, CCharacterDef> characters_;
  std::map<std::string, CResourceDef> messageBacks_;
  std::map<std::string, CStoryDef> stories_;
  // The seven values of the last character record with an empty id, in file order after the id.
  std::array<std::string, 7> characterTemplate_;
};

// A style text: name = literal pairs separated by blanks (no commas; single-quoted literals are strings), appended
// to the command as named arguments. A missing name or "=" is a "Sintax Error".
void ParseStyleText(const std::string& text, CScriptCommand& command);
