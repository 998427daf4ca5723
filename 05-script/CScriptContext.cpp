/*
 * Gives contexts neutral defaults for the optional hooks: notifications are dropped, nothing
 * blocks the script, and input counts as a decision on a left click, Return or Space. A context
 * overrides just the hooks it needs, and since these bodies keep no state, an override has no base
 * call to preserve.
 */
#include "05-script/CScriptContext.h"

namespace {
// The Windows message WM_LBUTTONDOWN; the two below are the virtual keys VK_RETURN and VK_SPACE.
constexpr std::int32_t kLeftButtonDown = 0x201;
constexpr std::int32_t kKeyReturn = 13;
constexpr std::int32_t kKeySpace = 32;

// Shared by the decide, select and game key tests, so a change here alters all three defaults.
bool IsDefaultDecideKey(std::int32_t key) { return key == kKeyReturn || key == kKeySpace; }
}  // namespace

void CScriptContext::BeginReady(std::int32_t) {}
void CScriptContext::EndReady() {}
bool CScriptContext::CanProceed() { return true; }
void CScriptContext::SetResumePoint(const CScriptPassPoint&) {}
void CScriptContext::ClearResumePoint(const CScriptPassPoint&) {}
// Leaves the options as the caller preset them.
void CScriptContext::GetBackLogOptions(CBackLogOptions&) {}
void CScriptContext::AddBackLogEntry(const std::vector<std::string>&, const std::string&,
                                     const std::vector<std::string>&, bool, bool) {}
void CScriptContext::PlayTextVoice(const std::vector<std::string>&, const std::vector<std::string>&) {}
void CScriptContext::RegisterMessageText(CNodeBase*) {}
void CScriptContext::SetMessageEndPoint(CNodeBase*, CScriptPoint, std::int32_t) {}
void CScriptContext::UnregisterMessageText(CNodeBase*) {}
void CScriptContext::PassPosition(const CScriptPassPoint&) {}
void CScriptContext::OnKeyWaitBegin() {}
void CScriptContext::OnKeyWaitEnd() {}
// Wheel turns arrive as -1 or 1 and so don't match: by default they never end a wait.
bool CScriptContext::IsDecideMessage(std::int32_t message) { return message == kLeftButtonDown; }
bool CScriptContext::IsDecideKey(std::int32_t virtualKey) { return IsDefaultDecideKey(virtualKey); }
void CScriptContext::BeginSelect(CSelectAction*) {}
void CScriptContext::EndSelect(CSelectAction*, const std::string&) {}
void CScriptContext::CancelSelect(CSelectAction*) {}
bool CScriptContext::IsSelectMessage(std::int32_t message) { return message == kLeftButtonDown; }
bool CScriptContext::IsSelectKey(std::int32_t virtualKey) { return IsDefaultDecideKey(virtualKey); }
bool CScriptContext::IsInputLocked() { return false; }
bool CScriptContext::TestGameMessage(std::int32_t message) { return message == kLeftButtonDown; }
bool CScriptContext::TestGameKey(std::int32_t virtualKey) { return IsDefaultDecideKey(virtualKey); }
void CScriptContext::NotifyImagePath(const CPath&) {}
void CScriptContext::RegisterNode(CNodeBase*) {}
// Has to be negative, since 0 would be a real elapsed time and would hold the node still.
std::int32_t CScriptContext::OverrideElapsed(CNodeBase*, std::uint32_t) { return -1; }
void CScriptContext::UnregisterNode(CNodeBase*) {}
void CScriptContext::OnActionFinished(CNodeBase*, std::int32_t) {}
void CScriptContext::NodeRenamed(CNodeBase*, const std::string&) {}
void CScriptContext::OnThreadStart(CScriptThread*) {}
void CScriptContext::OnThreadEnd(CScriptThread*) {}
