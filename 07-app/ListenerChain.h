#pragma once

#include <list>

#include "07-app/MessageListener.h"

// A priority-ordered list of message listeners, offered each message until one handles it. A chain is itself a
// listener, so chains nest. Listeners may add and remove listeners, themselves included, while a message is being
// dispatched: additions take effect at once, removals disable the entry at once and unlink it when the outermost
// dispatch of this chain ends. Listeners are not owned. Main thread only.
class CListenerChain : public CMessageListener {
 public:
  CListenerChain() = default;
  virtual ~CListenerChain();
  CListenerChain(const CListenerChain&) = delete;
  CListenerChain& operator=(const CListenerChain&) = delete;

  // The first non-zero result of an enabled listener, in descending priority (equal priorities in order of
  // addition), or 0.
  virtual int Dispatch(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                       platform::LPARAM lParam);
  int HandleMessage(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                    platform::LPARAM lParam) override {
    return Dispatch(window, message, wParam, lParam);
  }

  // The same listener may be added more than once; each addition is its own entry.
  void Add(int priority, CMessageListener* listener);
  // Removes every entry of the listener.
  void Remove(CMessageListener* listener);
  void Clear();

  // Enabled entries (for tests and diagnostics).
  int CountListeners() const;

 private:
  struct Entry {
    bool enabled;
    CMessageListener* listener;
    int priority;
  };

  void Disable(Entry& entry);

  std::list<Entry> entries_;
  int depth_ = 0;
  bool cleanUp_ = false;
};
