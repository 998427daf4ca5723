#pragma once

#include <cstddef>

// Script runs nested inside each other on the native stack: a label called from a statement runs at once, a function
// runs to its end inside the expression that calls it, a button's create or destroy label runs inside the statement
// that creates or deletes it, a request runs the object's label at once, a new script thread and a new sub-stage
// run their first statements as they are made, and a script object that is finalised finalises its children (and
// runs their destroy labels) inside. Every such run enters through one guard, and one counter bounds how
// deep they nest: past kMaxScriptNesting, or when the thread's stack would not hold another level, the guard shows
// the "Script Error" box with the file id and line of the run that refused, and the script ends (CException_Abort)
// instead of the program ending on a stack overflow.
//
// The bound leaves room for what scripts do on purpose: a label calling itself 10,000 deep and a function recursing
// a thousand times both run on the default stack of 8 MB. Runs whose levels take more stack than a label call are
// refused by the stack check before the counter is reached there; a thread with kScriptStackBytes of stack holds
// kMaxScriptNesting levels of every kind, also in the instrumented build.
inline constexpr int kMaxScriptNesting = 12000;
inline constexpr std::size_t kScriptStackBytes = std::size_t{256} << 20;

class CScriptNestingGuard {
 public:
  CScriptNestingGuard(int fileId, int line);
  ~CScriptNestingGuard();
  CScriptNestingGuard(const CScriptNestingGuard&) = delete;
  CScriptNestingGuard& operator=(const CScriptNestingGuard&) = delete;

  // Runs nested on the calling thread now.
  static int GetDepth();
};

// Once a terminating box has been shown the program only unwinds to its end (the box says so), and no script runs
// any more: what the unwinding and the teardown finish (a button's destroy label, a listener, a request) would
// otherwise start the run that failed over again, with further boxes, or a recursion that no guard ends. No script
// runs either while a CNoScriptRuns scope lives. The runs check this where they begin; one that is refused does
// nothing.
bool AreScriptRunsStopped();

// While a scope lives no script runs on the calling thread: a stage whose scripts have ended drops what is left of
// its tree. Scopes nest.
class CNoScriptRuns {
 public:
  CNoScriptRuns();
  ~CNoScriptRuns();
  CNoScriptRuns(const CNoScriptRuns&) = delete;
  CNoScriptRuns& operator=(const CNoScriptRuns&) = delete;
};
