#pragma once

class CSystemConfig;

// What the three power settings mean on this desktop while the game runs. The desktop has no question to answer
// before its screen saver starts, the monitor powers off or the computer sleeps, so the game asks for them to be
// held back in advance: the screen saver (which also powers the monitor off) while "IsCancelScreenSave" or
// "IsCancelMonitorOff" is set, and the computer's sleep while "IsCancelSleep" is set. Destruction lets them be.
class CPowerRequests {
 public:
  CPowerRequests() = default;
  ~CPowerRequests();
  CPowerRequests(const CPowerRequests&) = delete;
  CPowerRequests& operator=(const CPowerRequests&) = delete;

  // Brings the requests in line with the settings.
  void Apply(const CSystemConfig& config);

 private:
  bool applied_ = false;
};
