/*
 * Registers the main menu and the program icon in its two sizes, each under its resource id.
 */
#include "programs/moonquill/ProgramResources.h"

#include "01-platform/PopupMenu.h"
#include "07-app/game/GameApplication.h"
#include "07-app/game/MainMenu.h"

void RegisterProgramResources(platform::WindowSystem& system) {
  platform::RegisterMenu(kMainMenuId, MainMenuResource());
  // Only the id is passed here; the menu's contents went in under it just before.
  system.RegisterMenuResource(kMainMenuId);
  system.RegisterIconResource(kLargeIconId, MakeProgramIcon(32));
  system.RegisterIconResource(kSmallIconId, MakeProgramIcon(16));
}
