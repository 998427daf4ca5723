#pragma once

class CSystemConfig;
class IVoiceTable;

// Stores the main window's position and its stored client size (each clamped to 1..65535) in the record, each
// value only when it differs.
void StoreWindowPlacement(CSystemConfig& config);

// The menu's settings command: the placement is stored, the settings dialog edits copies of the system and game
// configurations and the key map (the voice table names the voice settings), and OK applies them, sizes the
// window and writes "Config.ini", "VPConfig.ini" and "VPKeyMap.dat".
void RunGameSettingsCommand(const IVoiceTable* voices);
