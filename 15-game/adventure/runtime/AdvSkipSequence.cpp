#include "15-game/adventure/runtime/AdvSkipSequence.h"

#include <string>

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptCommand.h"
#include "15-game/adventure/actions/AdvActionCodes.h"
#include "15-game/adventure/compiler/AdvStatements.h"
#include "15-game/adventure/runtime/CAdventureView.h"

namespace {
constexpr int kUndefinedSkipLine = 97;
constexpr const char* kSnapshotSkip = "Space/SnapshotSkip";
}  // namespace

void AppendSkipSequence(CAdventureView& view, CCompiledBlock& page, const CScriptCommand& skipEffect, int fileId) {
  const std::string helper(kAdvHelperScript);
  AppendFarCall(page, helper, CScriptCommand("SkipBegin"));
  const CAdvCallDefTable& skips = view.GetSkipEffects();
  const auto found = skips.find(skipEffect.GetName());
  if (found == skips.end()) {
    if (skipEffect.GetName() != "Fade") {
      RaiseInternalError(fileId, kUndefinedSkipLine);
    }
    AppendFarCall(page, helper, CScriptCommand("SkipEffect"));
  } else {
    CScriptCommand call = found->second->command;
    CScriptCommand snapshot;
    snapshot.AddString("skip", kSnapshotSkip);
    snapshot.MergeInto(call);
    skipEffect.MergeInto(call);
    AppendFarCall(page, found->second->path.GetRelativePath(), call);
  }
  AppendFarCall(page, helper, CScriptCommand("SkipEnd"));
}
