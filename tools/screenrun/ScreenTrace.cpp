#include "tools/screenrun/ScreenTrace.h"

#include <cstdio>

#include "platform/CodePage.h"

std::string FormatCommand(const CScriptCommand& command) {
  std::string text = platform::Cp932ToUtf8(command.GetName());
  for (int i = 0; i < command.GetArgCount(); ++i) {
    const CScriptArg* arg = command.GetArgAt(i);
    text += " " + platform::Cp932ToUtf8(arg->GetName()) + "=" + platform::Cp932ToUtf8(arg->GetValue().ToDebugString());
  }
  return text;
}

void CTracedPlainScreen::OnEvent(const CScriptCommand& event) {
  std::printf("  event %s\n", FormatCommand(event).c_str());
  CScreen::OnEvent(event);
}

bool CTracedPlainScreen::RunStateLabel(const CScriptCommand& command) {
  std::printf("  label %s\n", FormatCommand(command).c_str());
  return CScreen::RunStateLabel(command);
}

std::int32_t CTracedPlainScreen::OnEnterState(std::int32_t state) {
  std::printf("  enter state %d\n", state);
  return state;
}

void CTracedPlainScreen::OnLeaveState(std::int32_t state) { std::printf("  leave state %d\n", state); }

void CTracedReturnScreen::AfterReturn(CScene& leaving, const std::string& argument) {
  std::printf("  return \"%s\"\n", platform::Cp932ToUtf8(argument).c_str());
  returned_ = true;
  CScreen::AfterReturn(leaving, argument);
}

void CTracedGameScreen::OnEvent(const CScriptCommand& event) {
  std::printf("  event %s\n", FormatCommand(event).c_str());
  CGameScreen::OnEvent(event);
}

bool CTracedGameScreen::RunStateLabel(const CScriptCommand& command) {
  const bool ran = CGameScreen::RunStateLabel(command);
  std::printf("  label %s%s\n", FormatCommand(command).c_str(), ran ? "" : " (none)");
  return ran;
}

std::int32_t CTracedGameScreen::OnEnterState(std::int32_t state) {
  std::printf("  enter state %d\n", state);
  return CGameScreen::OnEnterState(state);
}

void CTracedGameScreen::OnLeaveState(std::int32_t state) {
  std::printf("  leave state %d\n", state);
  CGameScreen::OnLeaveState(state);
}

void CTracedGameScreen::OnKeyFunction(std::int32_t function) { std::printf("  key function %d\n", function); }
