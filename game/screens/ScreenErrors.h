#pragma once

// Source-file ids of the fatal and save-error boxes of the screens.
inline constexpr int kScreenFileId = 38167;
inline constexpr int kGameFunctionFileId = 38169;
