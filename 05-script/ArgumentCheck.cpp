/*
 * Compares a call's argument types with the expected ones, pair by pair, and throws at the first
 * mismatch.
 */
#include "05-script/ArgumentCheck.h"

#include "02-base/errors/CException.h"

void CheckArgumentTypes(std::span<const CScriptType> argTypes, std::span<const std::int32_t> expectedKinds) {
  if (argTypes.size() != expectedKinds.size()) {
    throw CException_Operate();
  }
  // Moves in step with expectedKinds; the equal counts keep it inside argTypes, and with two empty
  // spans it is not read.
  const CScriptType* arg = argTypes.data();
  for (std::int32_t kind : expectedKinds) {
    if (kind != kKindVariant && !CScriptType::IsSame(*arg, CScriptType(kind))) {
      throw CException_Operate();
    }
    ++arg;
  }
}

void CheckArgumentTypesByType(std::span<const CScriptType> argTypes, std::span<const CScriptType> expectedTypes) {
  if (argTypes.size() != expectedTypes.size()) {
    throw CException_Operate();
  }
  for (std::size_t i = 0; i < argTypes.size(); ++i) {
    if (expectedTypes[i].GetKind() != kKindVariant && !CScriptType::IsSame(argTypes[i], expectedTypes[i])) {
      throw CException_Operate();
    }
  }
}
