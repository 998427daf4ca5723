#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "01-platform/AtomicFileWriter.h"
#include "01-platform/FileSystem.h"
#include "02-base/text/SjisString.h"
#include "tests/02-base/pack/PackTestSupport.h"
#include "tests/15-game/data/DataTree.h"
#include "tests/support/SjisLiteral.h"

// A text of a tree as the game reads it: CP932 with CR LF.
inline std::string ShippedText(const std::string& utf8) {
  std::string bytes = Sjis(utf8);
  ReplaceAll(bytes, "\n", "\r\n");
  return bytes;
}

// The packs of a data tree, as the game is shipped: one per folder, "Folder/Sub" -> the bytes of "Folder/Sub.dat";
// texts (".txt") become CP932 with CR LF.
inline std::map<std::string, std::vector<std::uint8_t>> PackDataTree(const DataTree& tree) {
  std::map<std::string, std::vector<TestPackEntry>> entries;
  for (const auto& [path, content] : tree) {
    const std::size_t slash = path.rfind('/');
    const std::string bytes = path.ends_with(".txt") ? ShippedText(content) : content;
    entries[path.substr(0, slash)].push_back({path.substr(slash + 1), {bytes.begin(), bytes.end()}, true});
  }
  std::map<std::string, std::vector<std::uint8_t>> packs;
  for (const auto& [folder, files] : entries) {
    // A pack knows its own file name, without the folders above it.
    packs[folder] = BuildTestPack(folder.substr(folder.rfind('/') + 1) + ".dat", files);
  }
  return packs;
}

// Writes the tree's packs below the host folder, for the programs that play a test tree outside the tests (tools,
// benchmarks). False when a pack cannot be written.
inline bool WriteDataTreePacks(const DataTree& tree, const std::filesystem::path& root) {
  for (const auto& [folder, pack] : PackDataTree(tree)) {
    const std::filesystem::path file = root / (folder + ".dat");
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::optional<std::string> engine = platform::ToEnginePath(file.string());
    if (error || !engine ||
        platform::WriteFileAtomically(*engine, std::as_bytes(std::span(pack.data(), pack.size()))).result !=
            platform::AtomicWriteResult::kOk) {
      return false;
    }
  }
  return true;
}
