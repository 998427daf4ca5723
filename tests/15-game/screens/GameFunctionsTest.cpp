/*
 * Checks the functions that game scripts can call: their order and signatures, what the setters
 * store and announce, and the answers drawn from settings, the database, decor names, play time
 * and game rules. Most tests go through Call, which runs a function by name as a script would,
 * with the fixture's decor names and an optional calling decor. Settings, play data and the game
 * database are global, so tests set the values they depend on. Expected notifications are read
 * from the change recorder and expected failures from the error cascade. PlaySeconds, IsFavorValid
 * and IsFavorAvailable are also called directly.
 */
#include <limits>

#include "01-platform/Clock.h"
#include "02-base/errors/CException.h"
#include "05-script/CScriptVector.h"
#include "09-scene/node/CColorNode.h"
#include "15-game/screens/CDecorNameSets.h"
#include "15-game/screens/CGameCallEnvironment.h"
#include "15-game/screens/FavorQueries.h"
#include "15-game/screens/GameFunctionRows.h"
#include "15-game/screens/GameFunctionTable.h"
#include "tests/05-script/StandInContext.h"
#include "tests/15-game/screens/ScreenTestSupport.h"

namespace screentest {
namespace {

// Short names keep the table below to one line a function. They stand for the kind alone, so N
// says nothing about the elements of the vector; the signature test checks that separately for
// EnumBack.
constexpr std::int32_t B = kKindBool;
constexpr std::int32_t I = kKindInt;
constexpr std::int32_t F = kKindFloat;
constexpr std::int32_t P = kKindPercent;
constexpr std::int32_t S = kKindString;
constexpr std::int32_t V = kKindVoid;
// A vector of strings.
constexpr std::int32_t N = kKindVector;

// One expected function. Its position in kRows counts as well, because the test compares row by
// row by index.
struct Row {
  const char* name;
  std::vector<std::int32_t> args;
  std::int32_t result;
};

// The game functions in table order; rows 20 to 38 (the setters and InitializeConfig) have side effects.
const std::vector<Row> kRows = {
    {"GetConfig_MessageSpeed", {}, F},
    {"GetConfig_ActionSpeed", {}, F},
    {"GetConfig_AutoWait", {}, F},
    {"GetConfig_SystemEffect", {}, B},
    {"GetConfig_ADVEffect", {}, B},
    {"GetConfig_PageWait", {}, B},
    {"GetConfig_AutoSkip", {}, B},
    {"GetConfig_FullSkip", {}, B},
    {"GetConfig_ShortSkipAll", {}, B},
    {"GetConfig_HideControl", {}, B},
    {"GetConfig_HideMouse", {}, B},
    {"GetConfig_HideArrow", {}, B},
    {"GetConfig_SimpleControl", {}, B},
    {"GetConfig_WindowOpaque", {}, P},
    {"GetConfig_VoiceGroup", {S}, F},
    {"GetConfig_VoiceDetail", {S}, F},
    {"GetConfig_VoiceContinue", {}, B},
    {"GetConfig_VoicePlay", {}, I},
    {"GetConfig_VoiceWait", {}, I},
    {"SetConfig_MessageSpeed", {F}, V},
    {"SetConfig_ActionSpeed", {F}, V},
    {"SetConfig_AutoWait", {F}, V},
    {"SetConfig_SystemEffect", {B}, V},
    {"SetConfig_ADVEffect", {B}, V},
    {"SetConfig_PageWait", {B}, V},
    {"SetConfig_AutoSkip", {B}, V},
    {"SetConfig_FullSkip", {B}, V},
    {"SetConfig_ShortSkipAll", {B}, V},
    {"SetConfig_HideControl", {B}, V},
    {"SetConfig_HideMouse", {B}, V},
    {"SetConfig_HideArrow", {B}, V},
    {"SetConfig_SimpleControl", {B}, V},
    {"SetConfig_VoiceGroup", {S, F}, V},
    {"SetConfig_VoiceDetail", {S, F}, V},
    {"SetConfig_VoiceContinue", {B}, V},
    {"SetConfig_VoicePlay", {I}, V},
    {"SetConfig_VoiceWait", {I}, V},
    {"InitializeConfig", {}, V},
    {"EnumBack", {}, N},
    {"EnumChar", {}, N},
    {"EnumSprite", {}, N},
    {"EnumFace", {}, N},
    {"GetVoiceVolume", {S}, F},
    {"GetVoiceSamplePath_Group", {S}, S},
    {"GetVoiceSamplePath_Unit", {S}, S},
    {"IsActiveDecorIgnoreSilent", {S}, B},
    {"IsDoingDecorIgnoreSilent", {S}, B},
    {"PlayTime", {}, I},
    {"PlayTimeTotal", {}, I},
    {"BootNum", {}, I},
    {"SaveNum", {}, I},
    {"LoadNum", {}, I},
    {"IsUsedImage", {S}, B},
    {"IsUsedSound", {S}, B},
    {"GetTurn", {}, I},
    {"GetCharLevel", {S}, I},
    {"GetCharEnergy", {S}, I},
    {"GetCharGnosis", {S}, I},
    {"IsFavorEntry", {S}, B},
    {"IsFavorValid", {S}, B},
    {"IsFavorClear", {S}, B},
    {"GetFavorEntryNum", {S}, I},
    {"GetFavorValidNum", {S}, I},
    {"GetFavorClearNum", {S}, I},
    {"IsSelectFavor", {}, B},
    {"GetSelectFavor", {}, S},
    {"GetInttruptFilePath", {}, S},
};

// Turns bare kinds into the argument types that Signature expects.
std::vector<CScriptType> Types(const std::vector<std::int32_t>& kinds) {
  std::vector<CScriptType> types;
  for (const std::int32_t kind : kinds) {
    types.emplace_back(kind);
  }
  return types;
}

class GameFunctionsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Call looks functions up in the table, so they are registered before a test body runs.
    RegisterGameFunctions();
  }

