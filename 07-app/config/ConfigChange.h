#pragma once

// Changes of settings are announced to the main window by the program message 0x8001, wParam = the change code,
// lParam = the new value. The window applies them.
inline constexpr unsigned kMsgConfigChanged = 0x8001;

enum ConfigChangeCode : int {
  kChangeGameConfig = 0,
  kChangeBaseFPS = 1000,
  kChangeNoiseCut = 1001,
  kChangeSyncReflesh = 1002,
  kChangeCancelScreenSave = 1003,
  kChangeCancelSleep = 1004,
  kChangeCancelMonitorOff = 1005,
  kChangeDiagnosis = 1006,
  kChangeAutoPause = 1007,
  kChangeAutoMute = 1008,
  kChangeValidExitDialog = 1009,
  kChangeUseMMX = 1010,
  kChangeUseSSE = 1011,
  kChangeReadyable = 1012,
  kChangeSyncable = 1013,
  kChangeHideCursor = 1014,
  kChangeLockWindowSize = 1015,
  kChangeScreenMode = 1016,  // posted
  kChangeSmoothScreen = 1018,
  kChangeAntiText = 1019,
  kChangePlayMovie = 1020,
  kChangeFullVirtualMode = 1021,  // posted
  kChangeFullVirtualPos = 1022,   // posted, value 0
  kChangeFullVirtualSize = 1023,  // posted, value 0
  kChangeUseSound = 1024,
  kChangePlaySE = 1025,
  kChangePlayVoice = 1026,
  kChangePlayBGM = 1027,
  kChangePlaySystem = 1028,
  kChangeSEVolume = 1029,
  kChangeVoiceVolume = 1030,
  kChangeBGMVolume = 1031,
  kChangeSystemVolume = 1032,
};

// Where the notices go: the application installs a sink while its main window exists. Without one (no window,
// as always in the settings tool) nothing is sent.
class IConfigChangeSink {
 public:
  virtual ~IConfigChangeSink() = default;
  // Delivered before the call returns.
  virtual void Send(int code, int value) = 0;
  // Queued for the window's next message pass.
  virtual void Post(int code, int value) = 0;
};

// Installs the sink (nullptr removes it) and returns the previous one.
IConfigChangeSink* SetConfigChangeSink(IConfigChangeSink* sink);

void SendConfigChange(int code, int value);
void PostConfigChange(int code, int value);
