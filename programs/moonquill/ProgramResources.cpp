#include "programs/moonquill/ProgramResources.h"

#include "app/game/GameApplication.h"
#include "app/game/MainMenu.h"
#include "platform/PopupMenu.h"

void RegisterProgramResources(platform::WindowSystem& system) {
  platform::RegisterMenu(kMainMenuId, MainMenuResource());
  system.RegisterMenuResource(kMainMenuId);
  system.RegisterIconResource(kLargeIconId, MakeProgramIcon(32));
  system.RegisterIconResource(kSmallIconId, MakeProgramIcon(16));
}
