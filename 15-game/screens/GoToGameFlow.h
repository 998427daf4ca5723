#pragma once

class CStage;

// Hands over from the screen to the game-flow screen: when the screen is the only scene, a new game-flow screen
// replaces it (the shared decor goes along); otherwise the scene below takes over with the argument "Load".
void GoToGameFlow(CStage& screen);
