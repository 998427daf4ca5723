#include "15-game/adventure/runtime/AdvTextSetup.h"

#include "02-base/errors/ErrorReport.h"
#include "02-base/text/SjisString.h"
#include "07-app/config/GameConfig.h"
#include "11-textnodes/CText.h"
#include "15-game/adventure/runtime/CAdventureView.h"
#include "15-game/data/CGameDatabase.h"

namespace {
constexpr int kMaxUnderscores = 100;
constexpr const char* kFieldFolder = "Space/Field/";
}  // namespace

const CCharacterDef* FindSingleSpeaker(const std::vector<std::string>& ids) {
  return ids.size() == 1 ? &GetGameDatabase().GetTables().FindCharacter(ids.front()) : nullptr;
}

const CStyleDef& ChooseTextStyle(const std::string& named, const CCharacterDef* speaker,
                                 const std::string CCharacterDef::*characterStyle, const char* fallback) {
  const CDefinitionTables& tables = GetGameDatabase().GetTables();
  if (!named.empty()) {
    return tables.FindStyle(named);
  }
  return tables.FindStyle(speaker != nullptr ? speaker->*characterStyle : std::string(fallback));
}

double TypingFactor() { return GetGameConfig().MessageSpeed == 10.0f ? 0.0 : 1.0; }

bool IsVoiceLonger(std::int32_t length, std::int64_t typing) { return length != 0 && typing != -1 && typing < length; }

void ApplyTextStyle(CText& text, const CStyleDef& style) {
  CText::Settings& settings = text.GetSettings();
  settings.baseStyle = style.style;
  settings.layout.charSpace = style.charSpace;
  settings.layout.lineSpace = style.lineSpace;
  settings.layout.lineMin = style.lineMin;
  settings.rubyOffset = style.rubyOffset;
  settings.rubySize = style.rubySize;
}

std::string MakeFieldPath(CAdventureView& view, const std::string& name, const char* numbered, std::int32_t& counter,
                          int fileId, int line) {
  if (!name.empty()) {
    return kFieldFolder + name;
  }
  std::string path = kFieldFolder + FormatString("%s%d", numbered, counter);
  ++counter;
  for (int appended = 0; view.ExistsByPath(path); ++appended) {
    if (appended == kMaxUnderscores) {
      RaiseInternalError(fileId, line);
    }
    path += '_';
  }
  return path;
}
