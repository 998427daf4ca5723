// The readers of "Config.ini" and "VPConfig.ini" over arbitrary bytes: no crash, no hang, and whatever they read
// is written back as a text that reads to the same settings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "07-app/config/GameConfig.h"
#include "07-app/config/SystemConfig.h"

namespace {

void ConfigTextCheck(bool condition) {
  if (!condition) {
    __builtin_trap();
  }
}

class Voices : public IVoiceUnitList {
 public:
  std::vector<std::string> GetVoiceUnitIds() const override { return {"A", "Hinata", "VeryLongUnitName18"}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  CSystemConfig system;
  ParseSystemConfig(text, system);
  CSystemConfig systemAgain;
  ParseSystemConfig(FormatSystemConfig(system), systemAgain);
  ConfigTextCheck(systemAgain == system);

  Voices voices;
  CGameConfig game;
  ParseGameConfig(text, game, &voices);
  CGameConfig gameAgain;
  ParseGameConfig(FormatGameConfig(game), gameAgain, &voices);
  // Floats keep two decimals in the file: the record may move once, the text it gives may not.
  const std::string written = FormatGameConfig(gameAgain);
  CGameConfig gameThird;
  ParseGameConfig(written, gameThird, &voices);
  ConfigTextCheck(FormatGameConfig(gameThird) == written);
  return 0;
}
