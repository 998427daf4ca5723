// Runs one fuzz target over every file of its seed corpus folder, so the corpus is a regression test in every build.
// Every target is linked into this one program under its own name (the build renames each target's entry point).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#define X(name) extern "C" int MqFuzzCorpus_##name(const std::uint8_t* data, std::size_t size);
#include "CorpusTargets.inc"
#undef X

namespace {

using FuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

struct CorpusTarget {
  const char* name;
  FuzzEntry entry;
};

constexpr CorpusTarget kCorpusTargets[] = {
#define X(name) {#name, &MqFuzzCorpus_##name},
#include "CorpusTargets.inc"
#undef X
};

FuzzEntry FindTarget(const char* name) {
  for (const CorpusTarget& target : kCorpusTargets) {
    if (std::strcmp(target.name, name) == 0) {
      return target.entry;
    }
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <target> <corpus folder>\n", argv[0]);
    return 2;
  }
  const FuzzEntry run = FindTarget(argv[1]);
  if (run == nullptr) {
    std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
    return 2;
  }
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(argv[2], error)) {
    if (entry.is_regular_file()) {
      files.push_back(entry.path());
    }
  }
  if (error) {
    std::fprintf(stderr, "cannot list %s\n", argv[2]);
    return 2;
  }
  // The empty input is always a case.
  run(nullptr, 0);
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%zu corpus files ran\n", files.size());
  return 0;
}
