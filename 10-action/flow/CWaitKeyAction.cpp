/*
 * Stops the context and listens for input until a decide input arrives or the limit passes.
 * HandleMessage only records the hit; the next Step acts on it and ends the wait. Cancel undoes
 * what Start did: it reports the end of the key wait, removes the listener and lets the context
 * run.
 */
#include "10-action/flow/CWaitKeyAction.h"

#include "05-script/CScriptContext.h"
#include "07-app/ProgramMessages.h"

namespace {
// Listeners of key waits come after the others.
constexpr int kWaitKeyPriority = -1000;
}  // namespace

// A wait destroyed while registered must take itself off, or the context would keep a dangling
// listener.
CWaitKeyAction::~CWaitKeyAction() {
  if (listening_ && context_ != nullptr) {
    context_->RemoveMessageListener(this);
  }
}

void CWaitKeyAction::Start(CScriptContext& context) {
  hit_ = false;
  elapsed_ = 0;
  context_ = &context;
  context.SetActive(false);
  context.AddMessageListener(this, kWaitKeyPriority);
  listening_ = true;
  context.OnKeyWaitBegin();
}

void CWaitKeyAction::Step(std::uint32_t ms) {
  if (context_ == nullptr) {
    return;
  }
  elapsed_ += ms;
  // The limit must be exceeded: 1000 still holds at 1000 ms and ends at 1001. A negative limit
  // never ends the wait.
  if (hit_ || (limit_ >= 0 && elapsed_ > static_cast<std::uint32_t>(limit_))) {
    context_->CancelWait();
  }
}

void CWaitKeyAction::Cancel() {
  if (context_ == nullptr) {
    return;
  }
  context_->OnKeyWaitEnd();
  if (listening_) {
    context_->RemoveMessageListener(this);
    listening_ = false;
  }
  context_->SetActive(true);
}

int CWaitKeyAction::HandleMessage(platform::WindowHandle /*window*/, std::uint32_t message, platform::WPARAM wParam,
                                  platform::LPARAM /*lParam*/) {
  if (context_ == nullptr) {
    return 0;
  }
  bool decide = false;
  switch (message) {
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_MBUTTONDOWN:
      decide = context_->IsDecideMessage(static_cast<std::int32_t>(message));
      break;
    case platform::WM_MOUSEWHEEL: {
      // Whole notches only: a turn of less than one notch is no input.
      const int notches = platform::WheelNotches(wParam);
      if (notches != 0) {
        // Only the sign counts, so three notches ask the same question as one.
        decide = context_->IsDecideMessage(notches > 0 ? -1 : 1);
      }
      break;
    }
    case kMsgKeyPressed:
    case kMsgKeyRepeated:
      decide = context_->IsDecideKey(static_cast<std::int32_t>(wParam));
      break;
    default:
      break;
  }
  if (decide) {
    hit_ = true;
  }
  return decide ? 1 : 0;
}
