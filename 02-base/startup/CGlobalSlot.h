#pragma once

#include <new>

// One long-lived program object that the start-up table constructs in place. The slot itself is plain static data
// (no constructor runs before main, no destructor runs at exit), so its life is exactly what the table gives it:
// from its row's initialiser to the exit action that row registers. Using it outside that life is an internal
// error.
class CGlobalSlotBase {
 public:
  // Without a start-up table (library tests, developer tools) a slot is constructed on its first use instead and
  // destroyed at exit, latest first. A program's table turns this off before its first row.
  static void SetConstructOnFirstUse(bool on);
  static bool ConstructsOnFirstUse();

 protected:
  // Ends the run with the "Internal Error" box.
  [[noreturn]] static void ReportDeadGlobal();
  // Registers the destroy action of a slot constructed on first use.
  static void RegisterFirstUse(void* slot, void (*destroy)(void* slot));
};

template <class T>
class CGlobalSlot : public CGlobalSlotBase {
 public:
  using Maker = void (*)(void* storage);

  constexpr CGlobalSlot() : make_(&MakeDefault) {}
  // For objects built with arguments: the maker placement-constructs the object into storage.
  explicit constexpr CGlobalSlot(Maker make) : make_(make) {}
  CGlobalSlot(const CGlobalSlot&) = delete;
  CGlobalSlot& operator=(const CGlobalSlot&) = delete;

  T& Get() {
    if (!alive_) [[unlikely]] {
      ConstructForFirstUse();
    }
    return *Object();
  }
  bool IsAlive() const { return alive_; }

  void Construct() {
    if (alive_) {
      return;
    }
    make_(storage_);
    alive_ = true;
  }
  void Destroy() {
    if (!alive_) {
      return;
    }
    // Dead before the destructor runs: what it calls must not find the object half destroyed.
    alive_ = false;
    Object()->~T();
  }

 private:
  static void MakeDefault(void* storage) { ::new (storage) T(); }
  static void DestroyErased(void* slot) { static_cast<CGlobalSlot*>(slot)->Destroy(); }

  void ConstructForFirstUse() {
    if (!ConstructsOnFirstUse()) {
      ReportDeadGlobal();
    }
    Construct();
    RegisterFirstUse(this, &DestroyErased);
  }

  T* Object() { return std::launder(reinterpret_cast<T*>(storage_)); }

  alignas(T) unsigned char storage_[sizeof(T)]{};
  bool alive_ = false;
  Maker make_;
};
