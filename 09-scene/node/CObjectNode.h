#pragma once

#include <cstdint>
#include <memory>

#include "07-app/MessageListener.h"
#include "09-scene/threads/CScriptObject.h"

// The script object that CreateObject places in a stage (type 3009), and the base of the controls. While it is in
// the tree and not suspended it listens to the window's messages through its owner host, so that its class can
// react to a change of the settings with an "OnConfig_Changed" label.
class CObjectNode : public CScriptObject {
 public:
  static constexpr std::int32_t kTypeCode = 3009;
  static constexpr const char* kConfigChangedEvent = "OnConfig_Changed";

  CObjectNode(std::int32_t x, std::int32_t y, std::int32_t depth, CPath scriptPath, CScriptCommand creation);
  // Copies the script object's copy and the listener priority.
  CObjectNode(const CObjectNode& other);
  ~CObjectNode() override;

  // The script object's reset (class, constructor), then the node starts listening.
  void Reset() override;
  void Finalize() override;
  // Only a node that was in the tree stops (and stops listening).
  void StopAllActions() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  void Suspend() override;
  void Resume() override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }

 protected:
  // Every message is offered here and left to the other listeners (0): a settings change raises the event.
  virtual int OnWindowMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                              platform::LPARAM lParam);
  void StartListening();
  void StopListening();

 private:
  class CListener final : public CMessageListener {
   public:
    explicit CListener(CObjectNode& node) : node_(node) {}
    int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                      platform::LPARAM lParam) override {
      return node_.OnWindowMessage(window, message, wParam, lParam);
    }

   private:
    CObjectNode& node_;
  };

  CListener listener_{*this};
  // The priority of the node's entry in its host's listener chain.
  std::int32_t listenerPriority_ = 0;
  // Whether the node has been entered into a tree (its listener may be registered).
  bool entered_ = false;
};
