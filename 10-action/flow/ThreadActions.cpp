/*
 * Starts and stops script threads in the thread list of the executing context. Creation evaluates
 * the path and the call first, then picks the owner and hands the new thread to the list under its
 * name; deletion walks a comma list and removes by name. Without a thread list neither one changes
 * anything, though creation still reports a bad path or call.
 */
#include "10-action/flow/ThreadActions.h"

#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptContext.h"
#include "09-scene/threads/CNodeUpdateList.h"
#include "09-scene/threads/CScriptThread.h"

namespace {
constexpr int kThreadActionFileId = 20375;
}  // namespace

std::string CThreadCreateAction::DescribeFields() const {
  return "\"" + name_ + "\" " + call_.ToString() + " " + path_.ToString();
}

void CThreadCreateAction::Execute(CScriptContext& context) const {
  const CScriptVariable path = context.Evaluate(path_);
  if (path.Value().GetKind() != kKindString) {
    RaiseInternalError(kThreadActionFileId, 60);
  }
  const CScriptVariable call = context.Evaluate(call_);
  // The command pointer comes from the value held by call, so call has to stay alive until the
  // thread is built.
  const CScriptCommand* command = call.Value().GetKind() == kKindCommand ? call.Value().GetCommand() : nullptr;
  if (command == nullptr) {
    RaiseInternalError(kThreadActionFileId, 66);
  }
  CNodeUpdateList* threads = context.GetThreadList();
  if (threads == nullptr) {
    return;
  }
  // A thread started by a thread belongs to the host whose list runs them both: the starting thread may end first.
  CScriptContext* owner = &context;
  while (auto* thread = dynamic_cast<CScriptThread*>(owner)) {
    owner = &thread->GetOwner();
  }
  const std::string& text = path.Value().GetString();
  // The prefix is left out for an empty text, since it would turn the empty path into a real one.
  // With prefix "lib/" the text "a" gives "lib/a".
  CPath modulePath = text.empty() ? CPath() : CPath(prefix_ + text);
  auto thread = std::make_unique<CScriptThread>(*owner, std::move(modulePath), *command);
  threads->AddNamed(std::move(thread), name_);
}

void CThreadDeleteAction::Execute(CScriptContext& context) const {
  CNodeUpdateList* threads = context.GetThreadList();
  if (threads == nullptr) {
    return;
  }
  // A comma list of exact names; "*" names every named thread.
  std::size_t start = 0;
  // For "a,b" start runs 0, 2, 4 and the loop ends past size 3. A trailing comma gives one last
  // empty piece, which is skipped. Spaces are not trimmed.
  while (start <= name_.size()) {
    std::size_t end = name_.find(',', start);
    if (end == std::string::npos) {
      end = name_.size();
    }
    const std::string name = name_.substr(start, end - start);
    if (name == "*") {
      // The names are copied first so that nothing is removed while the map is being walked.
      std::vector<std::string> all;
      for (const auto& [each, thread] : threads->GetNamed()) {
        all.push_back(each);
      }
      for (const std::string& each : all) {
        threads->RemoveByName(each);
      }
    } else if (!name.empty()) {
      threads->RemoveByName(name);
    }
    start = end + 1;
  }
}
