#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "05-script/CScriptValue.h"

// The case values of one story switch, for the check that no two are equal (CScriptValue::IsEqual). They are kept by
// a hash that equal values share, so that a new value is compared only with the few earlier ones that may equal it
// and a switch of many cases compiles in time linear in their number.
class CStoryCaseValues {
 public:
  // Whether an earlier value IsEqual to value. The candidates are compared in the order they came, as a walk over
  // every earlier value would meet them (a kind that IsEqual refuses fails the same way).
  bool ContainsEqual(const CScriptValue& value) const;
  void Add(const CScriptValue& value);

 private:
  std::vector<CScriptValue> values_;
  std::unordered_multimap<std::size_t, std::size_t> byHash_;
};
