#pragma once

#include <memory>
#include <string>

#include "15-game/adventure/actions/AdvFieldText.h"
#include "15-game/adventure/actions/CAdventureAction.h"

// The back log's four commands: a story title, a scene border, a line of text, and emptying it. They act on the
// program's back log at once; running them belongs to the view.

class CAddLogTitleAction final : public CAdventureAction {
 public:
  // id: the story id of the story table.
  explicit CAddLogTitleAction(std::string id) : id_(std::move(id)) {}
  int GetTypeCode() const override { return kAdvActionAddLogTitle; }
  void Execute(CAdventureView& view) override;
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CAddLogTitleAction>(*this); }
  std::string DescribeFields() const override { return QuoteField(id_); }
  const std::string& GetId() const { return id_; }

 private:
  std::string id_;
};

class CAddLogBorderAction final : public CAdventureAction {
 public:
  CAddLogBorderAction() = default;
  int GetTypeCode() const override { return kAdvActionAddLogBorder; }
  void Execute(CAdventureView& view) override;
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CAddLogBorderAction>(*this); }
};

class CAddLogTextAction final : public CAdventureAction {
 public:
  // id: the speaking character, empty for plain text.
  CAddLogTextAction(std::string id, std::string text) : id_(std::move(id)), text_(std::move(text)) {}
  int GetTypeCode() const override { return kAdvActionAddLogText; }
  void Execute(CAdventureView& view) override;
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CAddLogTextAction>(*this); }
  // "<id>" "<text>"
  std::string DescribeFields() const override { return QuoteField(id_) + " " + QuoteField(text_); }
  const std::string& GetId() const { return id_; }
  const std::string& GetText() const { return text_; }

 private:
  std::string id_;
  std::string text_;
};

class CClearLogAction final : public CAdventureAction {
 public:
  CClearLogAction() = default;
  int GetTypeCode() const override { return kAdvActionClearLog; }
  void Execute(CAdventureView& view) override;
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CClearLogAction>(*this); }
};
