#pragma once

#include <cstddef>
#include <list>
#include <utility>

// A doubly linked list that keeps the links it no longer uses and hands them out again, so that lists rebuilt every
// frame allocate nothing once they have grown. A pool limit caps the links the list keeps (-1 keeps every link).
template <class T>
class CPooledList {
 public:
  using iterator = typename std::list<T>::iterator;
  using const_iterator = typename std::list<T>::const_iterator;

  explicit CPooledList(int poolLimit = -1) : poolLimit_(poolLimit) {}
  // A copy holds the same elements in order under the same limit; the free links stay with the original.
  CPooledList(const CPooledList& other) : items_(other.items_), poolLimit_(other.poolLimit_) {}
  CPooledList& operator=(const CPooledList& other) {
    if (this != &other) {
      Clear();
      for (const T& value : other.items_) {
        PushBack(value);
      }
      poolLimit_ = other.poolLimit_;
    }
    return *this;
  }

  iterator PushBack(T value) { return Insert(items_.end(), std::move(value)); }
  iterator PushFront(T value) { return Insert(items_.begin(), std::move(value)); }

  // Unlinks the element and returns the one after it. The link is kept for reuse while the pool limit allows.
  iterator Remove(iterator link) {
    iterator next = std::next(link);
    if (poolLimit_ == -1 || static_cast<std::size_t>(poolLimit_) >= Allocated()) {
      free_.splice(free_.begin(), items_, link);
    } else {
      items_.erase(link);
    }
    return next;
  }

  // Every link goes to the free chain, which is then cut down to the pool limit.
  void Clear() {
    free_.splice(free_.begin(), items_);
    if (poolLimit_ != -1) {
      while (!free_.empty() && Allocated() > static_cast<std::size_t>(poolLimit_)) {
        free_.pop_back();
      }
    }
  }

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  T& front() { return items_.front(); }
  T& back() { return items_.back(); }
  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  // Links held, in use or free.
  std::size_t Allocated() const { return items_.size() + free_.size(); }

 private:
  iterator Insert(iterator position, T&& value) {
    if (free_.empty()) {
      return items_.insert(position, std::move(value));
    }
    free_.front() = std::move(value);
    items_.splice(position, free_, free_.begin());
    return std::prev(position);
  }

  std::list<T> items_;
  std::list<T> free_;
  int poolLimit_;
};
