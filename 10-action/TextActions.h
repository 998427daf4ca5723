#pragma once

#include <memory>
#include <string>

#include "09-scene/tasks/CAction.h"

// The text actions that the dynamic text node carries out when it takes them in.

// `TextAdd`: appends the text as a new block named by the id.
class CTextAddAction final : public CAction {
 public:
  CTextAddAction(std::string text, std::string id) : text(std::move(text)), id(std::move(id)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CTextAddAction>(*this); }
  int GetCategory() const override { return kActionCategoryTextAddition; }
  int GetTypeCode() const override { return kActionTextAdd; }
  std::string DescribeFields() const override { return "\"" + text + "\" id=\"" + id + "\""; }

  std::string text;
  std::string id;
};

// `TextClear`: the node's content goes back to its source text.
class CTextClearAction final : public CAction {
 public:
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CTextClearAction>(*this); }
  int GetCategory() const override { return kActionCategoryTextAddition; }
  int GetTypeCode() const override { return kActionTextClear; }
};
