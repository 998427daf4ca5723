/*
 * Ties a message listener on the owner host to the life of a script object. Reset and Resume
 * register it; Finalize, Suspend and StopAllActions remove it. Its messages arrive at
 * OnWindowMessage, which turns a settings change into a script request.
 */
#include "09-scene/node/CObjectNode.h"

#include "07-app/config/ConfigChange.h"

CObjectNode::CObjectNode(std::int32_t x, std::int32_t y, std::int32_t depth, CPath scriptPath, CScriptCommand creation)
    : CScriptObject(x, y, depth, std::move(scriptPath), std::move(creation)) {}

// listener_ is not copied: the new node's listener is bound to itself and starts unregistered,
// with entered_ false.
CObjectNode::CObjectNode(const CObjectNode& other) : CScriptObject(other), listenerPriority_(other.listenerPriority_) {}

CObjectNode::~CObjectNode() {
  // A destructor cannot pass an error on; whatever the script's end reports has been shown by then.
  try {
    if (entered_) {
      StopListening();
    }
    // Called on the base directly, so it runs even for a node that was never reset.
    CScriptObject::StopAllActions();
  } catch (...) {
  }
}

std::unique_ptr<CNodeBase> CObjectNode::Clone() const { return std::make_unique<CObjectNode>(*this); }

void CObjectNode::StartListening() {
  if (CScriptContext* owner = GetOwnerHost()) {
    owner->AddMessageListener(&listener_, listenerPriority_);
  }
}

void CObjectNode::StopListening() {
  if (CScriptContext* owner = GetOwnerHost()) {
    owner->RemoveMessageListener(&listener_);
  }
}

void CObjectNode::Reset() {
  CScriptObject::Reset();
  entered_ = true;
  // One entry however often the node is reset.
  StopListening();
  StartListening();
}

void CObjectNode::Finalize() {
  // The listener goes first, so that no message is passed on while the script object ends.
  StopListening();
  CScriptObject::Finalize();
}

void CObjectNode::StopAllActions() {
  if (!entered_) {
    return;
  }
  StopListening();
  CScriptObject::StopAllActions();
}

void CObjectNode::Suspend() {
  StopListening();
  CScriptObject::Suspend();
}

void CObjectNode::Resume() {
  CScriptObject::Resume();
  StopListening();
  StartListening();
}

int CObjectNode::OnWindowMessage(platform::WindowHandle /*window*/, std::uint32_t message, platform::WPARAM /*wParam*/,
                                 platform::LPARAM /*lParam*/) {
  if (message == kMsgConfigChanged) {
    Request(CScriptCommand(kConfigChangedEvent));
  }
  return 0;
}
