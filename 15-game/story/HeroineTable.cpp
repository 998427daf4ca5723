/*
 * Maps heroine names to indices and back through one fixed table, whose order defines the indices.
 */
#include "15-game/story/HeroineTable.h"

#include <array>
#include <set>

#include "01-platform/CodePage.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/text/SjisString.h"
#include "15-game/story/GameRuleErrors.h"

namespace {

// Built on first use and kept for the whole run, so references returned by HeroineNameFromIndex
// stay valid.
const std::array<std::string, kHeroineCount>& Names() {
  static const std::array<std::string, kHeroineCount> names = {
      platform::Utf8ToCp932("ミオネ"), platform::Utf8ToCp932("トワラ"), platform::Utf8ToCp932("エルシア"),
      platform::Utf8ToCp932("リュネ"), platform::Utf8ToCp932("ソラカ")};
  return names;
}

}  // namespace

std::int32_t HeroineIndexFromName(const std::string& name) {
  const auto& names = Names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) {
      return static_cast<std::int32_t>(i);
    }
  }
  RaiseInternalError(kGameRulesFileId, 41);
}

const std::string& HeroineNameFromIndex(std::int32_t index) {
  if (index < 0 || index >= kHeroineCount) {
    RaiseInternalError(kGameRulesFileId, 58);
  }
  return Names()[static_cast<std::size_t>(index)];
}

std::vector<std::int32_t> ParseHeroineList(const std::string& text) {
  // The first set drops repeated names, the second sorts by index: a list naming heroines 4, 0 and
  // 4 gives 0, 4. One unknown name ends the run.
  std::set<std::string> names;
  SplitStringTo(text, ',', names);
  std::set<std::int32_t> indices;
  for (const std::string& name : names) {
    indices.insert(HeroineIndexFromName(name));
  }
  return {indices.begin(), indices.end()};
}
