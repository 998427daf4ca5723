/*
 * Holds what the container payloads share outside templates: the signature check of a method
 * pattern, the index check and the transfer of element counts. CheckedIndex throws on a bad
 * position, and the two count functions form a matching pair on the stream.
 */
#include "05-script/ContainerSupport.h"

#include "02-base/errors/CException.h"
#include "05-script/ArgumentCheck.h"

CScriptType ContainerSignature(MethodArgs args, MethodResult result, std::span<const CScriptType> argTypes,
                               const CScriptType& containerType) {
  switch (args) {
    case MethodArgs::None:
      CheckArgumentTypesByType(argTypes, {});
      break;
    case MethodArgs::Index:
      CheckArgumentTypes(argTypes, {kKindInt});
      break;
    // The expected type comes from the container, so a vector of int accepts an int argument here.
    case MethodArgs::First: {
      const CScriptType expected[] = {containerType.GetElementType(0)};
      CheckArgumentTypesByType(argTypes, expected);
      break;
    }
    case MethodArgs::FirstAndSecond: {
      const CScriptType expected[] = {containerType.GetElementType(0), containerType.GetElementType(1)};
      CheckArgumentTypesByType(argTypes, expected);
      break;
    }
  }
  switch (result) {
    case MethodResult::Void:
      return CScriptType(kKindVoid);
    case MethodResult::Int:
      return CScriptType(kKindInt);
    case MethodResult::Bool:
      return CScriptType(kKindBool);
    case MethodResult::First:
      return containerType.GetElementType(0);
    case MethodResult::Second:
      return containerType.GetElementType(1);
  }
  // Reached only by a result value outside the enumeration.
  return CScriptType();
}

std::size_t CheckedIndex(const CScriptValue& index, std::size_t size) {
  const std::int32_t i = index.GetInt();
  // The sign is tested before the cast to unsigned; with size 3 the indexes 0, 1 and 2 pass, and
  // an empty container accepts none.
  if (i < 0 || static_cast<std::size_t>(i) >= size) {
    throw CException_Operate();
  }
  return static_cast<std::size_t>(i);
}

void WriteCount(CBinaryStream& stream, std::size_t count) {
  // Transfer needs a variable of exactly the stored width, so the count is narrowed to 32 bits
  // first.
  auto stored = static_cast<std::int32_t>(count);
  stream.Transfer(stored);
}

std::int32_t ReadCount(CBinaryStream& stream) {
  std::int32_t count = 0;
  stream.Transfer(count);
  return count;
}
