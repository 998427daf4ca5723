/*
 * Implements the expression nodes that name stored data: variables, vector elements and struct
 * members, and the method calls made on them. Each node can print its source, work out its type
 * without running, and evaluate. Evaluation hands references up the tree, so each step of $a.b[0]
 * reaches into the stored value instead of a copy. Wrong kinds, unknown names and indexes out of
 * range end in RejectExpression. A method call yields a temporary, so a member or method access on
 * its result is rejected.
 */
#include "script/runtime/ExprAccessNodes.h"

#include "base/errors/CException.h"
#include "script/runtime/CExprEnvironment.h"
#include "script/runtime/CScriptStruct.h"
#include "script/runtime/CScriptTypedValue.h"
#include "script/runtime/CScriptVector.h"
#include "script/runtime/ExprNodeSupport.h"
#include "script/runtime/IScriptClass.h"
#include "script/runtime/IScriptMethodTarget.h"
#include "script/runtime/ScriptMethod.h"

namespace {

// Takes the type by value, so the declaration it was copied from keeps its own reference flag.
CScriptType AsReference(CScriptType type) {
  type.SetReference(true);
  return type;
}

}  // namespace

// Variable ------------------------------------------------------------------------------------------------------

CExprVariableNode::CExprVariableNode(std::string name, std::string qualifier)
    : name_(std::move(name), std::move(qualifier)) {}

// Name x with qualifier q prints as $q::x, and without a qualifier as $x.
void CExprVariableNode::ToSource(std::string& out) const {
  out += '$';
  if (!name_.qualifier.empty()) {
    out += name_.qualifier;
    out += "::";
  }
  out += name_.name;
}

CScriptType CExprVariableNode::GetResultType(CExprEnvironment& env) const {
  const CScriptTypedValue* variable = env.FindVariable(name_);
  if (variable == nullptr) {
    RejectExpression();
  }
  return AsReference(variable->GetType());
}

// The node holds just the name, so the variable is looked up anew at each evaluation. The result
// points at the variable's own value and is usable only while that variable exists.
CScriptVariable CExprVariableNode::Evaluate(CExprEnvironment& env) const {
  CScriptTypedValue* variable = env.FindVariable(name_);
  if (variable == nullptr) {
    RejectExpression();
  }
  return CScriptVariable(AsReference(variable->GetType()), &variable->GetValue());
}

// Index ---------------------------------------------------------------------------------------------------------

CExprIndexNode::CExprIndexNode(CExprNodePtr object, CExprNodePtr index)
    : object_(std::move(object)), index_(std::move(index)) {
  // The constructor parameters are already moved from at this point, so the members must be used.
  Above(object_.get());
  Above(index_.get());
}

// With an operand absent nothing is written, which avoids half an expression such as [1].
void CExprIndexNode::ToSource(std::string& out) const {
  if (object_ == nullptr || index_ == nullptr) {
    return;
  }
  object_->ToSource(out);
  out += '[';
  index_->ToSource(out);
  out += ']';
}

CScriptType CExprIndexNode::GetResultType(CExprEnvironment& env) const {
  const CScriptType object = RequireOperand(object_).GetResultType(env);
  const CScriptType index = RequireOperand(index_).GetResultType(env);
  if (!CScriptType::IsSame(index, CScriptType(kKindInt)) || object.GetKind() != kKindVector) {
    RejectExpression();
  }
  CScriptType element = object.GetElementType(0);
  // An element can be referred to in place only if its vector can: $v[0] is a reference, while an
  // element of a temporary vector is a plain value.
  element.SetReference(object.IsReference());
  return element;
}

bool CExprIndexNode::HasSideEffects(CExprEnvironment& env) const {
  return (object_ != nullptr && object_->HasSideEffects(env)) || (index_ != nullptr && index_->HasSideEffects(env));
}

CScriptVariable CExprIndexNode::Evaluate(CExprEnvironment& env) const {
  // The index runs before the object and is taken as a value. Whatever it changes has then
  // happened before a pointer into the vector is obtained.
  const CScriptValue index = TakeValue(RequireOperand(index_).Evaluate(env));
  if (index.GetKind() != kKindInt) {
    RejectExpression();
  }
  CScriptVariable object = RequireOperand(object_).Evaluate(env);
  CScriptValue* stored = object.GetReference();
  // A temporary vector lives inside the local variable object, which must therefore outlast the
  // element pointer taken below.
  CScriptVector* vector = stored != nullptr ? stored->GetVector() : object.GetOwnValue().GetVector();
  if (vector == nullptr) {
    RejectExpression();
  }
  // With three elements, indexes 0 to 2 give an element, while -1 and 3 give null and are
  // rejected.
  CScriptValue* element = vector->At(index.GetInt());
  if (element == nullptr) {
    RejectExpression();
  }
  // A stored vector hands out its element in place. A temporary one dies on return, so its element
  // must leave as a temporary of its own.
  if (stored != nullptr) {
    return CScriptVariable(AsReference(object.GetType().GetElementType(0)), element);
  }
  return MakeTemporary(*element);
}

// Member --------------------------------------------------------------------------------------------------------

CExprMemberNode::CExprMemberNode(CExprNodePtr object, std::string name)
    : object_(std::move(object)), name_(std::move(name)) {
  Above(object_.get());
}

void CExprMemberNode::ToSource(std::string& out) const {
  if (object_ == nullptr) {
    return;
  }
  object_->ToSource(out);
  out += '.';
  out += name_;
}

