/*
 * Parses the voice definition file into a sample path per gender and a record per voice unit, and
 * answers lookups on them. Load walks the "group" and "unit" blocks and hands each entry to its
 * reader, which consumes the fields, expands "[ID]", checks the sound file and only then stores
 * the result. Units are kept twice, in a map by id and as id lists per gender, and both must stay
 * in step. Clear has to come before a second Load, since ids and genders already present count as
 * duplicates.
 */
#include "15-game/data/readers/CVoiceTable.h"

#include <algorithm>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/text/ScriptLexer.h"
#include "02-base/text/SjisString.h"
#include "15-game/data/readers/DefinitionReader.h"
#include "15-game/data/readers/GameDataErrors.h"

int GenderFromName(std::string_view name) {
  if (name == "Male") {
    return IVoiceTable::kGroupMale;
  }
  if (name == "Female") {
    return IVoiceTable::kGroupFemale;
  }
  if (name == "Other") {
    return IVoiceTable::kGroupOther;
  }
  // Control must not come back from this call, as there is no value to return for an unknown name.
  RaiseSintaxError(kVoiceFileId, 21);
}

namespace {

// The line is the caller's own number for the field, so an error tells which field of an entry was
// wrong.
void ReadStringToken(CTokenizer& tokens, std::string& text, int line) {
  if (tokens.ReadString(text) != kLexOk) {
    RaiseSintaxError(kVoiceFileId, line);
  }
}

void ExpectComma(CTokenizer& tokens, int line) {
  if (tokens.ExpectOperator(",") != kLexOk) {
    RaiseSintaxError(kVoiceFileId, line);
  }
}

// The volume: a decimal integer and "%", clamped to 0..100. The number conversion refuses more than one digit with
// a leading zero, which is a syntax error here.
double ReadVolume(CTokenizer& tokens) {
  std::string digits;
  if (tokens.ReadInteger(digits) != kLexOk) {
    RaiseSintaxError(kVoiceFileId, 45);
  }
  int percent = 0;
  if (!ParseUInt(digits, percent)) {
    RaiseSintaxError(kVoiceFileId, 49);
  }
  if (tokens.ExpectOperator("%") != kLexOk) {
    RaiseSintaxError(kVoiceFileId, 52);
  }
  // Beyond three digits the conversion would wrap; every such number is above 100.
  percent = digits.size() > 3 ? 100 : std::clamp(percent, 0, 100);
  // "80%" gives 0.8, and "250%" is clamped to 100 and gives 1.0.
  return percent * 0.01;
}

}  // namespace

void CVoiceTable::Load(const CPath& path) {
  // Read before the try block, so a file that cannot be loaded is not also reported as a script
  // error.
  const std::string text = LoadDefinitionText(path, kVoiceFileId, 62);
  const std::string fileFolder = GetFileFolder(path);
  std::string baseFolder = fileFolder;
  CScriptLexer lexer(text, true);
  try {
    while (!lexer.IsEnd()) {
      std::string word;
      const int kind = lexer.NextToken(word);
      if (kind == kTokenOperator && word == "#") {
        // The file's own folder is passed, not the current base, so a second directive replaces
        // the first instead of nesting below it.
        baseFolder = ReadBasePathDirective(lexer, fileFolder, kVoiceFileId);
        continue;
      }
      if (kind != kTokenIdentifier || (word != "group" && word != "unit")) {
        RaiseSintaxError(kVoiceFileId, 76);
      }
      if (lexer.ExpectOperator("{") != kLexOk) {
        RaiseSintaxError(kVoiceFileId, 79);
      }
      const bool group = word == "group";
      while (!lexer.IsEnd()) {
        // A token other than "}" has to stay unread here, because it is the first field of the
        // next entry.
        if (lexer.ExpectOperator("}") == kLexOk) {
          break;
        }
        if (group) {
          ReadGroupEntry(lexer, baseFolder);
        } else {
          ReadUnitEntry(lexer, baseFolder);
        }
      }
    }
  } catch (const CException&) {
    RaiseScriptError(kVoiceFileId, 95);
  }
}

void CVoiceTable::ReadGroupEntry(CTokenizer& tokens, const std::string& baseFolder) {
  std::string genderName;
  std::string pathText;
  ReadStringToken(tokens, genderName, 102);
  ExpectComma(tokens, 103);
  ReadStringToken(tokens, pathText, 104);
  const int gender = GenderFromName(genderName);
  // Each gender has one sample; a second entry for it is an error rather than a replacement.
  if (groupSamples_.count(gender) != 0) {
    RaiseSintaxError(kVoiceFileId, 107);
  }
  // For groups the key is the gender name: "Voice/[ID].ogg" under "Male" becomes "Voice/Male.ogg".
  ReplaceAll(pathText, "[ID]", genderName);
  groupSamples_[gender] = MakeCheckedPath(baseFolder, pathText);
}

void CVoiceTable::ReadUnitEntry(CTokenizer& tokens, const std::string& baseFolder) {
  CVoiceUnit unit;
  std::string genderName;
  std::string pathText;
  ReadStringToken(tokens, unit.id, 117);
  ExpectComma(tokens, 118);
  ReadStringToken(tokens, genderName, 119);
  ExpectComma(tokens, 120);
  unit.volume = ReadVolume(tokens);
  ExpectComma(tokens, 122);
  ReadStringToken(tokens, unit.name, 123);
  ExpectComma(tokens, 124);
  ReadStringToken(tokens, pathText, 125);
  // Checked before anything is stored, otherwise the id would enter a gender list twice while the
  // map kept one unit.
  if (units_.count(unit.id) != 0) {
    RaiseSintaxError(kVoiceFileId, 127);
  }
  unit.group = GenderFromName(genderName);
  ReplaceAll(unit.name, "[ID]", unit.id);
  ReplaceAll(pathText, "[ID]", unit.id);
  unit.samplePath = MakeCheckedPath(baseFolder, pathText);
  // Genders count from 1 and the lists from 0, so a "Female" unit (2) goes to list 1. The lists
  // keep the order of the file.
  unitLists_[static_cast<std::size_t>(unit.group - 1)].push_back(unit.id);
  // The key is copied first because the move below takes the unit's strings, its id among them.
  const std::string id = unit.id;
  units_.emplace(id, std::move(unit));
}

void CVoiceTable::Clear() {
  groupSamples_.clear();
  units_.clear();
  for (std::vector<std::string>& list : unitLists_) {
    list.clear();
  }
}

const CVoiceUnit& CVoiceTable::FindUnit(const std::string& id) const {
  const auto found = units_.find(id);
  if (found == units_.end()) {
    RaiseInternalError(kVoiceFileId, 150);
  }
  // The reference points into the map and is valid until Clear.
  return found->second;
}

const CPath& CVoiceTable::FindGroupSample(std::string_view genderName) const {
  const auto found = groupSamples_.find(GenderFromName(genderName));
  if (found == groupSamples_.end()) {
    RaiseInternalError(kVoiceFileId, 158);
  }
  return found->second;
}

std::vector<std::string> CVoiceTable::GetVoiceUnitIds() const {
  std::vector<std::string> ids;
  ids.reserve(units_.size());
  // Ids come out in the map's sorted order, not in file order as in the gender lists.
  for (const auto& [id, unit] : units_) {
    ids.push_back(id);
  }
  return ids;
}

std::vector<std::string> CVoiceTable::GetGroupUnitIds(int group) const {
  // Other numbers, such as 0 or 4, would index outside the three lists.
  if (group < kGroupMale || group > kGroupOther) {
    return {};
  }
  return unitLists_[static_cast<std::size_t>(group - 1)];
}
