#pragma once

namespace platform {

// Keeps the GL driver modules the process has loaded (Mesa's DRI drivers and its GLX vendor library) loaded until the
// process ends. Mesa keeps a few blocks for good in the drivers' own variables; when the last window's GL context goes
// and the driver is unloaded with it, those blocks are left behind where nothing points to them, and the sanitizer
// build's leak check at exit reports them from a module it can no longer name (so no suppression can either). Kept
// loaded, the blocks stay the driver's. Call after a GL context was made; modules loaded later are kept by a later
// call.
void KeepGlDriverModulesLoaded();

}  // namespace platform
