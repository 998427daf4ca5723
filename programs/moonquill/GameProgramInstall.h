#pragma once

// What the game program installs before it runs the game: its resources, the sound-device check, the script
// compiler, the adventure dialect and modes, the pushed screens, the rules and the game-flow screen. The program's
// entry and the tools that start the game as the program does (demowalk) call this one function, so they cannot
// drift apart.
void InstallGameProgram();
