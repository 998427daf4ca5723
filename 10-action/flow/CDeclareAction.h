#pragma once

#include <memory>
#include <string>

#include "05-script/ArrayDimensions.h"
#include "05-script/CScriptExpr.h"
#include "05-script/CScriptType.h"
#include "09-scene/tasks/CScriptStatementAction.h"

// The value as a variable of the declared type stores it: as it is when the type accepts it, else through the
// conversion of the type's kind; false when the kind has none or the value does not convert.
bool TryConvertForDeclaration(const CScriptType& type, const CScriptValue& value, CScriptValue& out);

// A local variable declaration: each run creates the variable in the innermost block of the context's variable
// table, with the initial expression's value, a new instance of a struct type, or the type's default value sized
// by the array dimensions.
class CDeclareAction final : public CScriptStatementAction {
 public:
  CDeclareAction(std::string name, CScriptType type, CScriptExpr initial, CArrayDims dims)
      : name_(std::move(name)), type_(std::move(type)), initial_(std::move(initial)), dims_(std::move(dims)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CDeclareAction>(*this); }
  int GetTypeCode() const override { return kActionLocalVariable; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override;

  const std::string& GetName() const { return name_; }
  const CScriptType& GetType() const { return type_; }

 private:
  std::string name_;
  CScriptType type_;
  CScriptExpr initial_;
  CArrayDims dims_;
};
