#pragma once

class CNodeBase;
class CScriptValue;

// Calls the visitor for the node a handler-reference value refers to, or for each node of a vector, list or set
// of them, skipping null nodes and stopping as soon as the visitor returns false. Defined by the scene graph.
using HandlerReferenceVisitor = bool (*)(CNodeBase* node, void* context);
void ForEachHandlerReference(HandlerReferenceVisitor visitor, const CScriptValue& value, void* context);
