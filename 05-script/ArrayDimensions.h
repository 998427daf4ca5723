#pragma once

#include <cstdint>
#include <vector>

#include "05-script/CScriptValue.h"

// The array suffixes of a declaration, outermost first: `int $a[3][4]` has the sizes (3, 4) and the type vector of
// vector of int. A size of -1 (written `[]`) takes any length.
using CArrayDims = std::vector<std::int32_t>;

// Gives every dimension that has a size, from depth on, that many default elements of the vector's element type,
// recursively. A value that is not a vector where a dimension stands is left as it is.
void AllocateArrayDims(const CArrayDims& dims, CScriptValue& value, std::size_t depth = 0);

// Whether every dimension with a size, from depth on, matches the length of the vector at that depth, and every
// element the deeper dimensions.
bool CheckArrayDims(const CArrayDims& dims, const CScriptValue& value, std::size_t depth = 0);
