#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "02-base/path/CPath.h"
#include "05-script/CScriptExpr.h"
#include "15-game/adventure/actions/CAdventureAction.h"

// One item of an adventure choice.
struct CSelectItemEntry {
  std::int32_t index = 0;     // position in the `select` block, from 0
  std::string nodeName;       // "System/Select/Item<index + 1>" below the view
  std::int32_t distance = 0;  // statements from the choice statement to the first of the item's branch (16-bit)
  CScriptExpr condition;      // empty: always offered; else offered when it gives true
  std::string text;

  // <index> "<node name>" <distance> <condition or "-"> "<text>"
  std::string Describe() const;
};

// Offers the items whose conditions hold as objects of the helper script's class "CSelectItem" and starts the
// choice; with a single such item it goes straight into that item's branch. Running it belongs to the view.
class CSelectStartAction final : public CAdventureAction {
 public:
  // number: the choice's number within the script.
  explicit CSelectStartAction(std::int32_t number) : number_(number) {}
  int GetTypeCode() const override { return kAdvActionSelectStart; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CSelectStartAction>(*this); }
  void Execute(CAdventureView& view) override;
  // <number>, then each item's fields in brackets.
  std::string DescribeFields() const override;
  void AddItem(std::int32_t index, std::string nodeName, std::int32_t distance, CScriptExpr condition,
               std::string text);
  std::int32_t GetNumber() const { return number_; }
  const std::vector<CSelectItemEntry>& GetItems() const { return items_; }

 private:
  std::int32_t number_;
  std::vector<CSelectItemEntry> items_;
};

// Records in the shared data which item of a choice was chosen.
class CSelectRecordAction final : public CAdventureAction {
 public:
  CSelectRecordAction(CPath script, std::int32_t number, std::int32_t index)
      : script_(std::move(script)), number_(number), index_(index) {}
  int GetTypeCode() const override { return kAdvActionSelectRecord; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CSelectRecordAction>(*this); }
  void Execute(CAdventureView& view) override;
  // "<script>" <number> <index>
  std::string DescribeFields() const override;
  const CPath& GetScript() const { return script_; }
  std::int32_t GetNumber() const { return number_; }
  std::int32_t GetIndex() const { return index_; }

 private:
  CPath script_;  // the adventure script's path, shared with the clones
  std::int32_t number_;
  std::int32_t index_;
};
