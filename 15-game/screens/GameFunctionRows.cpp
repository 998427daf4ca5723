/*
 * Builds the table of game functions that scripts can call: settings, decor names and actions,
 * voices, play statistics and game rules. Each row joins a name, argument kinds, a result type and
 * a side-effect flag to a handler. Signature checks the argument types and gives the result type;
 * Call narrows the environment to the game's own and runs the handler, which writes its answer
 * into the result. Handlers keep no state of their own and work on the global configuration,
 * database, save data and rule view. The table is built once, on first use.
 */
#include "15-game/screens/GameFunctionRows.h"

#include <algorithm>
#include <limits>

#include "02-base/errors/ErrorReport.h"
#include "02-base/misc/NamePath.h"
#include "02-base/path/CPath.h"
#include "02-base/system/Clock.h"
#include "05-script/ArgumentCheck.h"
#include "05-script/CScriptVector.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/GameConfig.h"
#include "07-app/config/SystemConfig.h"
#include "09-scene/node/CNodeBase.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/data/save/CShareData.h"
#include "15-game/screens/CDecorNameSets.h"
#include "15-game/screens/CGameCallEnvironment.h"
#include "15-game/screens/FavorQueries.h"
#include "15-game/screens/GameRuleView.h"
#include "15-game/screens/ScreenErrors.h"

