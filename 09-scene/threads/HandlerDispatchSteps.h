#pragma once

#include <functional>
#include <span>
#include <vector>

class CHandlerRef;
class CScriptModuleSet;
class CStatement;
class IPendingLoad;

// Two steps of running a script host's statements ahead of its position (the ready section): the statements are
// taken from the host's handler chain and prepared now; then the objects they still load are gathered for polling.

// While the chain is enabled and not waiting: the next statement of the current position (a finished label
// returns to its saved position; with none left the chain is reset and the walk ends) goes to prepare. The walk
// also ends as soon as dispatching turns false (the section's end ran) and when a prepared statement gave the chain
// a wait. Every 1,000,000 statements the endless-loop report is shown and counting starts again.
void DrainPendingCalls(CHandlerRef& chain, CScriptModuleSet& modules, const bool& dispatching,
                       const std::function<void(const CStatement&)>& prepare);

// Appends to pending, unless armed, the loading object of every prepared insert (type 40027) and of every sound
// command (type 30022) that carries a handler sound action (type 20010), in statement order.
void CollectPendingTargets(std::span<const CStatement* const> statements, bool armed,
                           std::vector<IPendingLoad*>& pending);
