#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "05-script/CScriptType.h"

// Checks the argument types of a call against expected kinds, one for one: variant (1001) takes any type, any
// other kind k only the plain type of kind k (no element types, no struct name). A wrong count or kind throws
// CException_Operate with an empty message.
void CheckArgumentTypes(std::span<const CScriptType> argTypes, std::span<const std::int32_t> expectedKinds);
inline void CheckArgumentTypes(std::span<const CScriptType> argTypes,
                               std::initializer_list<std::int32_t> expectedKinds) {
  CheckArgumentTypes(argTypes, std::span<const std::int32_t>(expectedKinds.begin(), expectedKinds.size()));
}

// The same against full types: an expected variant takes any type, any other must be IsSame.
void CheckArgumentTypesByType(std::span<const CScriptType> argTypes, std::span<const CScriptType> expectedTypes);
