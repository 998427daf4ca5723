/*
 * Maps a row number and voice group to the control ids of that row on the voice page. HasVoiceRow
 * gives the valid range, and the three lookups go through Row, which raises an internal error
 * outside it. The page template and the page's setup both use these functions, so they agree on
 * the rows.
 */
#include "07-app/settings/VoiceRows.h"

#include <array>

#include "02-base/errors/ErrorReport.h"
#include "07-app/settings/VoiceTable.h"

namespace {

constexpr int kVoiceRowsFileId = 38041;

struct RowIds {
  int name;
  int slider;
  int percent;
};

// The ids follow no usable sequence, so they are listed; the position in the table is the row
// number minus one.
constexpr std::array<RowIds, 4> kMaleRows = {
    {{1348, 1280, 1261}, {1347, 1285, 1275}, {1344, 1281, 1276}, {1346, 1286, 1274}}};
constexpr std::array<RowIds, 10> kFemaleRows = {{{1356, 1240, 1268},
                                                 {1362, 1241, 1253},
                                                 {1355, 1242, 1254},
                                                 {1361, 1243, 1255},
                                                 {1354, 1244, 1256},
                                                 {1360, 1245, 1257},
                                                 {1353, 1246, 1258},
                                                 {1359, 1247, 1259},
                                                 {1352, 1251, 1260},
                                                 {1358, 1269, 1265}}};

const RowIds& Row(int row, int group, int line) {
  // Checked before the subtraction below, because row 0 would become a huge unsigned index. The
  // caller's line tells the three lookups apart in the report.
  if (!HasVoiceRow(row, group)) {
    RaiseInternalError(kVoiceRowsFileId, line);
  }
  const std::size_t index = static_cast<std::size_t>(row - 1);
  // HasVoiceRow accepts two groups, so one that isn't male is female here. Male row 4 reads entry
  // 3, slider 1286.
  return group == IVoiceTable::kGroupMale ? kMaleRows[index] : kFemaleRows[index];
}

}  // namespace

bool HasVoiceRow(int row, int group) {
  if (group == IVoiceTable::kGroupMale) {
    // The limit is the table's size, so adding an entry also adds a row to the page template.
    return row >= 1 && row <= static_cast<int>(kMaleRows.size());
  }
  if (group == IVoiceTable::kGroupFemale) {
    return row >= 1 && row <= static_cast<int>(kFemaleRows.size());
  }
  return false;
}

int VoiceSliderId(int row, int group) { return Row(row, group, __LINE__).slider; }

int VoiceNameLabelId(int row, int group) { return Row(row, group, __LINE__).name; }

int VoicePercentLabelId(int row, int group) { return Row(row, group, __LINE__).percent; }
