#pragma once

#include <list>

// A flag and a list of objects that the list refers to but does not own: clearing it or destroying it leaves the
// objects alone. The script-handler dispatcher keeps its pending targets in one.
template <typename T>
class CObjectList {
 public:
  ~CObjectList() {
    flag_ = false;
    items_.clear();
  }

  void Append(T* item) { items_.push_back(item); }
  void Clear() { items_.clear(); }
  bool IsEmpty() const { return items_.empty(); }
  const std::list<T*>& Items() const { return items_; }
  std::list<T*>& Items() { return items_; }
  bool GetFlag() const { return flag_; }
  void SetFlag(bool flag) { flag_ = flag; }

 private:
  bool flag_ = false;
  std::list<T*> items_;
};
