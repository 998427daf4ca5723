/*
 * Tells whether a switch value equals an earlier one while comparing only likely matches. Add
 * files each value's position under its hash, and ContainsEqual runs the real comparison on the
 * positions found there, since a shared hash proves nothing by itself.
 */
#include "15-game/story/CStoryCaseValues.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "05-script/CScriptCommand.h"

namespace {

// Equal values share it: IsEqual needs the same type, then the same value (+0.0 equals -0.0). Plain kinds hash their
// value, a command its name, every other kind only its kind.
std::size_t CaseValueHash(const CScriptValue& value) {
  std::size_t part = 0;
  switch (value.GetKind()) {
    case kKindBool:
      part = value.GetBool() ? 1 : 0;
      break;
    case kKindInt:
      part = std::hash<std::int32_t>()(value.GetInt());
      break;
    case kKindFloat:
    case kKindPercent:
      part = value.GetFloat() == 0.0 ? 0 : std::hash<double>()(value.GetFloat());
      break;
    case kKindColor:
      part = std::hash<std::uint32_t>()(value.GetColor());
      break;
    case kKindString:
      part = std::hash<std::string>()(value.GetString());
      break;
    case kKindCommand:
      part = std::hash<std::string>()(value.GetCommand()->GetName());
      break;
    default:
      break;
  }
  // The kind is added so that equal parts of different kinds stay apart: false and 0.0 both give
  // the part 0.
  return part * 0x9E3779B97F4A7C15ull + static_cast<std::size_t>(value.GetKind());
}

}  // namespace

bool CStoryCaseValues::ContainsEqual(const CScriptValue& value) const {
  std::vector<std::size_t> candidates;
  for (auto [at, end] = byHash_.equal_range(CaseValueHash(value)); at != end; ++at) {
    candidates.push_back(at->second);
  }
  // The multimap promises no order tied to the positions, so sorting restores the order of
  // arrival.
  std::sort(candidates.begin(), candidates.end());
  return std::any_of(candidates.begin(), candidates.end(),
                     [&](std::size_t index) { return values_[index].IsEqual(value); });
}

void CStoryCaseValues::Add(const CScriptValue& value) {
  // The size before push_back is the new value's index, so this line has to come first.
  byHash_.emplace(CaseValueHash(value), values_.size());
  values_.push_back(value);
}
