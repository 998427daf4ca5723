#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "02-base/serial/CBinaryStream.h"
#include "05-script/CScriptType.h"
#include "05-script/CScriptValue.h"
#include "05-script/ScriptMethod.h"

// Shared pieces of the container payloads (vector, list, set, map).

// The declared element type when it is fixed; otherwise the one type that every value has, else variant.
template <class Range, class Project>
CScriptType CommonElementType(const CScriptType& declared, const Range& range, Project project) {
  if (declared.GetKind() != kKindNone) {
    return declared;
  }
  auto it = std::begin(range);
  if (it == std::end(range)) {
    return CScriptType(kKindVariant);
  }
  const CScriptType& first = project(*it).GetType();
  for (++it; it != std::end(range); ++it) {
    if (!CScriptType::IsSame(first, project(*it).GetType())) {
      return CScriptType(kKindVariant);
    }
  }
  return first;
}

// Equal sizes and pairwise equal elements.
template <class Range, class Equal>
bool SequenceEqual(const Range& a, const Range& b, Equal equal) {
  if (std::size(a) != std::size(b)) {
    return false;
  }
  auto y = std::begin(b);
  for (auto x = std::begin(a); x != std::end(a); ++x, ++y) {
    if (!equal(*x, *y)) {
      return false;
    }
  }
  return true;
}

// The walk of "<" and "<=": the first pair that is less decides true, the first pair that is not less-or-equal
// decides false; a walk without decision compares the lengths.
template <class Range, class Less, class LessOrEqual>
bool SequenceLess(const Range& a, const Range& b, bool orEqual, Less less, LessOrEqual lessOrEqual) {
  auto x = std::begin(a);
  auto y = std::begin(b);
  for (; x != std::end(a) && y != std::end(b); ++x, ++y) {
    if (less(*x, *y)) {
      return true;
    }
    if (!lessOrEqual(*x, *y)) {
      return false;
    }
  }
  const bool aDone = x == std::end(a);
  const bool bDone = y == std::end(b);
  return orEqual ? aDone : aDone && !bDone;
}

// "<prefix><type,...>{a, b}" with each element printed by print.
template <class Range, class Print>
std::string ContainerText(std::string_view prefix, std::string_view types, const Range& range, Print print) {
  std::string text(prefix);
  text += '<';
  text += types;
  text += ">{";
  bool first = true;
  for (const auto& item : range) {
    if (!first) {
      text += ", ";
    }
    first = false;
    text += print(item);
  }
  text += '}';
  return text;
}

// Equality, order and text of a sequence of values (vector, list, set). A payload equals itself and is less
// or equal to itself without looking at its elements.
template <class Range>
bool ValuesEqual(const Range& a, const Range& b) {
  return &a == &b || SequenceEqual(a, b, [](const CScriptValue& x, const CScriptValue& y) { return x.IsEqual(y); });
}

template <class Range>
bool ValuesLess(const Range& a, const Range& b, bool orEqual) {
  if (&a == &b) {
    return orEqual;
  }
  return SequenceLess(a, b, orEqual, &CScriptValue::Less, &CScriptValue::LessOrEqual);
}

template <class Range>
std::string ValuesText(std::string_view prefix, const CScriptType& elementType, const Range& range) {
  return ContainerText(prefix, elementType.ToString(), range,
                       [](const CScriptValue& value) { return value.ToDebugString(); });
}

template <class Range>
CScriptType ValuesElementType(const CScriptType& declared, const Range& range) {
  return CommonElementType(declared, range, [](const CScriptValue& value) -> const CScriptValue& { return value; });
}

// Stored counts are signed 32-bit; a count of 0 or less reads nothing.
void WriteCount(CBinaryStream& stream, std::size_t count);
std::int32_t ReadCount(CBinaryStream& stream);

template <class Range>
void WriteValues(CBinaryStream& stream, const Range& range) {
  WriteCount(stream, std::size(range));
  for (const CScriptValue& value : range) {
    value.Write(stream);
  }
}

// Reads a count and that many whole values, handing each to add. Each value takes at least four bytes, so a count
// larger than the data ends in the stream's read error.
template <class Add>
void ReadValues(CBinaryStream& stream, Add add) {
  const std::int32_t count = ReadCount(stream);
  for (std::int32_t i = 0; i < count; ++i) {
    CScriptValue value;
    value.Serialize(stream);
    add(std::move(value));
  }
}

// Argument and result patterns of the container methods. An index is an int; an element, key or value argument
// must have exactly the container's element, key or value type unless that type is variant. Result types come
// from the container's static type.
enum class MethodArgs { None, Index, First, FirstAndSecond };
enum class MethodResult { Void, Int, Bool, First, Second };

CScriptType ContainerSignature(MethodArgs args, MethodResult result, std::span<const CScriptType> argTypes,
                               const CScriptType& containerType);

template <MethodArgs Args, MethodResult Result>
CScriptType ContainerSignatureOf(std::span<const CScriptType> argTypes, const CScriptType& containerType) {
  return ContainerSignature(Args, Result, argTypes, containerType);
}

// The element index of a positional method, or CException_Operate with an empty message when it lies outside
// 0..size-1.
std::size_t CheckedIndex(const CScriptValue& index, std::size_t size);

using MethodArgValues = std::span<const CScriptValue>;

// A container method object: the signature of its pattern, no side effects, and the call.
template <MethodArgs Args, MethodResult Result, class Receiver>
CScriptMethod<Receiver> ContainerMethod(typename CScriptMethod<Receiver>::CallFn call) {
  return {&ContainerSignatureOf<Args, Result>, false, call};
}