  // Runs one function the way a script call does. A null decor means that the call comes from no
  // decor, in which case the Enum functions give names without a relative prefix. The result
  // starts empty and stays so when the name is unknown.
  CScriptValue Call(const std::string& name, std::vector<CScriptValue> args = {}, CNodeBase* decor = nullptr) {
    CCallRecord call(name, "");
    call.args = std::move(args);
    CGameCallEnvironment env(names_, decor);
    CScriptValue result;
    CallScriptFunction(GetGameFunctionTable(), result, env, call);
    return result;
  }
  // The value must hold a vector of strings, as the Enum functions return; the vector is
  // dereferenced unchecked.
  std::vector<std::string> Strings(const CScriptValue& value) {
    std::vector<std::string> items;
    for (const CScriptValue& item : value.GetVector()->Elements()) {
      items.push_back(item.GetString());
    }
    return items;
  }

  CDecorNameSets names_;
  // Collects the notifications as pairs of numbers. They pile up across calls, so tests clear the
  // list before the step they measure.
  ChangeRecorder changes_;
};

TEST_F(GameFunctionsTest, TheTableHoldsEveryFunctionWithItsSignature) {
  const std::vector<CGameFunction>& rows = GetGameFunctionRows();
  // Has to stop the test on a mismatch, since the loop indexes rows by the size of kRows.
  ASSERT_EQ(rows.size(), kRows.size());
  EXPECT_EQ(GetGameFunctionTable().size(), 67u);
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const Row& row = kRows[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(rows[i].GetName(), row.name);
    // Compares addresses: the lookup must lead to this very row, so a second row of the same name
    // could not pass unnoticed.
    EXPECT_EQ(FindGameFunction(row.name), &rows[i]);
    const CScriptType result = rows[i].Signature(Types(row.args));
    EXPECT_EQ(result.GetKind(), row.result);
    // The index counts from 0, so 19 is SetConfig_MessageSpeed and 37 is InitializeConfig. The
    // getters before and the queries after must report no side effects.
    EXPECT_EQ(rows[i].HasSideEffects(), i >= 19 && i <= 37);
    // One argument too many is refused, as is an int where a float or bool stands.
    std::vector<CScriptType> extra = Types(row.args);
    extra.emplace_back(kKindInt);
    EXPECT_THROW(rows[i].Signature(extra), CException_Operate);
  }
  // GetKind above sees just a vector. Index 38 is EnumBack, whose full type must be a vector of
  // strings.
  EXPECT_TRUE(CScriptType::IsSame(GetGameFunctionRows()[38].Signature({}),
                                  CScriptType::MakeContainer(kKindVector, kKindString)));
  // The argument count is right in both calls, so it is the int itself that is refused, once for a
  // float and once for a string.
  EXPECT_THROW(FindGameFunction("SetConfig_MessageSpeed")->Signature(Types({I})), CException_Operate);
  EXPECT_THROW(FindGameFunction("GetConfig_VoiceGroup")->Signature(Types({I})), CException_Operate);
  // Names are matched with their case. An unknown name gives a null pointer here, and an empty
  // result instead of an error when called.
  EXPECT_EQ(FindGameFunction("getconfig_messagespeed"), nullptr);
  EXPECT_TRUE(Call("NoSuchFunction").IsEmpty());
}

