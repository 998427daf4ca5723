#pragma once

class CAction;
class CScriptContext;
class CScriptValue;
class CWaiterSlot;

// What every script context does with a statement first: a path target hands the action to the nodes the path
// selects under the context's root node, a decor target to each node it refers to; without a target a wait
// statement becomes the context's waiter, a script statement runs with the context and a flow statement on its
// program counter. False when the action is left to the context (other categories).
bool RouteStatement(CScriptContext& context, CWaiterSlot& waiter, const CScriptValue& target, CAction& action);
