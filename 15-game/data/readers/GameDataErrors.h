#pragma once

// Source-file ids of the game database's boxes.
inline constexpr int kFilePathListFileId = 38031;   // "VPSystem/FilePath.txt"
inline constexpr int kDefinitionFileId = 38029;     // the generic reader, checked paths, conditions, declarations
inline constexpr int kVoiceFileId = 38037;          // voice groups and units
inline constexpr int kTablesFileId = 38027;         // the six definition tables
inline constexpr int kClassRegistryFileId = 38147;  // class-definition files
