/*
 * Turns runtime callbacks into text lines on standard output. Each callback first runs
 * PrintNewEntries, which compares the play data with two remembered marks, the back-log counter
 * and the number of position entries seen, and prints what changed. Then it prints the line or
 * lines for its own event. A new callback has to keep that order, or entries would appear after an
 * event they came before.
 */
#include "tools/advrun/AdvRunTrace.h"

#include <cstdio>
#include <string>
#include <vector>

#include "01-platform/CodePage.h"
#include "02-base/path/CPath.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CStatement.h"
#include "10-action/flow/CCallAction.h"
#include "13-stage/CCompiledBlock.h"
#include "14-compiler/ModuleListing.h"
#include "15-game/data/save/CPlayData.h"

namespace {

// The texts are handled as CP932 until here, so this is the one place that converts them for the
// output.
void Line(const std::string& text) { std::printf("  %s\n", platform::Cp932ToUtf8(text).c_str()); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string List(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) {
    out += (out.empty() ? "" : ",") + item;
  }
  return "[" + out + "]";
}

std::string Step(const char* what, const CPath& script, std::int32_t step) {
  return std::string("step ") + what + " " + script.GetRelativePath() + " " + std::to_string(step);
}

}  // namespace

// Starts both marks at the present state, so entries that exist before the trace begins are not
// printed as new.
CAdvRunTrace::CAdvRunTrace() {
  backLogCounter_ = GetPlayData().GetBackLog().GetEntryCounter();
  positionEntries_ = GetPlayData().GetPosition().entries.size();
}

void CAdvRunTrace::PrintNewEntries() {
  const CBackLog& log = GetPlayData().GetBackLog();
  const std::int32_t counter = log.GetEntryCounter();
  // A lower counter means entries were taken away: going from 12 to 9 prints "backlog cut to 9"
  // and no entry.
  if (counter < backLogCounter_) {
    Line("backlog cut to " + std::to_string(counter));
  } else if (counter > backLogCounter_ && !log.GetEntries().empty()) {
    // Entries that continue the one before are merged into it: the last entry shows what was added.
    const CBackLogEntry& entry = *log.GetEntries().back();
    std::string text = "backlog " + std::to_string(entry.kind);
    if (entry.kind == CBackLogEntry::kSpokenText) {
      text +=
          " speakers " + List(entry.speakers) + " name " + Quoted(entry.nameImage) + " voices " + List(entry.voices);
    }
    if (entry.kind != CBackLogEntry::kSceneBorder && entry.kind != CBackLogEntry::kHiddenBorder) {
      text += " text " + Quoted(entry.text);
    }
    Line(text);
  }
  // Taken over in every case, also after a cut, so the next call compares with 9 and not with the
  // old 12.
  backLogCounter_ = counter;

  const CSavePositionEntries& entries = GetPlayData().GetPosition().entries;
  // A shorter list can't be the old one with additions, so it is printed from its start: with 5
  // seen and 2 present, both are printed.
  if (entries.size() < positionEntries_) {
    positionEntries_ = 0;
  }
  for (; positionEntries_ < entries.size(); ++positionEntries_) {
    const CSavePositionEntry& entry = *entries[positionEntries_];
    // The kind decides the static_cast below. Whatever is not kIndex is read as a
    // CPositionNameEntry, so a further kind needs its own branch.
    if (entry.GetKind() == CSavePositionEntry::kIndex) {
      Line("position index " + std::to_string(static_cast<const CPositionIndexEntry&>(entry).index) + " steps " +
           std::to_string(entry.stepCount));
    } else {
      Line("position text " + Quoted(static_cast<const CPositionNameEntry&>(entry).text) + " steps " +
           std::to_string(entry.stepCount));
    }
  }
}

void CAdvRunTrace::OnStepBegin(const CPath& script, std::int32_t step) {
  PrintNewEntries();
  Line(Step("begin", script, step));
}

void CAdvRunTrace::OnStepEnd(const CPath& script, std::int32_t step) {
  PrintNewEntries();
  Line(Step("end", script, step));
}

void CAdvRunTrace::OnAction(const CAction& action) {
  PrintNewEntries();
  const std::string fields = action.DescribeFields();
  Line("action " + ActionClassName(action) + (fields.empty() ? "" : " " + fields));
}

void CAdvRunTrace::OnHelperLabel(HelperRun how, const CScriptCommand& command) {
  PrintNewEntries();
  Line(std::string("helper ") + (how == HelperRun::kAtOnce ? "now " : "thread ") + command.ToSource());
}

void CAdvRunTrace::OnWorkPage(const CCompiledBlock& page) {
  PrintNewEntries();
  for (const std::unique_ptr<CStatement>& statement : page.GetStatements()) {
    // The cast gives null for other actions and for a statement without one, so a page with no far
    // call prints no line of its own.
    if (const auto* call = dynamic_cast<const CFarCallAction*>(statement->GetAction())) {
      Line("helper page " + call->DescribeFields());
    }
  }
}

void CAdvRunTrace::OnHostCall(const CScriptCommand& command) {
  PrintNewEntries();
  Line("host " + command.ToSource());
}

void CAdvRunTrace::OnReplayStart(const CSavePosition& position) {
  PrintNewEntries();
  // This counts the entries of the position passed in, which is separate from the mark kept for
  // the play data.
  Line("replay start " + position.scriptName + " step " + std::to_string(position.messageNumber) + " entries " +
       std::to_string(position.entries.size()));
}

void CAdvRunTrace::OnReplayStop(std::int64_t frames) {
  PrintNewEntries();
  Line("replay stop after " + std::to_string(frames) + " frames");
}
