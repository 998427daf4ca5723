/*
 * Offers each message to the listeners in priority order and stops at the first non-zero result.
 * Since listeners may change the list while it is being walked, a depth counter tells whether a
 * dispatch is under way, and removals then only disable entries until the outermost one ends.
 */
#include "07-app/ListenerChain.h"

#include <algorithm>

CListenerChain::~CListenerChain() = default;

int CListenerChain::Dispatch(platform::WindowHandle window, std::uint32_t message, platform::WPARAM wParam,
                             platform::LPARAM lParam) {
  if (depth_ == 0) {
    cleanUp_ = false;
  }
  ++depth_;
  int result = 0;
  // List iterators stay valid while entries are inserted, and nothing is unlinked during a dispatch.
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    // Tested before the listener is touched, so one removed earlier in this dispatch is not called
    // again.
    if (!it->enabled) {
      continue;
    }
    result = it->listener->HandleMessage(window, message, wParam, lParam);
    if (result != 0) {
      break;
    }
  }
  --depth_;
  // An inner dispatch must not unlink: an outer loop may still stand on the disabled entry.
  if (depth_ == 0 && cleanUp_) {
    entries_.remove_if([](const Entry& e) { return !e.enabled; });
    cleanUp_ = false;
  }
  return result;
}

// Goes before the first lower priority: adding 5 to 10, 5, 0 puts it after the existing 5. During
// a dispatch, the new entry gets the current message only if it lands behind the one being called.
void CListenerChain::Add(int priority, CMessageListener* listener) {
  const auto at =
      std::find_if(entries_.begin(), entries_.end(), [priority](const Entry& e) { return e.priority < priority; });
  entries_.insert(at, Entry{true, listener, priority});
}

void CListenerChain::Disable(Entry& entry) {
  entry.enabled = false;
  cleanUp_ = true;
}

void CListenerChain::Remove(CMessageListener* listener) {
  if (depth_ > 0) {
    for (Entry& e : entries_) {
      if (e.listener == listener) {
        Disable(e);
      }
    }
    return;
  }
  entries_.remove_if([listener](const Entry& e) { return e.listener == listener; });
}

void CListenerChain::Clear() {
  if (depth_ > 0) {
    for (Entry& e : entries_) {
      Disable(e);
    }
    return;
  }
  entries_.clear();
}

// Entries disabled but not yet unlinked are left out.
int CListenerChain::CountListeners() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.enabled; }));
}
