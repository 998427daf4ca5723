/*
 * Gathers a choice's items in the order they are added and writes the listings of choices and
 * their records.
 */
#include "15-game/adventure/actions/ChoiceActions.h"

#include "15-game/adventure/actions/AdvFieldText.h"

std::string CSelectItemEntry::Describe() const {
  // Index 0 with distance 5, no condition and the text Go gives: 0 "System/Select/Item1" 5 - "Go".
  return std::to_string(index) + " " + QuoteField(nodeName) + " " + std::to_string(distance) + " " +
         (condition.IsEmpty() ? std::string("-") : condition.ToString()) + " " + QuoteField(text);
}

void CSelectStartAction::AddItem(std::int32_t index, std::string nodeName, std::int32_t distance, CScriptExpr condition,
                                 std::string text) {
  // The index is stored as passed, not derived from the place in items_.
  items_.push_back({index, std::move(nodeName), distance, std::move(condition), std::move(text)});
}

std::string CSelectStartAction::DescribeFields() const {
  std::string fields = std::to_string(number_);
  for (const CSelectItemEntry& item : items_) {
    fields += " [" + item.Describe() + "]";
  }
  return fields;
}

std::string CSelectRecordAction::DescribeFields() const {
  return QuoteField(script_.GetRelativePath()) + " " + std::to_string(number_) + " " + std::to_string(index_);
}