namespace {

using Args = std::span<const CScriptValue>;

// Reading and writing a group volume share one helper, so each passes its own number to show in
// the error report which of them met a bad group name.
constexpr int kVoiceGroupGetLine = 277;
constexpr int kVoiceGroupSetLine = 639;
constexpr int kVoiceUnitGroupLine = 1158;
constexpr int kEnvironmentLine = 90;

// Decor actions of every slot; decors made silent are examined like any other.
constexpr std::int32_t kEveryActionSlot = 1;

void NotifyGameConfig() { SendConfigChange(kChangeGameConfig, 0); }

// ---- Settings. ----

template <float CGameConfig::*Member>
void GetFloatSetting(CScriptValue& result, CGameCallEnvironment&, Args) {
  result = MakeFloatValue(GetGameConfig().*Member);
}

// The member is a template argument, so each setting gets its own function with the handler's
// signature and no captured state.
template <bool CGameConfig::*Member>
void GetBoolSetting(CScriptValue& result, CGameCallEnvironment&, Args) {
  result = MakeBoolValue(GetGameConfig().*Member);
}

template <bool CGameConfig::*Member>
void SetBoolSetting(CScriptValue& result, CGameCallEnvironment&, Args args) {
  // Read without a check of count or kind: the handler relies on the caller having matched the
  // arguments to the row's declared kinds.
  GetGameConfig().*Member = args[0].GetBool();
  // Sent after the store, so a receiver that reads the configuration finds the new value. It is
  // sent even when the value did not change.
  NotifyGameConfig();
  result = MakeVoidValue();
}

// The voice playback modes are 1 to 3; anything else is stored as 2, as the settings file reader does, so that no
// later reader meets a mode it cannot handle.
template <int CGameConfig::*Member>
void SetVoiceMode(CScriptValue& result, CGameCallEnvironment&, Args args) {
  const std::int32_t mode = args[0].GetInt();
  // Modes 0 and 4 both become 2. The voice playback code ends the run on a VoicePlay outside 1 to
  // 3, so this substitution must stay.
  GetGameConfig().*Member = mode >= 1 && mode <= 3 ? mode : 2;
  NotifyGameConfig();
  result = MakeVoidValue();
}

template <int CGameConfig::*Member>
void GetIntSetting(CScriptValue& result, CGameCallEnvironment&, Args) {
  result = MakeIntValue(GetGameConfig().*Member);
}

// For settings that have a setter of their own. Nothing is limited, stored or announced here; all
// of that is left to the Setter.
template <void (*Setter)(float)>
void SetClampedFloat(CScriptValue& result, CGameCallEnvironment&, Args args) {
  Setter(static_cast<float>(args[0].GetFloat()));
  result = MakeVoidValue();
}

// Returns a reference so that one lookup serves both directions: the get row copies the value, the
// set row assigns through it. The names must match exactly, and any other group ends the run.
float& VoiceGroupVolume(const std::string& group, int line) {
  CGameConfig& config = GetGameConfig();
  if (group == "Male") {
    return config.VoiceMale;
  }
  if (group == "Female") {
    return config.VoiceFemale;
  }
  if (group == "Other") {
    return config.VoiceOther;
  }
  RaiseInternalError(kGameFunctionFileId, line);
}

float VoiceDetail(const std::string& unit) {
  const auto& volumes = GetGameConfig().VoiceVolumes;
  // Uses find rather than operator[], so that merely reading a unit's volume does not add an entry
  // to the settings. A unit without an entry plays at the neutral 1.0.
  const auto found = volumes.find(unit);
  return found != volumes.end() ? found->second : 1.0f;
}

void HideMouse(CScriptValue& result, CGameCallEnvironment&, Args args) {
  const bool hide = args[0].GetBool();
  bool& current = GetSystemConfig().IsHideCursor;
  // Only a real change is announced. The flag belongs to the system configuration, so it has its
  // own change code and carries the new value along, which is why the general bool setter does not
  // serve here.
  if (current != hide) {
    current = hide;
    SendConfigChange(kChangeHideCursor, hide ? 1 : 0);
  }
  result = MakeVoidValue();
}

void InitializeConfig(CScriptValue& result, CGameCallEnvironment&, Args) {
  // The game settings are reset and announced as one change. The four volumes are not covered by
  // that message and go through their own setters below.
  GetGameConfig().ResetBasic(&GetGameDatabase().GetVoiceTable());
  NotifyGameConfig();
  // Each setter stores 100 and tells the window only when the volume was something else.
  SetSEVolume(100);
  SetBGMVolume(100);
  SetVoiceVolume(100);
  SetSystemVolume(100);
  result = MakeVoidValue();
}

// ---- Decor names and actions. ----

template <CDecorNameSets::Kind Kind>
void EnumNames(CScriptValue& result, CGameCallEnvironment& env, Args) {
  // Names are answered relative to the calling decor. With a decor path of "A/B" the prefix is
  // "A/B/"; without a decor, or with an empty path, the names go out as they are stored.
  std::string prefix = env.GetDecor() != nullptr ? env.GetDecor()->GetPath() : std::string();
  // An empty path must stay empty: adding the slash would send every name through the
  // relative-path step below.
  if (!prefix.empty()) {
    prefix += "/";
  }
  const CScriptType element(kKindString);
  // The element type is given up front, so an empty name set still yields a vector of strings, as
  // the row declares.
  CScriptVector names(element);
  for (const std::string& name : env.GetNames().Get(Kind)) {
    names.PushBack(MakeStringValue(prefix.empty() ? name : MakeRelativePathBetween(prefix, name)));
  }
  result.SetVector(element, names);
}

void IsActiveDecor(CScriptValue& result, CGameCallEnvironment& env, Args args) {
  CNodeBase* decor = env.GetDecor();
  // A call made without a decor answers false instead of failing.
  result = MakeBoolValue(decor != nullptr && decor->IsActingByPath(args[0].GetString(), kEveryActionSlot, false));
}

void IsDoingDecor(CScriptValue& result, CGameCallEnvironment& env, Args args) {
  CNodeBase* decor = env.GetDecor();
  // Differs from the handler above only in the question put to the decor: this one tests the
  // action flag, that one asks whether the target is acting.
  result = MakeBoolValue(decor != nullptr && decor->TestActionFlagByPath(args[0].GetString(), kEveryActionSlot, false));
}

// ---- Game rules. ----

template <std::int32_t CHeroineRecord::*Member>
void HeroineValue(CScriptValue& result, CGameCallEnvironment&, Args args) {
  // The 0 stands whenever there is no rule view or the heroine has no record, so a script cannot
  // tell those cases from a real value of 0.
  std::int32_t value = 0;
  if (const IGameRuleView* view = GetGameRuleView()) {
    const std::int32_t index = view->HeroineIndexFromName(args[0].GetString());
    // The play keeps records for the first three heroines only; the others read as 0.
    if (index >= 0 && index < static_cast<std::int32_t>(CGameRuleProgress::kHeroineRecords)) {
      value = view->GetProgress().heroines[static_cast<std::size_t>(index)].*Member;
    }
  }
  result = MakeIntValue(value);
}

// The rows pass the list forms of the queries, so a script may name several favors separated by
// commas and gets true if one passes.
template <bool (*Query)(const std::string&)>
void FavorQuery(CScriptValue& result, CGameCallEnvironment&, Args args) {
  result = MakeBoolValue(Query(args[0].GetString()));
}

// The filter goes through unchanged, so "*" and lists of heroine names work from scripts as they
// do in the count functions.
template <std::int32_t (*Count)(const std::string&)>
void FavorCount(CScriptValue& result, CGameCallEnvironment&, Args args) {
  result = MakeIntValue(Count(args[0].GetString()));
}

// Adds the rows group by group. A row's declared result type must agree with the value its handler
// makes, because Signature reports the declared type without running the handler. The side-effect
// flag is true for the SetConfig rows and InitializeConfig and false for the rest, so a new row
// that changes anything needs true.
std::vector<CGameFunction> MakeRows() {
  const CScriptType kBool(kKindBool);
  const CScriptType kInt(kKindInt);
  const CScriptType kFloat(kKindFloat);
  const CScriptType kPercent(kKindPercent);
  const CScriptType kString(kKindString);
  const CScriptType kVoid(kKindVoid);
  const CScriptType kNames = CScriptType::MakeContainer(kKindVector, kKindString);
  using C = CGameConfig;
  const std::vector<std::int32_t> none;
  const std::vector<std::int32_t> oneBool{kKindBool};
  const std::vector<std::int32_t> oneInt{kKindInt};
  const std::vector<std::int32_t> oneFloat{kKindFloat};
  const std::vector<std::int32_t> oneString{kKindString};
  const std::vector<std::int32_t> stringFloat{kKindString, kKindFloat};

  std::vector<CGameFunction> rows;
  // Matches the number of rows added below, so the vector does not reallocate while filling. A
  // wrong number would cost only a reallocation.
  rows.reserve(67);
  const auto row = [&rows](std::string name, const std::vector<std::int32_t>& args, const CScriptType& result,
                           bool sideEffects, CGameFunction::Handler handler) {
    rows.emplace_back(std::move(name), args, result, sideEffects, handler);
  };

  row("GetConfig_MessageSpeed", none, kFloat, false, GetFloatSetting<&C::MessageSpeed>);
  row("GetConfig_ActionSpeed", none, kFloat, false, GetFloatSetting<&C::ActionSpeed>);
  row("GetConfig_AutoWait", none, kFloat, false, GetFloatSetting<&C::AutoWait>);
  row("GetConfig_SystemEffect", none, kBool, false, GetBoolSetting<&C::IsSystemEffect>);
  row("GetConfig_ADVEffect", none, kBool, false, GetBoolSetting<&C::IsADVEffect>);
  row("GetConfig_PageWait", none, kBool, false, GetBoolSetting<&C::IsPageWait>);
  row("GetConfig_AutoSkip", none, kBool, false, GetBoolSetting<&C::IsAutoSkip>);
  row("GetConfig_FullSkip", none, kBool, false, GetBoolSetting<&C::IsFullSkip>);
  row("GetConfig_ShortSkipAll", none, kBool, false, GetBoolSetting<&C::IsShortSkipAll>);
  row("GetConfig_HideControl", none, kBool, false, GetBoolSetting<&C::IsHideControl>);
  // Needs its own handler because this flag lives in the system configuration, while the templates
  // read members of the game configuration.
  row("GetConfig_HideMouse", none, kBool, false, [](CScriptValue& result, CGameCallEnvironment&, Args) {
    result = MakeBoolValue(GetSystemConfig().IsHideCursor);
  });
  row("GetConfig_HideArrow", none, kBool, false, GetBoolSetting<&C::IsHideArrow>);
  row("GetConfig_SimpleControl", none, kBool, false, GetBoolSetting<&C::IsSimpleControl>);
  row("GetConfig_WindowOpaque", none, kPercent, false, [](CScriptValue& result, CGameCallEnvironment&, Args) {
    // Stored as a fraction but answered as a percentage: 0.5 becomes 50.
    result = MakePercentValue(static_cast<double>(GetGameConfig().WindowOpaque) * 100.0);
  });
  row("GetConfig_VoiceGroup", oneString, kFloat, false, [](CScriptValue& result, CGameCallEnvironment&, Args args) {
    result = MakeFloatValue(VoiceGroupVolume(args[0].GetString(), kVoiceGroupGetLine));
  });
  row("GetConfig_VoiceDetail", oneString, kFloat, false, [](CScriptValue& result, CGameCallEnvironment&, Args args) {
    result = MakeFloatValue(VoiceDetail(args[0].GetString()));
  });
  row("GetConfig_VoiceContinue", none, kBool, false, GetBoolSetting<&C::IsVoiceContinue>);
  row("GetConfig_VoicePlay", none, kInt, false, GetIntSetting<&C::VoicePlay>);
  row("GetConfig_VoiceWait", none, kInt, false, GetIntSetting<&C::VoiceWait>);

  // These three use setters of their own instead of writing the member directly, so a new float
  // setting needs such a setter to use this template.
  row("SetConfig_MessageSpeed", oneFloat, kVoid, true, SetClampedFloat<SetMessageSpeed>);
  row("SetConfig_ActionSpeed", oneFloat, kVoid, true, SetClampedFloat<SetActionSpeed>);
  row("SetConfig_AutoWait", oneFloat, kVoid, true, SetClampedFloat<SetAutoWait>);
  row("SetConfig_SystemEffect", oneBool, kVoid, true, SetBoolSetting<&C::IsSystemEffect>);
  row("SetConfig_ADVEffect", oneBool, kVoid, true, SetBoolSetting<&C::IsADVEffect>);
  row("SetConfig_PageWait", oneBool, kVoid, true, SetBoolSetting<&C::IsPageWait>);
  row("SetConfig_AutoSkip", oneBool, kVoid, true, SetBoolSetting<&C::IsAutoSkip>);
  row("SetConfig_FullSkip", oneBool, kVoid, true, SetBoolSetting<&C::IsFullSkip>);
  row("SetConfig_ShortSkipAll", oneBool, kVoid, true, SetBoolSetting<&C::IsShortSkipAll>);
  row("SetConfig_HideControl", oneBool, kVoid, true, SetBoolSetting<&C::IsHideControl>);
  row("SetConfig_HideMouse", oneBool, kVoid, true, HideMouse);
  row("SetConfig_HideArrow", oneBool, kVoid, true, SetBoolSetting<&C::IsHideArrow>);
  row("SetConfig_SimpleControl", oneBool, kVoid, true, SetBoolSetting<&C::IsSimpleControl>);
  row("SetConfig_VoiceGroup", stringFloat, kVoid, true, [](CScriptValue& result, CGameCallEnvironment&, Args args) {
    // The group is looked up before the assignment, so an unknown name ends the run with no volume
    // changed.
    VoiceGroupVolume(args[0].GetString(), kVoiceGroupSetLine) = static_cast<float>(args[1].GetFloat());
    NotifyGameConfig();
    result = MakeVoidValue();
  });
  row("SetConfig_VoiceDetail", stringFloat, kVoid, true, [](CScriptValue& result, CGameCallEnvironment&, Args args) {
    // operator[] adds an entry the first time a unit is set; until then VoiceDetail answers 1.0
    // for it.
    GetGameConfig().VoiceVolumes[args[0].GetString()] = static_cast<float>(args[1].GetFloat());
    NotifyGameConfig();
    result = MakeVoidValue();
  });
  row("SetConfig_VoiceContinue", oneBool, kVoid, true, SetBoolSetting<&C::IsVoiceContinue>);
  // Both voice modes share the 1 to 3 rule, so VoiceWait also falls back to 2.
  row("SetConfig_VoicePlay", oneInt, kVoid, true, SetVoiceMode<&C::VoicePlay>);
  row("SetConfig_VoiceWait", oneInt, kVoid, true, SetVoiceMode<&C::VoiceWait>);
  row("InitializeConfig", none, kVoid, true, InitializeConfig);

  row("EnumBack", none, kNames, false, EnumNames<CDecorNameSets::kBack>);
  row("EnumChar", none, kNames, false, EnumNames<CDecorNameSets::kChar>);
  row("EnumSprite", none, kNames, false, EnumNames<CDecorNameSets::kSprite>);
  row("EnumFace", none, kNames, false, EnumNames<CDecorNameSets::kFace>);

  row("GetVoiceVolume", oneString, kFloat, false, [](CScriptValue& result, CGameCallEnvironment&, Args args) {
    const std::string& unit = args[0].GetString();
    const float detail = VoiceDetail(unit);
    const CGameConfig& config = GetGameConfig();
    float group = 0.0f;
    // The cases are the voice table's group numbers. A unit of another group ends the run here,
    // whereas CharacterVoiceVolume gives it the factor 1.0.
    switch (GetGameDatabase().GetVoiceTable().FindUnit(unit).group) {
      case 1:
        group = config.VoiceMale;
        break;
      case 2:
        group = config.VoiceFemale;
        break;
      case 3:
        group = config.VoiceOther;
        break;
      default:
        RaiseInternalError(kGameFunctionFileId, kVoiceUnitGroupLine);
    }
    // Combines only the player's settings: a group volume of 0.5 and a unit value of 0.5 give
    // 0.25. The unit's own volume from the table is left out, unlike in CharacterVoiceVolume.
    result = MakeFloatValue(group * detail);
  });
  row("GetVoiceSamplePath_Group", oneString, kString, false,
      [](CScriptValue& result, CGameCallEnvironment&, Args args) {
        result = MakeStringValue(GetGameDatabase().GetVoiceTable().FindGroupSample(args[0].GetString()).GetFullPath());
      });
  row("GetVoiceSamplePath_Unit", oneString, kString, false, [](CScriptValue& result, CGameCallEnvironment&, Args args) {
    result = MakeStringValue(GetGameDatabase().GetVoiceTable().FindUnit(args[0].GetString()).samplePath.GetFullPath());
  });
  row("IsActiveDecorIgnoreSilent", oneString, kBool, false, IsActiveDecor);
  row("IsDoingDecorIgnoreSilent", oneString, kBool, false, IsDoingDecor);

  row("PlayTime", none, kInt, false, [](CScriptValue& result, CGameCallEnvironment&, Args) {
    const CPlayData& play = GetPlayData();
    // Computed at the moment of the call from the stored time and the running stretch; asking does
    // not update the play data.
    result = MakeIntValue(PlaySeconds(play.GetStoredPlayTime(), play.GetTimingStart(), GetTimeMs()));
  });
  row("PlayTimeTotal", none, kInt, false, [](CScriptValue& result, CGameCallEnvironment&, Args) {
    const CShareData& share = GetShareData();
    // The same sum over the shared data, which has a stored time and a timing start separate from
    // the play's.
    result = MakeIntValue(PlaySeconds(share.GetStoredPlayTime(), share.GetTimingStart(), GetTimeMs()));
  });
  row("BootNum", none, kInt, false, [](CScriptValue& result, CGameCallEnvironment&, Args) {
    result = MakeIntValue(GetShareData().GetStartUpCount());
  });
  row("SaveNum", none, kInt, false,
      [](CScriptValue& result, CGameCallEnvironment&, Args) { result = MakeIntValue(GetShareData().GetSaveCount()); });
  row("LoadNum", none, kInt, false,
      [](CScriptValue& result, CGameCallEnvironment&, Args) { result = MakeIntValue(GetShareData().GetLoadCount()); });
  row("IsUsedImage", oneString, kBool, false, [](CScriptValue& result, CGameCallEnvironment&, Args args) {
    // The script's string is made into a CPath first, since the shared data is asked by path.
    result = MakeBoolValue(GetShareData().IsImageUsed(CPath(args[0].GetString())));
  });
  row("IsUsedSound", oneString, kBool, false, [](CScriptValue& result, CGameCallEnvironment&, Args args) {
    result = MakeBoolValue(GetShareData().IsSoundUsed(CPath(args[0].GetString())));
  });

  row("GetTurn", none, kInt, false, [](CScriptValue& result, CGameCallEnvironment&, Args) {
    const IGameRuleView* view = GetGameRuleView();
    // Without a rule view the turn reads as 0, in line with the heroine values and favor counts.
    result = MakeIntValue(view != nullptr ? view->GetProgress().turn : 0);
  });
  row("GetCharLevel", oneString, kInt, false, HeroineValue<&CHeroineRecord::level>);
  row("GetCharEnergy", oneString, kInt, false, HeroineValue<&CHeroineRecord::energy>);
  row("GetCharGnosis", oneString, kInt, false, HeroineValue<&CHeroineRecord::gnosis>);
  // The list form also accepts a single name, so one row covers both uses. A name the rules do not
  // define ends the run if the query reaches it.
  row("IsFavorEntry", oneString, kBool, false, FavorQuery<IsAnyFavorEntered>);
  row("IsFavorValid", oneString, kBool, false, FavorQuery<IsAnyFavorValid>);
  row("IsFavorClear", oneString, kBool, false, FavorQuery<IsAnyFavorCleared>);
  row("GetFavorEntryNum", oneString, kInt, false, FavorCount<CountFavorsEntered>);
  row("GetFavorValidNum", oneString, kInt, false, FavorCount<CountFavorsValid>);
  row("GetFavorClearNum", oneString, kInt, false, FavorCount<CountFavorsCleared>);
  row("IsSelectFavor", none, kBool, false, [](CScriptValue& result, CGameCallEnvironment&, Args) {
    const IGameRuleView* view = GetGameRuleView();
    // Only the state 1 counts as selecting; other states, and a missing view, answer false.
    result = MakeBoolValue(view != nullptr && view->GetProgress().selectState == 1);
  });
  row("GetSelectFavor", none, kString, false,
      [](CScriptValue& result, CGameCallEnvironment&, Args) { result = MakeStringValue(GetSelectedFavor()); });
  row("GetInttruptFilePath", none, kString, false, [](CScriptValue& result, CGameCallEnvironment&, Args) {
    result = MakeStringValue(GetGameDatabase().GetPath(CFilePathList::kGameInterrupt).GetFullPath());
  });
  return rows;
}

}  // namespace

