/*
 * Starts the game in two stages. Before main, the construction of gStartup works through kGlobals,
 * whose numbered rows fix the order in which the engine's globals are built and, reversed,
 * destroyed. main then installs the desktop back ends, puts the game's own parts on top of them
 * and hands the description, a local runtime and the options to RunGameProgram, whose result
 * becomes the exit code. The description links the two stages: row 67 builds it in its slot, and
 * main takes it from there.
 */
#include <cstdint>
#include <cstdlib>

#include "01-platform/WindowSystem.h"
#include "01-platform/gtk/GtkDesktopBackEnd.h"
#include "01-platform/sdl/SdlWindowBackEnd.h"
#include "02-base/pack/PackTable.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/startup/CStartupTable.h"
#include "02-base/startup/WorkerThreadCheck.h"
#include "02-base/system/CFrameTimer.h"
#include "02-base/system/Clock.h"
#include "02-base/system/CpuInfo.h"
#include "02-base/system/SystemInfo.h"
#include "02-base/text/SjisString.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/blend/CAlphaSource.h"
#include "03-image/cache/ImageCache.h"
#include "03-image/core/QuadScan.h"
#include "05-script/BuiltinFunctions.h"
#include "05-script/CScriptValue.h"
#include "05-script/EngineFunctionTable.h"
#include "06-text/balloon/BalloonPaddingTable.h"
#include "06-text/balloon/BalloonShapes.h"
#include "06-text/fonts/FontList.h"
#include "06-text/gdi/GdiText.h"
#include "06-text/glyph/GlyphCache.h"
#include "06-text/raster/RasterFont.h"
#include "06-text/style/TextStyleTable.h"
#include "07-app/config/GameConfig.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/game/ProgramEntry.h"
#include "07-app/userdata/UserDataFolder.h"
#include "08-media/device/SoundDevice.h"
#include "08-media/device/SoundDeviceCheck.h"
#include "09-scene/animation/CAnimationDefCache.h"
#include "13-stage/CSharedModuleCache.h"
#include "15-game/adventure/CAdvScriptParser.h"
#include "15-game/adventure/compiler/AdvCommandMaps.h"
#include "15-game/adventure/compiler/CAdvScriptParser.h"
#include "15-game/adventure/runtime/AdventureFunctions.h"
#include "15-game/adventure/runtime/AdventureModes.h"
#include "15-game/data/CClassRegistry.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/data/GameDataRuntime.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/data/save/CShareData.h"
#include "15-game/data/save/PassData.h"
#include "15-game/screens/BackLogText.h"
#include "15-game/screens/CScreen.h"
#include "15-game/screens/GameFunctionTable.h"
#include "15-game/screens/SubScreens.h"
#include "15-game/story/CStoryProgramCache.h"
#include "programs/StaticDataRows.h"
#include "programs/moonquill/GameProgramInstall.h"
#include "programs/moonquill/MoonquillDescription.h"
#include "programs/moonquill/ProgramResources.h"

