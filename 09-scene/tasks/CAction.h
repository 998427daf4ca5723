#pragma once

#include <memory>
#include <string>

#include "09-scene/tasks/ActionCodes.h"

class CBinaryStream;

// What a compiled statement does. An action inside a statement is never changed by running it and is shared by
// every run of that statement; its category decides who runs it (ActionCodes.h).
class CAction {
 public:
  virtual ~CAction() = default;

  // An independent copy (values and strings deep, a prototype node the action holds cloned too).
  virtual std::unique_ptr<CAction> Clone() const = 0;
  virtual int GetCategory() const = 0;
  virtual int GetTypeCode() const = 0;
  // Sound actions take their parameters from the stream; every other action ignores it.
  virtual void Bind(CBinaryStream& /*stream*/) {}
  // The action's own fields as one line of text, for listings of compiled scripts; empty when it holds none.
  virtual std::string DescribeFields() const { return {}; }

 protected:
  CAction() = default;
  CAction(const CAction&) = default;
  CAction& operator=(const CAction&) = default;
};
