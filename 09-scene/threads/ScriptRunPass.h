#pragma once

#include <cstdint>

class CHandlerRef;
class CNodeUpdateList;
class CStatement;

// What a script host lends the frame loop that every host runs the same way (the stage, a sub-stage, a script
// object): whether it may go on, one slice of its time, its next statement and how it runs one.
class IScriptPassSteps {
 public:
  // The host still runs in this pass.
  virtual bool IsPassRunning() = 0;
  // One slice of the host's time: its nodes (only for a slice above 0), its waiter and its update list.
  virtual void StepPassTime(std::uint32_t ms) = 0;
  // The next statement of the host's program counter, or null.
  virtual const CStatement* FetchPassStatement() = 0;
  virtual void ExecutePassStatement(const CStatement& statement) = 0;
  // A ready section in progress takes over the slicing: the step it lets pass of the time offered.
  virtual bool IsReadySectionActive() { return false; }
  virtual std::uint32_t AdvanceReadySection(std::uint32_t offered) { return offered; }

 protected:
  IScriptPassSteps() = default;
  ~IScriptPassSteps() = default;
};

// The host's source-file id and the lines of its endless-loop report and of its refusal to nest deeper.
struct CScriptPassLines {
  int fileId;
  int loopLine;
  int nestingLine;
};

// One run pass with the frame's milliseconds: the time goes out in slices that end where the program counter's
// wait runs out or where a thread of the update list next has something to do; between slices the next statement
// runs. The pass ends when the host stops running, when its program counter is disabled, or when the time is used
// up and no statement ran. Every 1,000,000 statements the endless-loop report is shown and counting starts again.
// A pass runs inside the statement that started it (a label call runs at once), so it passes the script nesting
// guard; while script runs are stopped (AreScriptRunsStopped) it runs nothing. Returns the milliseconds left, which
// the host hands out after the pass when the pass was not broken off.
std::uint32_t RunScriptPass(IScriptPassSteps& host, CHandlerRef& chain, const CNodeUpdateList& updates,
                            std::uint32_t ms, const CScriptPassLines& lines);