namespace {

// MOONQUILL_EXIT_AFTER_FRAMES=N ends the main loop after N frames, as a normal exit would (runs without a player).
std::uint32_t ExitAfterFrames() {
  // getenv returns null for a variable that is not set, so the null test has to stand before the
  // parse.
  const char* value = std::getenv("MOONQUILL_EXIT_AFTER_FRAMES");
  int frames = 0;
  // An unset variable, a text the parser refuses and a negative number all give 0. N=0 gives 0 as
  // well, so the caller cannot tell it from an unset variable, while N=300 comes through as 300.
  if (value == nullptr || !ParseUIntChecked(value, frames) || frames < 0) {
    return 0;
  }
  // The cast keeps the value, since negative numbers were turned away above and every other int
  // fits.
  return static_cast<std::uint32_t>(frames);
}

// constinit demands constant initialisation, so the slot itself is ready before any dynamic
// initialiser runs. gStartup is set up dynamically and can therefore fill the slot without a later
// initialisation of the slot undoing it.
constinit CGlobalSlot<CMoonquillDescription> gDescription;
// Stands in the table as row 67, ahead of the game database and the play data in rows 68 to 71.
// Moving the row changes which globals already exist when the CMoonquillDescription constructor
// runs.
constinit const CGlobalInit kDescriptionGlobal = GlobalSlotInit<gDescription>("CGameDescription");

// The program's globals in construction order; destroyed in reverse at exit.
constexpr CStartupRow kGlobals[] = {
    {1, 1, &kSoundDeviceHolderGlobal},
    {2, 9, &kScanlineTablesGlobal},
    {10, 10, &kBlendModeNamesGlobal},
    {11, 11, &kBlendOperatorSetsGlobal},
    {12, 12, &kAlphaSourceSetsGlobal},
    {13, 15, &kProgramFolderTextsGlobal},
    {16, 16, &kPackTableGlobal},
    {17, 18, &kOperatorTokenTableRow},
    {19, 19, &kFontListGlobal},
    {20, 21, &kRasterFontTablesGlobal},
    {22, 22, &kFontFaceMapGlobal},
    {23, 24, &kCpuTextsGlobal},
    {25, 25, &kSystemInfoTextGlobal},
    {26, 26, &kClockChoiceGlobal},
    {27, 27, &kBalloonShapeNamesGlobal},
    {28, 28, &kBalloonDefinitionsGlobal},
    {29, 32, &kButtonStateNamesRow},
    {33, 36, &kNodeNameMapsRow},
    {37, 37, &kEmptyTextGlobal},
    {38, 38, &kImageCacheGlobal},
    {39, 39, &kAnimationDefCacheGlobal},
    {40, 40, &kGlyphCacheGlobal},
    {41, 41, &kSystemConfigGlobal},
    {42, 42, &kFrameTimerGlobal},
    {43, 43, &kTextStyleTableGlobal},
    {44, 44, &kShareDeclarationsGlobal},
    {45, 45, &kShareVariablesGlobal},
    {46, 47, &kEngineFunctionTableGlobal},
    {48, 48, &kSharedModuleCacheGlobal},
    {49, 55, &kCompilerMapsRow},
    {56, 57, &kDataFolderTablesGlobal},
    {58, 62, &kBuiltinFunctionTableGlobal},
    {63, 63, &kScriptRandomRow},
    {64, 66, &kContainerMethodMapsRow},
    {67, 67, &kDescriptionGlobal},
    {68, 68, &kGameDatabaseGlobal},
    {69, 69, &kClassRegistryGlobal},
    {70, 70, &kPlayDataGlobal},
    {71, 71, &kShareDataGlobal},
    {72, 72, &kGameConfigGlobal},
    {73, 73, &kPassDataGlobal},
    {74, 74, &kScreenStructGlobal},
    {75, 77, &kBackLogStylesGlobal},
    {78, 80, &kBackLogListsGlobal},
    {81, 82, &kHeroineShareBlockRow},
    {83, 87, &kSaveLoadCommandsRow},
    {88, 88, &kGameFunctionTableGlobal},
    {89, 89, &kAdventureFunctionTableGlobal},
    {90, 93, &kAdvCompilerMapsGlobal},
    {94, 100, &kAdvScriptParserMapsGlobal},
    {101, 101, &kStoryProgramCacheGlobal},
    {102, 102, &kCancelButtonTextRow},
    {103, 103, &kGameScreenButtonPushRow},
};

}  // namespace

// Runs every row before main; its exit actions run after main returns.
CStartupTable gStartup(kGlobals, &ReportWorkerThreadsAtExit);

int main() {
  // The desktop window, sound and dialogs; a headless run keeps the headless ones.
  platform::InstallSdlWindowBackEnd();
  platform::InstallGtkDesktopBackEnd();
  // Has to follow the back ends: its first step asks platform::GetWindowSystem() for the system
  // that receives the menu and the icons.
  InstallGameProgram();
  // A local of main, so it outlives the whole run of the game and is destroyed before the exit
  // actions of kGlobals, while the globals are still there.
  CGameDataRuntime runtime;
  CGameProgramOptions options;
  options.exitAfterFrames = ExitAfterFrames();
  return RunGameProgram(gDescription.Get(), runtime, options);
}
