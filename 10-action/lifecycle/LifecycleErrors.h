#pragma once

// Support codes of the node lifecycle actions: their source file, and the lines of their run-time checks.
inline constexpr int kLifecycleFileId = 20214;
inline constexpr int kCreateEmptyNameLine = 88;
inline constexpr int kInsertEmptyNameLine = 121;
inline constexpr int kDeleteTargetLine = 152;
inline constexpr int kOriginKindLine = 331;
inline constexpr int kOriginKeywordLine = 336;
