#pragma once

#include <cstdint>

class CAction;
class CCompiledBlock;
class CPath;
class CSavePosition;
class CScriptCommand;

// Where the adventure runtime reports what it does, for tools that print a run event by event. The default sink
// does nothing; callers hand over the objects they already hold, so nothing is formatted while tracing is off.
// Back-log and position entries are not reported here: a sink reads them from the play data.
class IAdventureTrace {
 public:
  // How a label of the helper script runs: pushed and run at once, as a far call of the work page, or as a thread.
  enum class HelperRun { kAtOnce, kWorkPage, kThread };

  virtual ~IAdventureTrace() = default;

  virtual void OnStepBegin(const CPath& /*script*/, std::int32_t /*step*/) {}
  virtual void OnStepEnd(const CPath& /*script*/, std::int32_t /*step*/) {}
  // An action handed to the view or the page host to execute (adventure and statement actions).
  virtual void OnAction(const CAction& /*action*/) {}
  virtual void OnHelperLabel(HelperRun /*how*/, const CScriptCommand& /*command*/) {}
  // The work page as an action left it, before it runs: its far calls are helper labels.
  virtual void OnWorkPage(const CCompiledBlock& /*page*/) {}
  // A host call of the running scripts, before it is handled.
  virtual void OnHostCall(const CScriptCommand& /*command*/) {}
  virtual void OnReplayStart(const CSavePosition& /*position*/) {}
  // The replay loop ended after that many frames.
  virtual void OnReplayStop(std::int64_t /*frames*/) {}
};

// The sink in use: the silent one unless a tool set its own.
IAdventureTrace& AdventureTrace();
// Null puts the silent sink back. The caller keeps the sink alive while it is set.
void SetAdventureTrace(IAdventureTrace* trace);
// A sink other than the silent one is set (for reports that would cost something to prepare).
bool IsAdventureTraceOn();
