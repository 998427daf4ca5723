/*
 * Fills id-keyed maps from definition files, one record per callback from ReadDefinitionFile, and
 * hands the records out by reference. Character records are checked against the styles and the
 * voice table, so both must be in place before LoadCharacters runs. Loading adds to a table
 * without emptying it, so a reload needs Clear first or the repeated ids raise syntax errors.
 */
#include "15-game/data/CDefinitionTables.h"

#include "02-base/errors/ErrorReport.h"
#include "02-base/text/SjisString.h"
#include "05-script/CValueReader.h"
#include "06-text/balloon/BalloonShapes.h"
#include "15-game/data/readers/CVoiceTable.h"
#include "15-game/data/readers/DefinitionReader.h"
#include "15-game/data/readers/GameDataErrors.h"

namespace {

// The error call must not return, as the end iterator would be dereferenced next. The line
// argument differs per table, so the report shows which lookup failed. The reference lasts until
// the table is cleared.
template <typename Record>
const Record& FindRecord(const std::map<std::string, Record>& table, const std::string& id, int line) {
  const auto found = table.find(id);
  if (found == table.end()) {
    RaiseInternalError(kTablesFileId, line);
  }
  return found->second;
}

}  // namespace

// The voice table pointer is kept as well, so it must still be valid, or be set again, before
// characters are loaded.
void CDefinitionTables::Clear() {
  se_.clear();
  bgm_.clear();
  styles_.clear();
  characters_.clear();
  messageBacks_.clear();
  stories_.clear();
}

void CDefinitionTables::LoadResources(const CPath& path, std::map<std::string, CResourceDef>& table) {
  ReadDefinitionFile(path, [&table](CValueReader& reader, const std::string&) {
    CResourceDef record;
    reader.ReadValue({CValueTarget::String(record.id), CValueTarget::Path(record.path)});
    // Checked against the whole table, so it catches a repeat within this file as well as an id
    // from an earlier load.
    if (table.count(record.id) != 0) {
      RaiseSintaxError(kTablesFileId, 43);
    }
    // The key is copied first so that it doesn't refer into the record being moved from.
    const std::string id = record.id;
    table.emplace(id, std::move(record));
  });
}

void CDefinitionTables::LoadSE(const CPath& path) { LoadResources(path, se_); }
void CDefinitionTables::LoadBGM(const CPath& path) { LoadResources(path, bgm_); }
void CDefinitionTables::LoadMessageBacks(const CPath& path) { LoadResources(path, messageBacks_); }

void CDefinitionTables::LoadStyles(const CPath& path) {
  ReadDefinitionFile(path, [this](CValueReader& reader, const std::string&) { ReadStyle(reader); });
}

void CDefinitionTables::LoadCharacters(const CPath& path) {
  ReadDefinitionFile(
      path, [this](CValueReader& reader, const std::string& baseFolder) { ReadCharacter(reader, baseFolder); });
}

void CDefinitionTables::LoadStories(const CPath& path) {
  ReadDefinitionFile(path,
                     [this](CValueReader& reader, const std::string& baseFolder) { ReadStory(reader, baseFolder); });
}

// A record with an empty id only sets defaults for the records after it. Others fill their empty
// fields from those defaults, get "[ID]" replaced, and must then pass every check before they are
// stored.
void CDefinitionTables::ReadCharacter(CValueReader& reader, const std::string& baseFolder) {
  // File order: id, voice unit, message style, text style, balloon style, balloon shape, path A, name image.
  std::string id;
  std::array<std::string, 7> values;
  reader.ReadValue({CValueTarget::String(id), CValueTarget::String(values[0]), CValueTarget::String(values[1]),
                    CValueTarget::String(values[2]), CValueTarget::String(values[3]), CValueTarget::String(values[4]),
                    CValueTarget::String(values[5]), CValueTarget::String(values[6])});
  if (id.empty()) {
    // Stored unchecked and with "[ID]" still in place. The new template replaces the old one
    // whole, so a field left empty here loses its earlier default.
    characterTemplate_ = values;
    return;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Filling must come before replacing, since the template's text carries the placeholder. With
    // "face/[ID].png" in the template and the id "anna", an empty field becomes "face/anna.png". A
    // field empty in both stays empty and goes on to the checks like that.
    if (values[i].empty()) {
      values[i] = characterTemplate_[i];
    }
    ReplaceAll(values[i], "[ID]", id);
  }
  CCharacterDef record;
  record.id = id;
  record.voiceUnit = values[0];
  record.messageStyle = values[1];
  record.textStyle = values[2];
  record.balloonStyle = values[3];
  record.balloonShape = values[4];
  if (characters_.count(id) != 0) {
    RaiseSintaxError(kTablesFileId, 92);
  }
  // Without a voice table every record that has an id is refused, so SetVoiceTable must be called
  // first.
  if (voices_ == nullptr || !voices_->HasUnit(record.voiceUnit)) {
    RaiseSintaxError(kTablesFileId, 95);
  }
  if (styles_.count(record.messageStyle) == 0) {
    RaiseSintaxError(kTablesFileId, 98);
  }
  if (styles_.count(record.textStyle) == 0) {
    RaiseSintaxError(kTablesFileId, 101);
  }
  if (styles_.count(record.balloonStyle) == 0) {
    RaiseSintaxError(kTablesFileId, 104);
  }
  // Zero is the result for a name that is no balloon shape.
  if (BalloonShapeFromName(record.balloonShape) == 0) {
    RaiseSintaxError(kTablesFileId, 107);
  }
  // Made from the finished values, after the placeholder is gone; the folder comes from the file
  // reader.
  record.pathA = MakeCheckedPath(baseFolder, values[5]);
  record.nameImage = MakeCheckedPath(baseFolder, values[6]);
  characters_.emplace(id, std::move(record));
}

void CDefinitionTables::ReadStory(CValueReader& reader, const std::string& baseFolder) {
  CStoryDef record;
  std::string logo;
  std::string title;
  reader.ReadValue({CValueTarget::String(record.id), CValueTarget::String(logo), CValueTarget::String(title)});
  if (stories_.count(record.id) != 0) {
    RaiseSintaxError(kTablesFileId, 121);
  }
  // Both images are optional: an empty text leaves the record's path as constructed, and no path
  // is made or checked for it.
  if (!logo.empty()) {
    record.logoImage = MakeCheckedPath(baseFolder, logo);
  }
  if (!title.empty()) {
    record.titleImage = MakeCheckedPath(baseFolder, title);
  }
  const std::string id = record.id;
  stories_.emplace(id, std::move(record));
}

// The numbers here and below tell the tables apart in the error report.
const CResourceDef& CDefinitionTables::FindSE(const std::string& id) const { return FindRecord(se_, id, 133); }
const CResourceDef& CDefinitionTables::FindBGM(const std::string& id) const { return FindRecord(bgm_, id, 134); }
const CStyleDef& CDefinitionTables::FindStyle(const std::string& id) const { return FindRecord(styles_, id, 135); }
const CCharacterDef& CDefinitionTables::FindCharacter(const std::string& id) const {
  return FindRecord(characters_, id, 137);
}
const CResourceDef& CDefinitionTables::FindMessageBack(const std::string& id) const {
  return FindRecord(messageBacks_, id, 140);
}
const CStoryDef& CDefinitionTables::FindStory(const std::string& id) const { return FindRecord(stories_, id, 143); }
