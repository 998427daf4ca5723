#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "09-scene/threads/CScriptThread.h"

// The script threads a script host runs: in insertion order, the named ones also by name. The host updates the
// list once per frame with its elapsed time; a thread with no code left is then removed.
class CNodeUpdateList {
 public:
  CNodeUpdateList() = default;
  CNodeUpdateList(const CNodeUpdateList&) = delete;
  CNodeUpdateList& operator=(const CNodeUpdateList&) = delete;
  // Threads are destroyed without being told that they end.
  virtual ~CNodeUpdateList() = default;

  void Add(std::unique_ptr<CScriptThread> thread) { Insert(std::move(thread), std::string()); }
  // A thread of the same name is ended and destroyed first.
  void AddNamed(std::unique_ptr<CScriptThread> thread, const std::string& name) {
    if (name.empty()) {
      Add(std::move(thread));
      return;
    }
    RemoveByName(name);
    names_[name] = thread.get();
    Insert(std::move(thread), name);
  }
  void RemoveByName(std::string_view name) {
    auto found = names_.find(name);
    if (found == names_.end()) {
      return;
    }
    CScriptThread* thread = found->second;
    names_.erase(found);
    for (std::unique_ptr<CScriptThread>& item : items_) {
      if (item.get() == thread) {
        End(item);
        break;
      }
    }
    Compact();
  }
  // Runs every thread in list order and removes those left idle; threads added meanwhile run in the same pass.
  void Update(std::uint32_t ms) {
    CPass pass(*this);
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i] == nullptr) {
        continue;
      }
      items_[i]->Run(ms);
      if (items_[i] != nullptr && items_[i]->IsIdle()) {
        auto named = names_.find(items_[i]->GetName());
        if (named != names_.end() && named->second == items_[i].get()) {
          names_.erase(named);
        }
        End(items_[i]);
      }
    }
  }

  // The smallest next-event time among the threads, ignoring 0 and 0xFFFFFFFF (no known moment); 0 when none
  // gives one. The host cuts its time steps there, so that a thread's event lands at its moment inside a frame.
  std::uint32_t GetNextEventTime() const {
    std::uint32_t next = 0;
    for (const std::unique_ptr<CScriptThread>& item : items_) {
      if (item == nullptr) {
        continue;
      }
      const std::uint32_t time = item->GetNextEventTime();
      if (time != 0 && time != 0xFFFFFFFFu && (next == 0 || time < next)) {
        next = time;
      }
    }
    return next;
  }
  // Destroys every thread without telling it that it ends (the host is going away); the names are forgotten too.
  void DeleteNodeList() {
    for (std::unique_ptr<CScriptThread>& item : items_) {
      if (item != nullptr) {
        ended_.push_back(std::move(item));
      }
    }
    names_.clear();
    Compact();
  }

  int Count() const {
    int count = 0;
    for (const std::unique_ptr<CScriptThread>& item : items_) {
      count += item != nullptr ? 1 : 0;
    }
    return count;
  }
  CScriptThread* Find(std::string_view name) const {
    auto found = names_.find(name);
    return found != names_.end() ? found->second : nullptr;
  }
  const std::map<std::string, CScriptThread*, std::less<>>& GetNamed() const { return names_; }

 private:
  void Insert(std::unique_ptr<CScriptThread> thread, std::string name) {
    CScriptThread* added = thread.get();
    added->SetName(std::move(name));
    added->SetList(this);
    items_.push_back(std::move(thread));
    // The start runs the thread's first statements, which may remove threads, itself included.
    CPass pass(*this);
    added->Start();
  }
  // While a pass runs threads, threads removed from the list (possibly the running one) are kept until it ends.
  class CPass {
   public:
    explicit CPass(CNodeUpdateList& list) : list_(list) { ++list_.updating_; }
    ~CPass() {
      --list_.updating_;
      list_.Compact();
    }
    CPass(const CPass&) = delete;
    CPass& operator=(const CPass&) = delete;

   private:
    CNodeUpdateList& list_;
  };

  // Takes the thread out of its slot, tells it that it ends and stops its script, so that a thread removed while it
  // runs executes nothing more; it is destroyed once no pass runs it.
  void End(std::unique_ptr<CScriptThread>& slot) {
    ended_.push_back(std::move(slot));
    ended_.back()->OnEnd();
    ended_.back()->Stop();
  }
  // Drops the emptied slots and destroys the ended threads, unless a pass is still running them.
  void Compact() {
    if (updating_ == 0) {
      std::erase(items_, nullptr);
      ended_.clear();
    }
  }

  std::vector<std::unique_ptr<CScriptThread>> items_;
  std::map<std::string, CScriptThread*, std::less<>> names_;
  std::vector<std::unique_ptr<CScriptThread>> ended_;
  int updating_ = 0;
};
