// The per-user settings file, which anyone can edit: values are looked up by key and name in whatever it holds, and
// are found or not, never a crash or a hang.
#include <cstdint>
#include <utility>

#include "01-platform/SettingsStore.h"
#include "fuzz/support/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const CFuzzFolder folder("SettingsStore");
  platform::OverrideSettingsStoreFolder(folder.Host().string());
  folder.Write("settings.ini", data, size);
  const std::pair<const char*, const char*> lookups[] = {
      {"Software\\A", "UserData"}, {"SOFTWARE\\b\\", "userdata"}, {"", ""}, {"\\", "="}, {"Software\\C", "Other"},
  };
  for (const auto& [key, name] : lookups) {
    (void)platform::ReadSettingString(key, name);
  }
  return 0;
}
