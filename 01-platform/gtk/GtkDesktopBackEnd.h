#pragma once

namespace platform {

// Makes GTK 3 the desktop's boxes, dialogs, menus and clipboard, and the login manager's lock the sleep inhibitor
// (the programs that show desktop dialogs call this at start-up; a headless run still gets the headless ones).
void InstallGtkDesktopBackEnd();

}  // namespace platform
