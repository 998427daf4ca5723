/*
 * Resolves script names and runs script functions against a stack of frames. The top frame holds
 * the tables that a plain name is looked up in; a qualified name goes through the module that the
 * top frame's path leads to. A call that leaves the current object pushes an adjusted copy of the
 * top frame, runs the body and has a guard cut the stack back. What a body can reach therefore
 * depends on the frame that is on top when Run starts.
 */
#include "05-script/CScriptCallStack.h"

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptClass.h"
#include "05-script/CScriptContext.h"
#include "05-script/CScriptModule.h"
#include "05-script/CScriptModuleSet.h"
#include "05-script/CScriptVariableTable.h"

namespace {
constexpr int kScriptCallStackFileId = 20643;

// The entry of that name: whether the table has it, and its body (which may be null).
const CStatementBlock* FindEntry(const CStatementBlockMap* table, std::string_view name, bool& present) {
  // Null alone can't tell a missing name from an entry without a body. LookUpFunction needs the
  // difference, because a bodiless owner method still ends its search.
  present = false;
  if (table == nullptr) {
    return nullptr;
  }
  auto found = table->find(name);
  if (found == table->end()) {
    return nullptr;
  }
  present = true;
  return found->second.get();
}

CScriptTypedValue* FindMember(CMemberMap* members, std::string_view name) {
  // A frame may lack an instance or an owner, so a null table counts as empty. The result points
  // into the map, so a write through it changes the stored variable.
  if (members == nullptr) {
    return nullptr;
  }
  auto found = members->find(name);
  return found != members->end() ? &found->second : nullptr;
}
}  // namespace

// Takes the frames pushed for a call off again, also when the call ends by an exception.
class CScriptCallStack::CFrameGuard {
 public:
  // The depth is recorded here, so the guard must be built before the call pushes its first frame.
  CFrameGuard(std::vector<std::unique_ptr<CScriptFrame>>& frames) : frames_(frames), depth_(frames.size()) {}
  ~CFrameGuard() {
    // With 2 frames recorded and 4 present, two are popped; if the stack is already at or below
    // the recorded depth, nothing happens.
    while (frames_.size() > depth_) {
      frames_.pop_back();
    }
  }
  CFrameGuard(const CFrameGuard&) = delete;
  CFrameGuard& operator=(const CFrameGuard&) = delete;

 private:
  std::vector<std::unique_ptr<CScriptFrame>>& frames_;
  std::size_t depth_;
};

CScriptCallStack::CScriptCallStack() { frames_.push_back(std::make_unique<CScriptFrame>()); }

void CScriptCallStack::Push(std::unique_ptr<CScriptFrame> frame) { frames_.push_back(std::move(frame)); }

void CScriptCallStack::PushCopy() {
  // Pop may have taken the last frame, in which case the copy starts from a blank one. The frame
  // is copied whole, so changes to the new one leave the caller's fields alone.
  auto copy = frames_.empty() ? std::make_unique<CScriptFrame>() : std::make_unique<CScriptFrame>(*frames_.back());
  frames_.push_back(std::move(copy));
}

void CScriptCallStack::Pop() {
  if (!frames_.empty()) {
    frames_.pop_back();
  }
}

void CScriptCallStack::Reset() {
  frames_.clear();
  frames_.push_back(std::make_unique<CScriptFrame>());
}

// functionPath picks which of the context's module sets is searched and which number the error
// carries. A missing set, an empty stack and an unknown path all end in the same report, which
// must not return because the module is dereferenced after it.
CScriptModule& CScriptCallStack::CurrentModule(CScriptContext& context, bool functionPath) {
  CScriptModuleSet* modules = functionPath ? context.GetFunctionModuleSet() : context.GetModuleSet();
  CScriptFrame* top = GetTop();
  CScriptModule* module = modules != nullptr && top != nullptr ? modules->Find(top->modulePath) : nullptr;
  if (module == nullptr) {
    RaiseInternalError(kScriptCallStackFileId, functionPath ? 264 : 250);
  }
  return *module;
}

CScriptModule& CScriptCallStack::ResolveModule(CScriptContext& context, std::string_view qualifier, CPath* path,
                                               bool functionPath) {
  CScriptModule& current = CurrentModule(context, functionPath);
  // The global qualifier means the module of the top frame itself, so no import is needed.
  if (qualifier == kGlobalQualifier) {
    if (path != nullptr) {
      *path = GetTop()->modulePath;
    }
    return current;
  }
  // Only the current module's own imports count; the path found is then looked up in the same
  // module set that supplied the current module.
  const CPath* imported = current.FindImport(qualifier);
  if (imported == nullptr) {
    RaiseInternalError(kScriptCallStackFileId, functionPath ? 314 : 284);
  }
  CScriptModuleSet* modules = functionPath ? context.GetFunctionModuleSet() : context.GetModuleSet();
  CScriptModule* module = modules != nullptr ? modules->Find(*imported) : nullptr;
  if (module == nullptr) {
    RaiseInternalError(kScriptCallStackFileId, functionPath ? 320 : 290);
  }
  if (path != nullptr) {
    *path = *imported;
  }
  return *module;
}

