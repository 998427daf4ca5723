// Statements per second of the script thread's run loop over statements that do nothing, beside a plain loop
// over the same statements calling the same virtual function.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "05-script/CScriptClass.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptModule.h"
#include "05-script/CScriptModuleSet.h"
#include "05-script/CScriptVariableTable.h"
#include "05-script/CStatement.h"
#include "09-scene/tasks/CScriptStatementAction.h"
#include "09-scene/threads/CHandlerRef.h"
#include "09-scene/threads/CNodeUpdateList.h"
#include "09-scene/threads/CScriptThread.h"
#include "support/RatioReporter.h"
#include "tests/05-script/StandInContext.h"

namespace {

// The benchmark builds one label of no-op statements closed by a yield and runs it in two ways. In
// the first, a script thread in an update list finds the label through the owner's module set and
// executes it frame by frame. In the second, a bare loop calls Execute on the same statement
// objects, so the difference between the two is what the thread adds around each call. The small
// classes supply just enough of a module, scope and block for that lookup to succeed.
constexpr int kStatements = 10000;

class Nop final : public CScriptStatementAction {
 public:
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<Nop>(); }
  int GetTypeCode() const override { return 30023; }
  void Execute(CScriptContext&) const override {}
};

// Execute casts its context to CScriptThread, so this action may run only inside a thread. With
// the plain Owner as context the cast would be invalid.
class Yield final : public CScriptStatementAction {
 public:
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<Yield>(); }
  int GetTypeCode() const override { return 30002; }
  void Execute(CScriptContext& context) const override {
    static_cast<CScriptThread&>(context).Yield();
    // Rewinding the current handler's index lets the next frame run the label again without
    // another call of it.
    context.GetHandlerRef().GetCurrent()->index = 0;
  }
};

class Block final : public CStatementBlock {
 public:
  const CScriptType& GetReturnType() const override { return type_; }
  int FindLocal(std::string_view) const override { return -1; }
  // Index 10000 gives the closing yield and 10001 gives null, the end of the block. A negative
  // index isn't caught, so callers must not pass one.
  const CStatement* GetEntryAt(int index) const override {
    return index < static_cast<int>(statements.size()) ? statements[index].get() : nullptr;
  }
  CScriptValue RunFunction(CScriptContext&, std::span<const CScriptValue>) const override { return {}; }
  // Pushes a new variable level but binds nothing to it; the command's arguments are ignored.
  void BindCallArguments(CScriptContext& context, const CScriptCommand&) const override {
    context.GetVariableTable().PushLevel();
  }
  std::vector<std::unique_ptr<CStatement>> statements;

 private:
  CScriptType type_{kKindVoid};
};

class Class final : public CScriptClass {
 public:
  const CStatementBlockMap& GetMotions() const override { return motions; }
  const CStatementBlockMap& GetFunctions() const override { return functions; }
  const CScriptTypedValue* FindMemberDeclaration(std::string_view) const override { return nullptr; }
  CScriptType GetMethodResultType(std::string_view, std::span<const CScriptType>) const override { return {}; }
  CScriptStruct MakeInstance() const override { return {}; }
  CStatementBlockMap motions;
  CStatementBlockMap functions;
};

class Module final : public CScriptModule {
 public:
  const CPath& GetPath() const override { return path; }
  const CScriptClass& GetGlobalScope() const override { return scope; }
  CMemberMap& GetVariables() override { return variables; }
  const CScriptClass* FindClass(std::string_view) const override { return nullptr; }
  const CPath* FindImport(std::string_view) const override { return nullptr; }
  CPath path{"Z:\\bench\\main.s"};
  Class scope;
  CMemberMap variables;
};

class Modules final : public CScriptModuleSet {
 public:
  // Matches a single path, the same one that both path getters of Owner hand out.
  CScriptModule* Find(const CPath& path) override { return path.Equals(module.path) ? &module : nullptr; }
  Module module;
};

// The owner: its module set and label scope; everything else a thread asks of it is a stand-in.
class Owner final : public standin::Context {
 public:
  bool IsIdle() override { return false; }
  const CScriptClass* GetLabelScope() override { return &modules.module.scope; }
  CScriptModuleSet* GetFunctionModuleSet() override { return &modules; }
  CScriptModuleSet* GetModuleSet() override { return &modules; }
  void GetDefaultModulePath(CPath& out) override { out = modules.module.path; }
  void GetCurrentModulePath(CPath& out) override { out = modules.module.path; }

  Modules modules;
};

// One label of kStatements no-ops ending in a yield that loops back to the start: one frame runs them all.
void FillLabel(Owner& owner) {
  auto block = std::make_unique<Block>();
  for (int i = 0; i < kStatements; ++i) {
    block->statements.push_back(std::make_unique<CStatement>(MakeStringValue(""), std::make_unique<Nop>()));
  }
  block->statements.push_back(std::make_unique<CStatement>(MakeStringValue(""), std::make_unique<Yield>()));
  // The key must equal the command name given to the thread in BM_ThreadRunLoop.
  owner.modules.module.scope.motions["Main"] = std::move(block);
}

void BM_ThreadRunLoop(benchmark::State& state) {
  Owner owner;
  FillLabel(owner);
  // Declared after the owner, so the list and its thread are destroyed while the owner still
  // exists.
  CNodeUpdateList list;
  list.Add(std::make_unique<CScriptThread>(owner, CPath(), CScriptCommand("Main")));
  for (auto _ : state) {
    list.Update(16);
  }
  // The yield counts as a statement too: 10,001 items per frame.
  state.SetItemsProcessed(state.iterations() * (kStatements + 1));
}

void BM_PlainDispatchLoop(benchmark::State& state) {
  Owner owner;
  FillLabel(owner);
  // The downcast holds because FillLabel stored a Block under this key.
  const auto& block = static_cast<const Block&>(*owner.modules.module.scope.motions["Main"]);
  for (auto _ : state) {
    // Stops before index kStatements, where the yield stands, since the context here is no thread.
    for (int i = 0; i < kStatements; ++i) {
      static_cast<const CScriptStatementAction*>(block.statements[i]->GetAction())->Execute(owner);
    }
    // Makes the compiler assume that memory changed, so each pass has to read the statements
    // again.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kStatements);
}

BENCHMARK(BM_ThreadRunLoop);
BENCHMARK(BM_PlainDispatchLoop);

}  // namespace

int main(int argc, char** argv) {
  // Both names must match the registered benchmarks.
  return RunBenchmarksWithRatios(argc, argv, {{"BM_ThreadRunLoop", "BM_PlainDispatchLoop"}});
}
