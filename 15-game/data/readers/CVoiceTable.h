#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "02-base/path/CPath.h"
#include "07-app/settings/VoiceTable.h"

class CTokenizer;

// Genders of the voice groups: "Male" 1, "Female" 2, "Other" 3, compared exactly; any other name is a fatal
// "Sintax Error".
int GenderFromName(std::string_view name);

// One voice unit: the group is its gender and the name its display name on the settings page.
struct CVoiceUnit : IVoiceTable::Unit {
  std::string id;
  double volume = 1.0;  // the unit's own factor, 0.0 to 1.0
  CPath samplePath;
};

// The voice groups (a sample voice each) and the voice units, read from the "Voice" definition file:
//   group { "Male", "Voice/[ID].ogg" ... }
//   unit { "Hinata", "Female", 80%, "ひなた", "Voice/[ID].ogg" ... }
class CVoiceTable : public IVoiceTable {
 public:
  // Reads the file into the table (emptied by the caller).
  void Load(const CPath& path);
  void Clear();

  // The unit of an id; a missing id is a fatal "Internal Error".
  const CVoiceUnit& FindUnit(const std::string& id) const override;
  bool HasUnit(const std::string& id) const { return units_.count(id) != 0; }
  // The sample of a group by its gender name: an unknown name is a "Sintax Error", a group without an entry an
  // "Internal Error".
  const CPath& FindGroupSample(std::string_view genderName) const;

  const std::map<int, CPath>& GetGroupSamples() const { return groupSamples_; }
  const std::map<std::string, CVoiceUnit>& GetUnits() const { return units_; }

  // IVoiceTable.
  std::vector<std::string> GetVoiceUnitIds() const override;
  std::vector<std::string> GetGroupUnitIds(int group) const override;

 private:
  void ReadGroupEntry(CTokenizer& tokens, const std::string& baseFolder);
  void ReadUnitEntry(CTokenizer& tokens, const std::string& baseFolder);

  std::map<int, CPath> groupSamples_;
  std::map<std::string, CVoiceUnit> units_;
  std::array<std::vector<std::string>, 3> unitLists_;
};
