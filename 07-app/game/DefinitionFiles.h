#pragma once

class IGameRuntime;

// The definition files the game reads before its first screen, shared by the game window and the tools that run
// the game's scripts without it.

// The text definitions ("System/BalloonPadding.def", "System/Font.def", "System/TextStyle.def"): every table is
// emptied first, then each file found on disk or in the "System" pack is read.
void LoadTextDefinitionFiles(IGameRuntime& runtime);

// The engine's share declarations: the table is emptied, "System/Data.def" is read when it is found, and the share
// variables start from their declared values.
void LoadShareDeclarationFile(IGameRuntime& runtime);
