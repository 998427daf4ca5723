#pragma once

#include "02-base/errors/ErrorReport.h"

// Source-file ids of the story flow's boxes.
inline constexpr int kStoryCompilerFileId = 38161;     // the compiler, its step readers, deferred-step builds
inline constexpr int kStoryInstructionFileId = 38155;  // the instruction classes
inline constexpr int kStoryMethodFileId = 38159;       // method records and the binding of a call's arguments
inline constexpr int kStoryScreenFileId = 38197;       // the story screen

// A syntax error of the story compiler at one of its lines.
[[noreturn]] inline void Sintax(int line) { RaiseSintaxError(kStoryCompilerFileId, line); }
