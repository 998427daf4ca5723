/*
 * Implements the expression nodes that reach stored values: a variable, a vector element, a struct
 * member and a method call. GetResultType checks an expression against declared types without
 * running it, while Evaluate repeats the needed checks on real values. Variables, members and
 * elements of stored vectors come back as references into storage, which lets nodes be chained. A
 * method call finds its object in two steps: PreparePlace evaluates the index expressions and
 * saves them in CPlaceKeys, then FindPlace walks to the object with the saved keys. Failed checks
 * end in RejectExpression.
 */
#include "05-script/ExprAccessNodes.h"

#include "02-base/errors/CException.h"
#include "05-script/CExprEnvironment.h"
#include "05-script/CScriptStruct.h"
#include "05-script/CScriptTypedValue.h"
#include "05-script/CScriptVector.h"
#include "05-script/ExprNodeSupport.h"
#include "05-script/IScriptClass.h"
#include "05-script/IScriptMethodTarget.h"
#include "05-script/ScriptMethod.h"

namespace {

// Works on a copy, so the declared type of the variable or member is not marked as a reference
// itself.
CScriptType AsReference(CScriptType type) {
  type.SetReference(true);
  return type;
}

}  // namespace

// Variable ------------------------------------------------------------------------------------------------------

CExprVariableNode::CExprVariableNode(std::string name, std::string qualifier)
    : name_(std::move(name), std::move(qualifier)) {}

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
  // The declared type is used, not the kind of the value currently stored, so the answer does not
  // change while the script runs.
  return AsReference(variable->GetType());
}

CScriptVariable CExprVariableNode::Evaluate(CExprEnvironment& env) const {
  CScriptTypedValue* variable = env.FindVariable(name_);
  if (variable == nullptr) {
    RejectExpression();
  }
  // Points at the variable's own value without copying it. The result is usable only as long as
  // that storage stays where it is.
  return CScriptVariable(AsReference(variable->GetType()), &variable->GetValue());
}

// Index ---------------------------------------------------------------------------------------------------------

CExprIndexNode::CExprIndexNode(CExprNodePtr object, CExprNodePtr index)
    : object_(std::move(object)), index_(std::move(index)) {
  Above(object_.get());
  Above(index_.get());
}

void CExprIndexNode::ToSource(std::string& out) const {
  // With a child missing nothing is appended, so no half expression such as "[1]" appears.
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
  // An element is as lasting as its vector: indexing a stored vector gives a reference, indexing a
  // temporary one a plain value. ElementOf makes the same distinction at run time.
  element.SetReference(object.IsReference());
  return element;
}

bool CExprIndexNode::HasSideEffects(CExprEnvironment& env) const {
  return (object_ != nullptr && object_->HasSideEffects(env)) || (index_ != nullptr && index_->HasSideEffects(env));
}

std::int32_t CExprIndexNode::EvaluateIndex(CExprEnvironment& env) const {
  const CScriptValue index = TakeValue(RequireOperand(index_).Evaluate(env));
  // The value's kind is checked again here, because Evaluate does not rely on GetResultType having
  // been called.
  if (index.GetKind() != kKindInt) {
    RejectExpression();
  }
  return index.GetInt();
}

CScriptVariable CExprIndexNode::ElementOf(CScriptVariable&& object, std::int32_t index) const {
  CScriptValue* stored = object.GetReference();
  // The vector lies either in storage or inside the passed object itself, which is a temporary of
  // the caller.
  CScriptVector* vector = stored != nullptr ? stored->GetVector() : object.GetOwnValue().GetVector();
  if (vector == nullptr) {
    RejectExpression();
  }
  CScriptValue* element = vector->At(index);
  // At answers null for an index it cannot serve, and that rejects the expression.
  if (element == nullptr) {
    RejectExpression();
  }
  if (stored != nullptr) {
    return CScriptVariable(AsReference(object.GetType().GetElementType(0)), element);
  }
  // The vector dies with the temporary object, so the element is copied out; a reference to it
  // would dangle.
  return MakeTemporary(*element);
}

CScriptVariable CExprIndexNode::Evaluate(CExprEnvironment& env) const {
  // The index comes first because its expression may change the vector; the element is then looked
  // up in the state that results.
  const std::int32_t index = EvaluateIndex(env);
  return ElementOf(RequireOperand(object_).Evaluate(env), index);
}

void CExprIndexNode::PreparePlace(CExprEnvironment& env, CPlaceKeys& keys) const {
  // The outer index is saved before those of the object. In $a[1][2] this node saves 2, and the
  // inner node then saves 1.
  keys.Push(EvaluateIndex(env));
  RequireOperand(object_).PreparePlace(env, keys);
}

