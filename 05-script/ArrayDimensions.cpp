/*
 * Walks nested vectors one dimension per recursion level, either sizing them or comparing their
 * sizes.
 */
#include "05-script/ArrayDimensions.h"

#include "05-script/CScriptVector.h"

void AllocateArrayDims(const CArrayDims& dims, CScriptValue& value, std::size_t depth) {
  if (depth >= dims.size()) {
    return;
  }
  CScriptVector* vector = value.GetVector();
  if (vector == nullptr) {
    return;
  }
  if (dims[depth] >= 0) {
    vector->Resize(dims[depth]);
  }
  // Goes by the actual size, so an unsized dimension keeps its elements and still has their inner
  // vectors sized.
  for (int i = 0; i < vector->Size(); ++i) {
    AllocateArrayDims(dims, *vector->At(i), depth + 1);
  }
}

bool CheckArrayDims(const CArrayDims& dims, const CScriptValue& value, std::size_t depth) {
  if (depth >= dims.size()) {
    return true;
  }
  const CScriptVector* vector = value.GetVector();
  if (vector == nullptr) {
    return false;
  }
  if (dims[depth] >= 0 && vector->Size() != dims[depth]) {
    return false;
  }
  // An empty vector passes whatever the deeper sizes are.
  for (int i = 0; i < vector->Size(); ++i) {
    if (!CheckArrayDims(dims, *vector->At(i), depth + 1)) {
      return false;
    }
  }
  return true;
}
