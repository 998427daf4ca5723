#pragma once

// Makes the in-game screens build their adventure modes: mode 1 plays a page of an engine script, mode 2 a
// compiled adventure script. The game program calls it before the first screen.
void InstallAdventureModes();
