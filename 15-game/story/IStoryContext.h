#pragma once

#include <string>

class CScriptExpr;
class CScriptVariable;
class CScriptVariableTable;
class CStoryPosition;

// What a running story instruction reaches of its host, the story screen: the position it reads and moves, the
// environment its expressions run in, the story's variables, the end of the story and the trace sink.
class IStoryContext {
 public:
  virtual CStoryPosition& GetPosition() = 0;
  virtual void Evaluate(CScriptVariable& out, const CScriptExpr& expression) = 0;
  virtual CScriptVariableTable& GetVariables() = 0;
  // Ends the story: the story screen returns to the screen below with an empty event.
  virtual void Finish() = 0;
  virtual void Trace(const std::string& text) = 0;

 protected:
  ~IStoryContext() = default;
};