CScriptVariable CExprIndexNode::FindPlace(CExprEnvironment& env, CPlaceKeys& keys) const {
  // Must take its key before the object takes its own, in the order PreparePlace saved them: 2 and
  // then 1 for $a[1][2]. No index expression runs a second time here.
  const std::int32_t index = keys.Next();
  return ElementOf(RequireOperand(object_).FindPlace(env, keys), index);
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
  // Members are reachable only through a stored struct; a temporary one is refused, and MemberOf
  // does the same at run time.
  if (object.GetKind() != kKindStruct || !object.IsReference()) {
    RejectExpression();
  }
  // The struct type carries only a name, so the member's declared type has to come from the class
  // found in the environment.
  const IScriptClass* scriptClass = env.FindClass(object.GetStructName());
  const CScriptTypedValue* member = scriptClass != nullptr ? scriptClass->FindMemberDeclaration(name_) : nullptr;
  if (member == nullptr) {
    RejectExpression();
  }
  return AsReference(member->GetType());
}

// The member name is fixed text, so the object alone decides.
bool CExprMemberNode::IsConstant() const { return object_ != nullptr && object_->IsConstant(); }

bool CExprMemberNode::HasSideEffects(CExprEnvironment& env) const {
  return object_ != nullptr && object_->HasSideEffects(env);
}

CScriptVariable CExprMemberNode::MemberOf(CExprEnvironment& env, const CScriptVariable& object) const {
  CScriptValue* stored = object.GetReference();
  CScriptStruct* members = stored != nullptr ? stored->GetStruct() : nullptr;
  if (members == nullptr || object.GetType().GetKind() != kKindStruct) {
    RejectExpression();
  }
  const IScriptClass* scriptClass = env.FindClass(object.GetType().GetStructName());
  const CScriptTypedValue* declaration = scriptClass != nullptr ? scriptClass->FindMemberDeclaration(name_) : nullptr;
  CScriptTypedValue* member = members->FindMember(name_);
  // Both lookups must succeed: the declaration supplies the type and the struct instance supplies
  // the storage.
  if (declaration == nullptr || member == nullptr) {
    RejectExpression();
  }
  return CScriptVariable(AsReference(declaration->GetType()), &member->GetValue());
}

CScriptVariable CExprMemberNode::Evaluate(CExprEnvironment& env) const {
  return MemberOf(env, RequireOperand(object_).Evaluate(env));
}

void CExprMemberNode::PreparePlace(CExprEnvironment& env, CPlaceKeys& keys) const {
  // A member name needs no evaluation, so this node saves no key and only passes the request on.
  // FindPlace likewise takes none.
  RequireOperand(object_).PreparePlace(env, keys);
}

CScriptVariable CExprMemberNode::FindPlace(CExprEnvironment& env, CPlaceKeys& keys) const {
  return MemberOf(env, RequireOperand(object_).FindPlace(env, keys));
}

// Method --------------------------------------------------------------------------------------------------------

CExprMethodNode::CExprMethodNode(CExprNodePtr object, std::string name)
    : object_(std::move(object)), name_(std::move(name)) {
  Above(object_.get());
}

void CExprMethodNode::AddArgument(CExprNodePtr argument) {
  // Has to come before the move, which leaves argument empty.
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

CScriptType CExprMethodNode::GetResultType(CExprEnvironment& env) const {
  const CScriptType object = RequireOperand(object_).GetResultType(env);
  // The object must be a reference, matching Evaluate, which refuses an object without storage.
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
    case kKindMap: {
      // A name the kind lacks gives the empty type: the call is refused here, not when it runs.
      const CScriptType result = GetValueMethodType(object, name_, argTypes);
      if (result.GetKind() == kKindNone) {
        RejectExpression();
      }
      return result;
    }
    case kKindStruct: {
      const IScriptClass* scriptClass = env.FindClass(object.GetStructName());
      if (scriptClass == nullptr) {
        RejectExpression();
      }
      // For structs the class decides about the name and the argument types, and its answer is
      // returned unchanged.
      return scriptClass->GetMethodResultType(name_, argTypes);
    }
    default:
      RejectExpression();
  }
}

CScriptVariable CExprMethodNode::Evaluate(CExprEnvironment& env) const {
  const CExprNode& objectNode = RequireOperand(object_);
  // The object first, then the arguments; they could remove or move the element or member the object names, so
  // the object's place is found only after them.
  CPlaceKeys keys;
  objectNode.PreparePlace(env, keys);
  CCallRecord call(name_, std::string());
  // When the arguments cannot be completed the method is not called, and the expression yields the
  // empty value.
  if (!EvaluateArguments(args_, env, call.args)) {
    return MakeTemporary(CScriptValue());
  }
  // Reads the saved keys, so an argument that changed $i does not redirect $v[$i].Method($i): the
  // index saved before the arguments ran still counts.
  const CScriptVariable object = objectNode.FindPlace(env, keys);
  CScriptValue* stored = object.GetReference();
  if (stored == nullptr) {
    RejectExpression();
  }
  CScriptValue result;
  // Struct methods are found by class name and run through the environment. Values of other kinds
  // bring their own method target, and a kind without one is rejected.
  if (stored->GetKind() == kKindStruct) {
    env.CallByName(result, *stored->GetStruct(), stored->GetType().GetStructName(), call);
  } else {
    IScriptMethodTarget* target = stored->GetMethodTarget();
    if (target == nullptr) {
      RejectExpression();
    }
    target->CallMethod(result, name_, call.args);
  }
  // The result is handed on as a temporary value of its own, not as a reference into the object.
  return MakeTemporary(std::move(result));
}
