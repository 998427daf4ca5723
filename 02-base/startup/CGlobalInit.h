#pragma once

// What one row of a program's start-up table runs: the owner's initialiser and the exit action it registers.
// Owners export one of these per global; the programs' tables put them in order.
struct CGlobalInit {
  const char* name;
  // Null for static data, whose initial state is in the program image: the row only registers its exit action.
  void (*construct)();
  // Null when nothing is released at exit.
  void (*destroy)();
};

template <auto& Slot>
void ConstructGlobalSlot() {
  Slot.Construct();
}

template <auto& Slot>
void DestroyGlobalSlot() {
  Slot.Destroy();
}

// The row of an object held in a CGlobalSlot.
template <auto& Slot>
constexpr CGlobalInit GlobalSlotInit(const char* name) {
  return CGlobalInit{name, &ConstructGlobalSlot<Slot>, &DestroyGlobalSlot<Slot>};
}
