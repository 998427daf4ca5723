#pragma once

// Source-file ids of the adventure compiler's boxes.
inline constexpr int kAdvCompilerFileId = 38140;     // the compiler, its line readers and argument readers
inline constexpr int kAdvActionBlockFileId = 38142;  // action-block commands
inline constexpr int kAdvEffectFileId = 38143;       // flip-block, message, text and balloon commands; effects
inline constexpr int kAdvMainCommandFileId = 38144;  // main-map commands
inline constexpr int kAdvDirectiveFileId = 38145;    // control commands and directives
inline constexpr int kAdvStatementFileId = 38163;    // adventure statements of the engine script
