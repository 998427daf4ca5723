#pragma once

#include <cstdint>

#include "02-base/fs/FileContent.h"

class CPath;

// The disk side of the file layer's lookup, with the same conventions as the pack side (PackLookup.h).

// The file opened "rb"; start 0, size = the file's size. 0 ok; 1 the stream cannot be opened; 2 no such file.
int OpenDiskFile(const CPath& path, CFileStream& stream, std::uint32_t& start, std::uint32_t& size);

// The whole file. 0 ok; 1 cannot open; 2 size unknown; 3 no memory for it (or 4 GiB and more, or larger than
// largest); 4 read failed; 5 close failed.
int LoadDiskFile(const CPath& path, CFileContent& content, std::uint32_t largest = kLargestFileContent);
