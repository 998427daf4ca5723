#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CScriptValue;

// The checks of names that command arguments carry (node paths, threads, sound channels) and the readers of
// structured arguments (curve points, number groups, an int that may be "Invalid"). Each returns normally or ends
// compiling with a "Sintax Error" of its own line. Shift-JIS two-byte characters are always allowed; a lead byte
// at the very end is an error.

void CheckNodeName(std::string_view name);
// Comma-separated node paths with "*" patterns; the empty string passes.
void CheckNodeTargets(std::string_view targets);
void CheckThreadName(std::string_view name);
void CheckThreadTargets(std::string_view targets);
// One channel ("BGM1", "SE0") or, from language level 600, a group path with "/".
void CheckChannelName(std::string_view name, int level);
// Comma-separated channels, "*" and "BGM*"-style kinds, or (level 600) group paths.
void CheckChannelTargets(std::string_view targets, int level);

struct CPoint2i {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
using CPoint3d = std::array<double, 3>;

// The points of MoveBezier (anchors in parentheses, control points in braces), MoveHermite (points and tangents)
// and MoveBSpline, from their text form or a vector of int pairs; the command's count rule is checked.
std::vector<CPoint2i> ReadBezierPoints(const CScriptValue& value);
std::vector<CPoint2i> ReadHermitePoints(const CScriptValue& value);
std::vector<CPoint2i> ReadBSplinePoints(const CScriptValue& value);
// A vector of vectors of two ints.
std::vector<CPoint2i> ReadPointVector(const CScriptValue& value);
// A vector of vectors of three floats, at least two.
std::vector<CPoint3d> ReadPoint3DList(const CScriptValue& value);
// "a, b" gives (a, a, b, b); "a, b, c, d" the four; "" four zeros.
std::array<std::int32_t, 4> ReadNumberPairs(const std::string& text);
// An int (present) or the string "Invalid" (0, absent).
std::int32_t ReadIntOrInvalid(const CScriptValue& value, bool& present);