CScriptType CGameFunction::Signature(std::span<const CScriptType> argTypes) const {
  // The check comes first, so a result type is given only for arguments that fit the row. That
  // type is fixed per row and does not depend on the arguments.
  CheckArgumentTypes(argTypes, argKinds_);
  return result_;
}

void CGameFunction::Call(CScriptValue& result, CExprEnvironment& env, std::span<const CScriptValue> args) const {
  // Handlers need the decor and the name sets, which only the game's environment offers. Calling a
  // row from another kind of environment ends the run, even for a handler that would not use them.
  auto* game = dynamic_cast<CGameCallEnvironment*>(&env);
  if (game == nullptr) {
    RaiseInternalError(kGameFunctionFileId, kEnvironmentLine);
  }
  handler_(result, *game, args);
}

const std::vector<CGameFunction>& GetGameFunctionRows() {
  // A function-local static is built on the first call and lives until the program ends, so
  // references to its rows stay valid. Later calls return the same table.
  static const std::vector<CGameFunction> rows = MakeRows();
  return rows;
}

// Adds the stretch running since startTick to the stored time and answers whole seconds. The
// unsigned subtraction carries across a wrap: a start of 4294967000 and a now of 704 give 1000 ms,
// which with 5000 ms stored makes 6 seconds. This holds while the stretch is shorter than one full
// turn of the clock.
std::int32_t PlaySeconds(std::int32_t storedMs, std::uint32_t startTick, std::uint32_t now) {
  // The clock wraps after 49.7 days; the difference of two readings does not.
  const std::int64_t total = static_cast<std::int64_t>(storedMs) + static_cast<std::int64_t>(now - startTick);
  // The sum can reach about 6.4 billion ms, too much for 32 bits, so it is divided in 64 bits and
  // narrowed only afterwards. Fractions are dropped: 95500 ms is 95 seconds.
  return static_cast<std::int32_t>(std::min<std::int64_t>(total / 1000, std::numeric_limits<std::int32_t>::max()));
}