TEST_F(GameFunctionsTest, SettersClampStoreAndNotify) {
  struct Case {
    const char* setter;
    double value;
    // A pointer to member lets one loop check different fields of the settings.
    float CGameConfig::*member;
    float stored;
  };
  // MessageSpeed is held between 0.1 and 10, so 0 becomes 0.1 and 25 becomes 10. AutoWait has a
  // floor of 0, and a value inside the range, such as 2.5, is stored as given.
  const Case cases[] = {
      {"SetConfig_MessageSpeed", 0.0, &CGameConfig::MessageSpeed, 0.1f},
      {"SetConfig_MessageSpeed", 25.0, &CGameConfig::MessageSpeed, 10.0f},
      {"SetConfig_ActionSpeed", 2.5, &CGameConfig::ActionSpeed, 2.5f},
      {"SetConfig_AutoWait", -1.0, &CGameConfig::AutoWait, 0.0f},
  };
  for (const Case& c : cases) {
    changes_.sent.clear();
    EXPECT_EQ(Call(c.setter, {MakeFloatValue(c.value)}).GetType().GetKind(), kKindVoid);
    EXPECT_EQ(GetGameConfig().*c.member, c.stored) << c.setter << " " << c.value;
    // Exactly one notification per call, also when the value had to be clamped.
    EXPECT_EQ(changes_.sent, (std::vector<std::pair<int, int>>{{0, 0}}));
  }
  // A bool setter notifies even when nothing changed.
  changes_.sent.clear();
  Call("SetConfig_SystemEffect", {MakeBoolValue(GetGameConfig().IsSystemEffect)});
  EXPECT_EQ(changes_.sent, (std::vector<std::pair<int, int>>{{0, 0}}));

  // The voice modes outside 1 to 3 are stored as 2.
  for (const auto& [value, stored] : std::vector<std::pair<int, int>>{{3, 3}, {7, 2}, {0, 2}, {-1, 2}, {1, 1}}) {
    // Both settings follow the same rule, so 7, 0 and -1 end up as 2 while 1 and 3 are kept.
    Call("SetConfig_VoicePlay", {MakeIntValue(value)});
    Call("SetConfig_VoiceWait", {MakeIntValue(value)});
    EXPECT_EQ(Call("GetConfig_VoicePlay").GetInt(), stored) << value;
    EXPECT_EQ(GetGameConfig().VoiceWait, stored) << value;
  }

  // The cursor setting tells the window only of a change.
  GetSystemConfig().IsHideCursor = false;
  changes_.sent.clear();
  // The setting is already false, so this call must stay silent, unlike the bool setter above.
  Call("SetConfig_HideMouse", {MakeBoolValue(false)});
  EXPECT_TRUE(changes_.sent.empty());
  Call("SetConfig_HideMouse", {MakeBoolValue(true)});
  EXPECT_EQ(changes_.sent, (std::vector<std::pair<int, int>>{{1014, 1}}));
  EXPECT_TRUE(Call("GetConfig_HideMouse").GetBool());

  GetGameConfig().WindowOpaque = 0.5f;
  // The setting is a fraction but the script sees a percentage: 0.5 is returned as 50.0.
  const CScriptValue opaque = Call("GetConfig_WindowOpaque");
  EXPECT_EQ(opaque.GetType().GetKind(), kKindPercent);
  EXPECT_DOUBLE_EQ(opaque.GetFloat(), 50.0);
}