// A qualified name is searched in its module's variables alone. A plain name goes from the
// innermost table outwards and the first hit wins; null means that no table has it.
CScriptTypedValue* CScriptCallStack::FindVariable(CScriptContext& context, const CQualifiedName& name) {
  if (!name.IsPlain()) {
    return FindMember(&ResolveModule(context, name.qualifier, nullptr).GetVariables(), name.name);
  }
  CScriptFrame* top = GetTop();
  if (top == nullptr) {
    return nullptr;
  }
  if (top->locals != nullptr) {
    if (CScriptTypedValue* local = top->locals->Find(name.name)) {
      return local;
    }
  }
  // The order decides shadowing: if both the instance and the module have "x", the instance's is
  // returned.
  for (CMemberMap* members : {top->instance, top->ownerInstance, top->moduleVariables}) {
    if (CScriptTypedValue* member = FindMember(members, name.name)) {
      return member;
    }
  }
  return nullptr;
}

// Besides the body, hit reports which table supplied it, since CallFunction chooses by that
// whether a new frame is needed.
const CStatementBlock* CScriptCallStack::LookUpFunction(const CScriptFrame& frame, std::string_view name,
                                                        FunctionHit& hit) {
  hit = FunctionHit::kNone;
  bool present = false;
  // A method-class entry without a body falls through; in the two later tables it ends the search.
  if (frame.methodClass != nullptr) {
    if (const CStatementBlock* method = FindEntry(&frame.methodClass->GetFunctions(), name, present)) {
      hit = FunctionHit::kMethod;
      return method;
    }
  }
  // If the owner lists "Run" without a body and the module has a "Run" with one, the result is
  // still none.
  const CStatementBlock* ownerMethod = FindEntry(frame.ownerMethods, name, present);
  if (present) {
    hit = ownerMethod != nullptr ? FunctionHit::kOwnerMethod : FunctionHit::kNone;
    return ownerMethod;
  }
  const CStatementBlock* function = FindEntry(frame.moduleFunctions, name, present);
  hit = function != nullptr ? FunctionHit::kModule : FunctionHit::kNone;
  return function;
}

const CStatementBlock* CScriptCallStack::FindFunction(CScriptContext& context, const CQualifiedName& name) {
  if (!name.IsPlain()) {
    bool present = false;
    CScriptModule& module = ResolveModule(context, name.qualifier, nullptr, true);
    return FindEntry(&module.GetGlobalScope().GetFunctions(), name.name, present);
  }
  CScriptFrame* top = GetTop();
  if (top == nullptr) {
    return nullptr;
  }
  FunctionHit hit;
  return LookUpFunction(*top, name.name, hit);
}

// Copies the top frame and cuts its ties to the running object. Locals and the module fields stay
// as copied, so a caller that needs others sets them afterwards.
CScriptFrame& CScriptCallStack::PushModuleFrame() {
  PushCopy();
  CScriptFrame& frame = *GetTop();
  frame.instance = nullptr;
  frame.ownerInstance = nullptr;
  frame.methodClass = nullptr;
  frame.ownerMethods = nullptr;
  return frame;
}

CScriptValue CScriptCallStack::Run(CScriptContext& context, const CStatementBlock& function, const CCallRecord& call) {
  return function.RunFunction(context, call.args);
}

// Returns 0 after running the function and 1 when none was found, with out then unchanged. The
// guard removes any pushed frame on each way out.
int CScriptCallStack::CallFunction(CScriptContext& context, const CCallRecord& call, CScriptValue& out) {
  CFrameGuard guard(frames_);
  if (!call.IsPlain()) {
    CPath path;
    CScriptModule& module = ResolveModule(context, call.qualifier, &path, true);
    // The frame comes before the lookup because LookUpFunction reads its tables. With the method
    // tables cleared, only the functions of the named module can match.
    CScriptFrame& frame = PushModuleFrame();
    frame.modulePath = path;
    frame.moduleVariables = &module.GetVariables();
    frame.moduleFunctions = &module.GetGlobalScope().GetFunctions();
    FunctionHit hit;
    const CStatementBlock* function = LookUpFunction(frame, call.name, hit);
    if (function == nullptr) {
      return 1;
    }
    out = Run(context, *function, call);
    return 0;
  }
  CScriptFrame* top = GetTop();
  if (top == nullptr) {
    return 1;
  }
  FunctionHit hit;
  const CStatementBlock* function = LookUpFunction(*top, call.name, hit);
  if (function == nullptr) {
    return 1;
  }
  // A method or owner method runs on the caller's frame as it is and so keeps its instance and
  // owner.
  if (hit == FunctionHit::kModule) {
    // A module function sees neither the running method's instance nor the owner object.
    PushModuleFrame();
  }
  out = Run(context, *function, call);
  return 0;
}

const CScriptClass* CScriptCallStack::FindClass(CScriptContext& context, std::string_view name) {
  return CurrentModule(context).FindClass(name);
}

// Runs a class method on a given instance. Unlike in CallFunction, an unknown class or method is
// an internal error, so the only value returned is 0.
int CScriptCallStack::CallByName(CScriptContext& context, std::string_view className, CScriptVariableTable* locals,
                                 CMemberMap* instance, const CCallRecord& call, CScriptValue& out) {
  const CScriptClass* scriptClass = FindClass(context, className);
  if (scriptClass == nullptr) {
    RaiseInternalError(kScriptCallStackFileId, 217);
  }
  bool present = false;
  const CStatementBlock* method = FindEntry(&scriptClass->GetFunctions(), call.name, present);
  if (method == nullptr) {
    RaiseInternalError(kScriptCallStackFileId, 220);
  }
  CFrameGuard guard(frames_);
  // The class was found through the current module and the copied frame keeps that module's path,
  // so the method resolves qualified names from there. Locals and instance come from the caller,
  // and methodClass lets the method call its sibling methods by plain name.
  CScriptFrame& frame = PushModuleFrame();
  frame.locals = locals;
  frame.instance = instance;
  frame.methodClass = scriptClass;
  out = Run(context, *method, call);
  return 0;
}
