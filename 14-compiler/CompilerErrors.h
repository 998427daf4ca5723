#pragma once

#include <string_view>

#include "02-base/errors/ErrorReport.h"

// Source-file ids of the compiler's boxes, and the lines of the checks that have no number of their own.
inline constexpr int kCompilerFileId = 20552;      // files, modules, declarations, blocks
inline constexpr int kDecorFileId = 20554;         // decor motion commands
inline constexpr int kArgumentFileId = 20555;      // parameter lists, scope qualifiers
inline constexpr int kCreateFileId = 20557;        // Create commands and their option words
inline constexpr int kOtherCommandFileId = 20558;  // the other commands (threads, system, text, focus)
inline constexpr int kControlFileId = 20556;       // keyword statements
inline constexpr int kStatementFileId = 20559;     // the statement parser and its tables
inline constexpr int kSoundCommandFileId = 20560;  // the sound commands' keywords
inline constexpr int kDeclarationFileId = 20561;   // declarations and compile-time expressions

inline constexpr int kIncludeCycleLine = 651;   // an include that leads back to a file being read
inline constexpr int kLabelTooLongLine = 1049;  // a label longer than the program counter can address
inline constexpr int kNestingLine = 425;        // template arguments nested too deep
inline constexpr int kArraySizeLine = 497;      // an array suffix that is not closed, or too large
inline constexpr int kNotConstantLine = 438;    // an expression that must be fixed while compiling is not
inline constexpr int kBlockNestingLine = 1280;  // blocks nested too deep

// The place where a new entry of that name goes in an ordered table, found by the same search that refuses a name
// the table holds already (a Sintax Error under fileId and clashLine). The place stays valid for emplace_hint while
// nothing is added to the table.
template <class Table>
auto FreePlaceFor(Table& table, std::string_view name, int fileId, int clashLine) {
  const auto place = table.lower_bound(name);
  if (place != table.end() && place->first == name) {
    RaiseSintaxError(fileId, clashLine);
  }
  return place;
}
