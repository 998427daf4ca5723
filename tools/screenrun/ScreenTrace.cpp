/*
 * Traces running screens on stdout: overrides of the screen hooks print a line and, in most cases,
 * pass the call on to the base class. Each line goes through TracePrintf, which first emits the
 * one pending header shared by the whole program. The flow screen also builds some of the screens
 * it pushes as traced ones, so that they report their own events. Engine text is converted from
 * code page 932 to UTF-8 before printing.
 */
#include "tools/screenrun/ScreenTrace.h"

#include <cstdarg>
#include <cstdio>

#include "01-platform/CodePage.h"
#include "15-game/story/CEyeCatchScreen.h"
#include "15-game/story/CGameProgress.h"
#include "15-game/story/CGameReportScreen.h"
#include "15-game/story/CGameSelectScreen.h"
#include "15-game/story/CStoryScreen.h"

namespace {

std::string& PendingHeader() {
  static std::string header;
  return header;
}

void PrintFlowState() {
  const CGameProgress& progress = GetCurrentProgress();
  TracePrintf("  flow state %d turn %d\n", progress.GetFlowState(), progress.GetTurn());
}

}  // namespace

void SetPendingHeader(std::string header) { PendingHeader() = std::move(header); }

void FlushPendingHeader() {
  if (!PendingHeader().empty()) {
    // Written with fputs, so a percent sign in the header is plain text and not a format
    // directive.
    std::fputs(PendingHeader().c_str(), stdout);
    // Clearing makes the header print once; otherwise every later trace line would repeat it.
    PendingHeader().clear();
  }
}

void TracePrintf(const char* format, ...) {
  FlushPendingHeader();
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
}

// Gives the name, then " name=value" per argument in order; a command without arguments gives just
// its name.
std::string FormatCommand(const CScriptCommand& command) {
  std::string text = platform::Cp932ToUtf8(command.GetName());
  for (int i = 0; i < command.GetArgCount(); ++i) {
    const CScriptArg* arg = command.GetArgAt(i);
    text += " " + platform::Cp932ToUtf8(arg->GetName()) + "=" + platform::Cp932ToUtf8(arg->GetValue().ToDebugString());
  }
  return text;
}

void CTracedPlainScreen::OnEvent(const CScriptCommand& event) {
  TracePrintf("  event %s\n", FormatCommand(event).c_str());
  CScreen::OnEvent(event);
}

bool CTracedPlainScreen::RunStateLabel(const CScriptCommand& command) {
  TracePrintf("  label %s\n", FormatCommand(command).c_str());
  return CScreen::RunStateLabel(command);
}

// Hands the state back unchanged without calling the base class, unlike the game screen.
std::int32_t CTracedPlainScreen::OnEnterState(std::int32_t state) {
  TracePrintf("  enter state %d\n", state);
  return state;
}

void CTracedPlainScreen::OnLeaveState(std::int32_t state) { TracePrintf("  leave state %d\n", state); }

void CTracedReturnScreen::AfterReturn(CScene& leaving, const std::string& argument) {
  TracePrintf("  return \"%s\"\n", platform::Cp932ToUtf8(argument).c_str());
  // Set before the base call and not reset here, so it stays true after the first return.
  returned_ = true;
  CScreen::AfterReturn(leaving, argument);
}

void CTracedGameScreen::OnEvent(const CScriptCommand& event) {
  TracePrintf("  event %s\n", FormatCommand(event).c_str());
  CGameScreen::OnEvent(event);
}

bool CTracedGameScreen::RunStateLabel(const CScriptCommand& command) {
  // The base runs first because its result decides the " (none)" suffix; lines traced while the
  // label runs therefore appear above its own line.
  const bool ran = CGameScreen::RunStateLabel(command);
  TracePrintf("  label %s%s\n", FormatCommand(command).c_str(), ran ? "" : " (none)");
  return ran;
}

std::int32_t CTracedGameScreen::OnEnterState(std::int32_t state) {
  TracePrintf("  enter state %d\n", state);
  return CGameScreen::OnEnterState(state);
}

void CTracedGameScreen::OnLeaveState(std::int32_t state) {
  TracePrintf("  leave state %d\n", state);
  CGameScreen::OnLeaveState(state);
}

void CTracedGameScreen::OnKeyFunction(std::int32_t function) { TracePrintf("  key function %d\n", function); }

void CTracedFlowScreen::AfterReturn(CScene& leaving, const std::string& argument) {
  TracePrintf("  flow return \"%s\"\n", platform::Cp932ToUtf8(argument).c_str());
  CGameFlowScreen::AfterReturn(leaving, argument);
  // The play ended: nothing is pushed any more.
  if (argument == "GameEnd" || argument == "GoTitle") {
    // Runs after the base class has handled the return, so it shows the progress as that left it.
    PrintFlowState();
  }
}

std::unique_ptr<CScene> CTracedFlowScreen::MakeEventScreen(const CPath& storyFile, const CScriptCommand& command) {
  PrintFlowState();
  TracePrintf("  story %s\n", command.GetName().empty() ? "(resumed)" : FormatCommand(command).c_str());
  return CGameFlowScreen::MakeEventScreen(storyFile, command);
}

std::unique_ptr<CScene> CTracedFlowScreen::MakeEyeCatchScreen() {
  PrintFlowState();
  TracePrintf("  push eyecatch\n");
  // CTracedPushedScreen derives from the screen it traces, so a finished screen cannot be wrapped
  // later; it is built here without calling the base factory.
  return std::make_unique<CTracedPushedScreen<CEyeCatchScreen>>();
}

std::unique_ptr<CScene> CTracedFlowScreen::MakeSelectScreen(bool resumed) {
  PrintFlowState();
  TracePrintf("  push select%s\n", resumed ? " (resumed)" : "");
  return std::make_unique<CTracedPushedScreen<CGameSelectScreen>>(resumed);
}

std::unique_ptr<CScene> CTracedFlowScreen::MakeReportScreen() {
  PrintFlowState();
  TracePrintf("  push report\n");
  return std::make_unique<CTracedPushedScreen<CGameReportScreen>>();
}