TEST_F(GameFunctionsTest, InitializeConfigResetsThePlaySettingsAndTheChangedVolumes) {
  WriteTree(ScreenDataTree(""));
  // The reset rebuilds the voice volumes from the units in the database, so it has to be loaded
  // first.
  GetGameDatabase().Load(nullptr, nullptr, nullptr, nullptr);
  CGameConfig& config = GetGameConfig();
  config.MessageSpeed = 3.0f;
  config.IsHideArrow = true;
  config.WindowOpaque = 0.25f;
  // An entry for a unit the database does not know. The reset drops it and gives the known unit
  // Hinata 1.0.
  config.VoiceVolumes = {{"Gone", 0.5f}};
  changes_.sent.clear();
  Call("InitializeConfig");
  // A single pair, as the system volumes have not been changed yet. Compare the second reset
  // below.
  EXPECT_EQ(changes_.sent, (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_EQ(config.MessageSpeed, 1.0f);
  // Not everything is reset: the arrow setting and the window opacity keep the values given above.
  EXPECT_TRUE(config.IsHideArrow);
  EXPECT_EQ(config.WindowOpaque, 0.25f);
  EXPECT_EQ(config.VoiceVolumes, (std::map<std::string, float>{{"Hinata", 1.0f}}));

  changes_.sent.clear();
  GetSystemConfig().SEVolume = 50;
  GetSystemConfig().VoiceVolume = 70;
  Call("InitializeConfig");
  // Each of the two lowered volumes adds a pair with its new value 100, after the general
  // notification.
  EXPECT_EQ(changes_.sent, (std::vector<std::pair<int, int>>{{0, 0}, {1029, 100}, {1030, 100}}));
  EXPECT_EQ(GetSystemConfig().SEVolume, 100);
  EXPECT_EQ(GetSystemConfig().VoiceVolume, 100);
}

TEST_F(GameFunctionsTest, VoiceSettings) {
  WriteTree(ScreenDataTree(""));
  GetGameDatabase().Load(nullptr, nullptr, nullptr, nullptr);
  Call("SetConfig_VoiceGroup", {MakeStringValue("Female"), MakeFloatValue(0.5)});
  EXPECT_DOUBLE_EQ(Call("GetConfig_VoiceGroup", {MakeStringValue("Female")}).GetFloat(), 0.5);
  // A unit without an entry reads 1.0 and gets none; setting it makes one.
  GetGameConfig().VoiceVolumes.clear();
  EXPECT_DOUBLE_EQ(Call("GetConfig_VoiceDetail", {MakeStringValue("Hinata")}).GetFloat(), 1.0);
  // A lookup through operator[] would have inserted an entry, so reading must go another way.
  EXPECT_TRUE(GetGameConfig().VoiceVolumes.empty());
  Call("SetConfig_VoiceDetail", {MakeStringValue("Hinata"), MakeFloatValue(0.5)});
  EXPECT_EQ(GetGameConfig().VoiceVolumes.at("Hinata"), 0.5f);
  // The group's 0.5 times the unit's own 0.5.
  EXPECT_DOUBLE_EQ(Call("GetVoiceVolume", {MakeStringValue("Hinata")}).GetFloat(), 0.25);
  const std::string unitSample = Call("GetVoiceSamplePath_Unit", {MakeStringValue("Hinata")}).GetString();
  // Scripts receive the full path, not the one relative to the data folder.
  EXPECT_EQ(unitSample, CPath("Voice\\Hinata.ogg").GetFullPath());
  EXPECT_EQ(Call("GetVoiceSamplePath_Group", {MakeStringValue("Female")}).GetString(),
            CPath("Voice\\SampleFemale.ogg").GetFullPath());
  EXPECT_EQ(Call("GetInttruptFilePath").GetString(), CPath("Game\\Interrupt.txt").GetFullPath());

  // Group names are case-sensitive; a wrong one ends the run before anything is stored.
  changes_.sent.clear();
  EXPECT_THROW(Call("GetConfig_VoiceGroup", {MakeStringValue("male")}), CException_Abort);
  EXPECT_THROW(Call("SetConfig_VoiceGroup", {MakeStringValue("Boy"), MakeFloatValue(0.1)}), CException_Abort);
  EXPECT_TRUE(changes_.sent.empty());
  // One report for each refused call, in call order: the getter's first, then the setter's.
  EXPECT_EQ(Cascade(), (std::vector<std::string>{"Internal Error 38169-277", "Internal Error 38169-639"}));
}

TEST_F(GameFunctionsTest, DecorNamesAreListedFromTheCallingDecor) {
  // Inserted out of order on purpose: the names come back sorted.
  names_.Insert(CDecorNameSets::kBack, "bg/b");
  names_.Insert(CDecorNameSets::kBack, "bg/a");
  EXPECT_EQ(Strings(Call("EnumBack")), (std::vector<std::string>{"bg/a", "bg/b"}));
  // Names are kept apart by kind, so the two backgrounds do not show up among the faces.
  EXPECT_TRUE(Strings(Call("EnumFace")).empty());

  CColorNode root(0, 0, 0, 10, 10, 0xFF000000u, 1);
  root.AddChildByPath("menu", std::make_unique<CColorNode>(0, 0, 0, 10, 10, 0xFF000000u, 1));
  // The menu node is one level below the root, so each name needs one "../" to be reached from
  // there. For the root itself the names stay as they are.
  EXPECT_EQ(Strings(Call("EnumBack", {}, root.FindByPath("menu"))), (std::vector<std::string>{"../bg/a", "../bg/b"}));
  EXPECT_EQ(Strings(Call("EnumBack", {}, &root)), (std::vector<std::string>{"bg/a", "bg/b"}));
  // The node exists, but a plain colour node does not count as an active decor.
  EXPECT_FALSE(Call("IsActiveDecorIgnoreSilent", {MakeStringValue("menu")}, &root).GetBool());
}

// PlaySeconds takes the stored milliseconds, the clock at the start and the clock now. It adds the
// elapsed time and drops the fraction: 59,999 gives 59. In the wrap case the start lies 1,000 ms
// before the clock's 32-bit limit and now is 1,000 after it, so 2,000 elapsed and 1,000 stored
// make 3 seconds.
TEST_F(GameFunctionsTest, PlayTimeCountsWholeSecondsWithoutOverflow) {
  EXPECT_EQ(PlaySeconds(59999, 500, 500), 59);
  EXPECT_EQ(PlaySeconds(60000, 500, 500), 60);
  // Across the wrap of the millisecond clock.
  EXPECT_EQ(PlaySeconds(1000, 0xFFFFFC18u, 1000), 3);
  // 24 days stored and 30 more since the start: past the 32-bit millisecond range.
  EXPECT_EQ(PlaySeconds(2100000000, 0, 2592000000u), 4692000);

  // Moves the clock off its starting point, so that time passed before the resets would show up if
  // it were counted.
  clock_.Advance(1234);
  GetShareData().Reset(nullptr);
  GetPlayData().Reset(nullptr, nullptr);
  // Both records were reset at the same moment, so both report 61,999 ms as 61 whole seconds.
  clock_.Advance(61999);
  EXPECT_EQ(Call("PlayTime").GetInt(), 61);
  EXPECT_EQ(Call("PlayTimeTotal").GetInt(), 61);
  GetShareData().AddStartUp();
  GetShareData().AddLoad();
  EXPECT_EQ(Call("BootNum").GetInt(), 1);
  EXPECT_EQ(Call("SaveNum").GetInt(), 0);
  EXPECT_EQ(Call("LoadNum").GetInt(), 1);
}

TEST_F(GameFunctionsTest, GameRulesAnswerFromTheRuleState) {
  // Without rules nothing is entered and nothing counted.
  EXPECT_FALSE(Call("IsFavorEntry", {MakeStringValue("A")}).GetBool());
  EXPECT_EQ(Call("GetFavorEntryNum", {MakeStringValue("*")}).GetInt(), 0);

  // Creating the object is enough for the calls below to answer from it; it is not passed to any
  // of them.
  StandInRules rules;
  // A favor lists its heroines by index, the energy they need, its prerequisites and a condition.
  // B asks heroines 1 and 3 for 20.
  rules.favors = {{"A", {{0}, 10, {}, {}}}, {"B", {{1, 3}, 20, {}, {}}}, {"C", {{4}, 99, {}, {}}}};
  rules.progress.turn = 4;
  // In the order level, energy, gnosis. Index 0 is Aoi and index 1 is Mei, as the expected answers
  // show.
  rules.progress.heroines[0] = {3, 5, 7};
  rules.progress.heroines[1] = {1, 25, 2};
  rules.progress.entered = {"B", "C"};
  rules.progress.cleared = {"C"};
  rules.progress.selectState = 1;
  rules.progress.selectedFavor = "B";

  EXPECT_EQ(Call("GetTurn").GetInt(), 4);
  EXPECT_EQ(Call("GetCharLevel", {MakeStringValue("Aoi")}).GetInt(), 3);
  EXPECT_EQ(Call("GetCharEnergy", {MakeStringValue("Mei")}).GetInt(), 25);
  EXPECT_EQ(Call("GetCharGnosis", {MakeStringValue("Aoi")}).GetInt(), 7);
  // The play keeps no record for heroines 3 and 4.
  EXPECT_EQ(Call("GetCharEnergy", {MakeStringValue("Sora")}).GetInt(), 0);
  EXPECT_EQ(Call("GetCharLevel", {MakeStringValue("Yui")}).GetInt(), 0);

  struct Case {
    const char* function;
    const char* argument;
    bool expected;
  };
  // The argument is a comma-separated list, blanks around the commas are ignored, and one matching
  // favor is enough. An empty list matches nothing. B is valid because it is entered, not cleared,
  // and Mei's 25 covers the 20 needed; C fails because it is already cleared.
  const Case queries[] = {
      {"IsFavorEntry", "A, B", true}, {"IsFavorEntry", "A", false}, {"IsFavorEntry", "", false},
      {"IsFavorValid", "B", true},    {"IsFavorValid", "C", false}, {"IsFavorClear", "A ,C", true},
      {"IsFavorClear", "B", false},
  };
  for (const Case& c : queries) {
    EXPECT_EQ(Call(c.function, {MakeStringValue(c.argument)}).GetBool(), c.expected) << c.function << " " << c.argument;
  }
  // B's heroine 1 falls below the energy it needs: no longer valid.
  rules.progress.heroines[1].energy = 19;
  EXPECT_FALSE(Call("IsFavorValid", {MakeStringValue("B")}).GetBool());
  // Exactly the energy needed. The valid count of 1 below shows that the limit itself is enough.
  rules.progress.heroines[1].energy = 20;

  // "*" counts over all favors, heroine names restrict the count to favors they take part in.
  // Entered are B and C, so 2. Mei takes part in B, which is entered but not cleared, so 1 and 0.
  // "Aoi,Yui" finds the cleared C through Yui.
  const std::pair<const char*, const char*> counts[] = {{"GetFavorEntryNum", "*"},       {"GetFavorValidNum", "*"},
                                                        {"GetFavorClearNum", "*"},       {"GetFavorEntryNum", "Mei"},
                                                        {"GetFavorClearNum", "Aoi,Yui"}, {"GetFavorClearNum", "Mei"}};
  // Matched to counts by index, so the two lists must be changed together.
  const int expected[] = {2, 1, 1, 1, 1, 0};
  for (std::size_t i = 0; i < std::size(counts); ++i) {
    EXPECT_EQ(Call(counts[i].first, {MakeStringValue(counts[i].second)}).GetInt(), expected[i])
        << counts[i].first << " " << counts[i].second;
  }
  EXPECT_TRUE(Call("IsSelectFavor").GetBool());
  EXPECT_EQ(Call("GetSelectFavor").GetString(), "B");

  // A favor the rules do not define ends the run.
  EXPECT_THROW(Call("IsFavorEntry", {MakeStringValue("Z")}), CException_Abort);
  EXPECT_EQ(Cascade(), (std::vector<std::string>{"Internal Error 38167-1372"}));
}

// A screen whose every evaluation gives one value; it counts the evaluations.
class AnswerContext final : public standin::Context {
 public:
  // The expression is ignored; the count shows whether a condition was asked at all.
  CScriptVariable Evaluate(const CScriptExpr&) override {
    ++evaluations;
    return CScriptVariable(CScriptValue(answer));
  }
  CScriptValue answer = MakeBoolValue(true);
  int evaluations = 0;
};

TEST_F(GameFunctionsTest, FavorsAreAvailableAfterTheirDefinedPrerequisitesWhenTheConditionHolds) {
  StandInRules rules;
  // Its own value does not matter, because the screen answers in its place.
  const CScriptExpr condition = MakeLiteralExpr(MakeBoolValue(true));
  // Late names one cleared prerequisite and one that no rule defines, which must not hold it back.
  // Locked also needs Open, which is defined but not cleared.
  rules.favors = {{"Done", {{0}, 0, {}, condition}},
                  {"Open", {{1}, 0, {}, condition}},
                  {"Late", {{3, 4}, 50, {"Done", "Undefined"}, condition}},
                  {"Locked", {{2}, 0, {"Done", "Open"}, condition}}};
  rules.progress.entered = {"Done", "Late"};
  rules.progress.cleared = {"Done"};
  // Heroines 3 and 4 keep no record: entered and not cleared is valid, whatever the energy asked.
  EXPECT_TRUE(IsFavorValid("Late"));

  AnswerContext screen;
  EXPECT_TRUE(IsFavorAvailable(screen, "Late"));
  screen.answer = MakeBoolValue(false);
  // The prerequisites are unchanged, so the condition alone now decides.
  EXPECT_FALSE(IsFavorAvailable(screen, "Late"));
  // A defined prerequisite not cleared: no condition is asked.
  const int asked = screen.evaluations;
  EXPECT_FALSE(IsFavorAvailable(screen, "Locked"));
  EXPECT_EQ(screen.evaluations, asked);

  EXPECT_THROW(IsFavorAvailable(screen, "Nowhere"), CException_Abort);
  EXPECT_EQ(Cascade(), (std::vector<std::string>{"Internal Error 38167-1575"}));
  ResetErrorReportsForTest();
  // A condition has to give a bool. An int 1 is not taken for true but ends the run, and Open has
  // no prerequisites, so the call is sure to reach the condition.
  screen.answer = MakeIntValue(1);
  EXPECT_THROW(IsFavorAvailable(screen, "Open"), CException_Abort);
  EXPECT_EQ(Cascade().back(), "Internal Error 38167-1598");
}

TEST_F(GameFunctionsTest, UsedImagesAndSoundsAreAskedByPath) {
  WriteTree(ScreenDataTree(""));
  GetGameDatabase().Load(nullptr, nullptr, nullptr, nullptr);
  // Nothing in this test shows or plays the file, so both queries answer false instead of failing.
  EXPECT_FALSE(Call("IsUsedImage", {MakeStringValue("Voice\\Hinata.ogg")}).GetBool());
  EXPECT_FALSE(Call("IsUsedSound", {MakeStringValue("Voice\\Hinata.ogg")}).GetBool());
}

}  // namespace
}  // namespace screentest
