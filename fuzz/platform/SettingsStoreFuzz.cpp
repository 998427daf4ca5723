// The per-user settings file, which anyone can edit: values are looked up by key and name in whatever it holds, and
// are found or not, never a crash or a hang.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/SettingsStore.h"

namespace {

// The folder the settings file is written to, made once and removed when the run ends.
class StoreFolder {
 public:
  StoreFolder()
      : host_(std::filesystem::temp_directory_path() / ("mq-fuzz-settings-" + std::to_string(std::random_device()()))) {
    std::filesystem::create_directories(host_);
    platform::OverrideSettingsStoreFolder(host_.string());
  }
  ~StoreFolder() {
    platform::OverrideSettingsStoreFolder(std::nullopt);
    std::error_code ignored;
    std::filesystem::remove_all(host_, ignored);
  }

  void Write(const std::uint8_t* data, std::size_t size) const {
    std::ofstream(host_ / "settings.ini", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

 private:
  std::filesystem::path host_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const StoreFolder folder;
  folder.Write(data, size);
  const std::pair<const char*, const char*> lookups[] = {
      {"Software\\A", "UserData"}, {"SOFTWARE\\b\\", "userdata"}, {"", ""}, {"\\", "="}, {"Software\\C", "Other"},
  };
  for (const auto& [key, name] : lookups) {
    (void)platform::ReadSettingString(key, name);
  }
  return 0;
}
