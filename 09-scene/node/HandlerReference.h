#pragma once

class CNodeBase;
class CScriptType;
class CScriptValue;

// Decor, or a vector, list or set of decor: the types of statement targets that name nodes by reference.
bool IsHandlerReference(const CScriptType& type);

// Calls the visitor for the node a handler-reference value refers to, or for each node of a vector, list or set
// of them, skipping null nodes and stopping as soon as the visitor returns false. An element that is no decor
// value, or a value that is no handler reference, is an internal error.
using HandlerReferenceVisitor = bool (*)(CNodeBase* node, void* context);
void ForEachHandlerReference(HandlerReferenceVisitor visitor, const CScriptValue& value, void* context);
