#include "01-platform/WindowSystem.h"
#include "01-platform/gtk/GtkDesktopBackEnd.h"
#include "01-platform/sdl/SdlWindowBackEnd.h"
#include "02-base/pack/PackTable.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/startup/CStartupTable.h"
#include "02-base/startup/WorkerThreadCheck.h"
#include "05-script/CScriptValue.h"
#include "07-app/config/GameConfig.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/userdata/UserDataFolder.h"
#include "16-setwright/CToolDescription.h"
#include "16-setwright/ToolProgram.h"
#include "programs/StaticDataRows.h"
#include "programs/setwright/ToolIcons.h"

namespace {

constinit CGlobalSlot<CToolDescription> gDescription;
constinit const CGlobalInit kDescriptionGlobal = GlobalSlotInit<gDescription>("CToolDescription");

// The rows of the game's table whose code the tool links, in the same order and with the same numbers; the tool's
// own description stands where the game's does.
constexpr CStartupRow kGlobals[] = {
    {13, 15, &kProgramFolderTextsGlobal}, {16, 16, &kPackTableGlobal},    {17, 18, &kOperatorTokenTableRow},
    {37, 37, &kEmptyTextGlobal},          {41, 41, &kSystemConfigGlobal}, {56, 57, &kDataFolderTablesGlobal},
    {67, 67, &kDescriptionGlobal},        {72, 72, &kGameConfigGlobal},
};

}  // namespace

// Runs every row before main; its exit actions run after main returns.
CStartupTable gStartup(kGlobals, &ReportWorkerThreadsAtExit);

int main() {
  // The desktop dialogs and window; a headless run keeps the headless ones.
  platform::InstallSdlWindowBackEnd();
  platform::InstallGtkDesktopBackEnd();
  RegisterToolIcons(platform::GetWindowSystem());
  return RunToolProgram(gDescription.Get());
}