CScriptType CExprMemberNode::GetResultType(CExprEnvironment& env) const {
  const CScriptType object = RequireOperand(object_).GetResultType(env);
  // The object must be a reference, because the result is a reference to storage inside it.
  if (object.GetKind() != kKindStruct || !object.IsReference()) {
    RejectExpression();
  }
  const IScriptClass* scriptClass = env.FindClass(object.GetStructName());
  const CScriptTypedValue* member = scriptClass != nullptr ? scriptClass->FindMemberDeclaration(name_) : nullptr;
  if (member == nullptr) {
    RejectExpression();
  }
  return AsReference(member->GetType());
}

// Constancy depends on the object alone, as the member name is fixed text.
bool CExprMemberNode::IsConstant() const { return object_ != nullptr && object_->IsConstant(); }

bool CExprMemberNode::HasSideEffects(CExprEnvironment& env) const {
  return object_ != nullptr && object_->HasSideEffects(env);
}

CScriptVariable CExprMemberNode::Evaluate(CExprEnvironment& env) const {
  const CScriptVariable object = RequireOperand(object_).Evaluate(env);
  CScriptValue* stored = object.GetReference();
  CScriptStruct* members = stored != nullptr ? stored->GetStruct() : nullptr;
  // The reference's type must be a struct as well as the value, because the class name is read
  // from that type below.
  if (members == nullptr || object.GetType().GetKind() != kKindStruct) {
    RejectExpression();
  }
  const IScriptClass* scriptClass = env.FindClass(object.GetType().GetStructName());
  // The class supplies the member's declared type and the struct instance supplies its storage, so
  // both lookups must succeed.
  const CScriptTypedValue* declaration = scriptClass != nullptr ? scriptClass->FindMemberDeclaration(name_) : nullptr;
  CScriptTypedValue* member = members->FindMember(name_);
  if (declaration == nullptr || member == nullptr) {
    RejectExpression();
  }
  return CScriptVariable(AsReference(declaration->GetType()), &member->GetValue());
}

// Method --------------------------------------------------------------------------------------------------------

CExprMethodNode::CExprMethodNode(CExprNodePtr object, std::string name)
    : object_(std::move(object)), name_(std::move(name)) {
  Above(object_.get());
}

void CExprMethodNode::AddArgument(CExprNodePtr argument) {
  // This must come before the move, which leaves the parameter empty.
  Above(argument.get());
  args_.push_back(std::move(argument));
}

void CExprMethodNode::ToSource(std::string& out) const {
  if (object_ == nullptr || !AllPresent(args_)) {
    return;
  }
  object_->ToSource(out);
  out += '.';
  out += name_;
  AppendArgumentList(out, args_);
}

// Mirrors the dispatch in Evaluate without running anything: built-in kinds look the method up by
// value type, a struct asks its class, and other kinds have no methods here.
CScriptType CExprMethodNode::GetResultType(CExprEnvironment& env) const {
  const CScriptType object = RequireOperand(object_).GetResultType(env);
  if (object.GetKind() == kKindVoid || !object.IsReference() || name_.empty()) {
    RejectExpression();
  }
  const std::vector<CScriptType> argTypes = ArgumentTypes(args_, env);
  switch (object.GetKind()) {
    case kKindCommand:
    case kKindDecor:
    case kKindVector:
    case kKindList:
    case kKindSet:
    case kKindMap:
      return GetValueMethodType(object, name_, argTypes);
    case kKindStruct: {
      const IScriptClass* scriptClass = env.FindClass(object.GetStructName());
      if (scriptClass == nullptr) {
        RejectExpression();
      }
      return scriptClass->GetMethodResultType(name_, argTypes);
    }
    default:
      RejectExpression();
  }
}

CScriptVariable CExprMethodNode::Evaluate(CExprEnvironment& env) const {
  const CExprNode& objectNode = RequireOperand(object_);
  // The object comes first. When it is a member or an element and an argument has side effects, the arguments
  // run first instead: they could remove the storage place that the object names.
  CScriptVariable object;
  CCallRecord call(name_, std::string());
  // In $v[0].f($w.g()) the argument runs first if it reports side effects. In $v.f($w.g()) the
  // object is a bare variable, whose reference names no place inside a container, so it still goes
  // first.
  if (objectNode.GetNodeKind() != ExprNodeKind::Variable && AnyHasSideEffects(args_, env)) {
    // When the arguments report false, the method is not called and the result is a default value.
    if (!EvaluateArguments(args_, env, call.args)) {
      return MakeTemporary(CScriptValue());
    }
    object = objectNode.Evaluate(env);
  } else {
    object = objectNode.Evaluate(env);
    if (!EvaluateArguments(args_, env, call.args)) {
      return MakeTemporary(CScriptValue());
    }
  }
  CScriptValue* stored = object.GetReference();
  // A temporary object is rejected only here, after the arguments have run.
  if (stored == nullptr) {
    RejectExpression();
  }
  CScriptValue result;
  // The kind of the value actually stored picks the route. A struct goes through the environment
  // under its class name, and other kinds must offer a method target.
  if (stored->GetKind() == kKindStruct) {
    env.CallByName(result, *stored->GetStruct(), stored->GetType().GetStructName(), call);
  } else {
    IScriptMethodTarget* target = stored->GetMethodTarget();
    if (target == nullptr) {
      RejectExpression();
    }
    target->CallMethod(result, name_, call.args);
  }
  return MakeTemporary(std::move(result));
}
