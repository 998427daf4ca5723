#pragma once

// The turns of a loop that a script drives and that may never end by itself (a pass of statements, a function, a
// prefetch, a constructor run to its end). Every kReportTurns turns the player is asked whether it may go on
// (ReportInfiniteLoop with the loop's file id and line). While the loop holds the thread nothing takes the window
// system's events, so every kPollTurns turns it looks itself whether the program was told to end (a logout), and
// then ends (EndLoopAtTermination): a script that spins for ever cannot hold the end, even once its reports are
// stopped.
//
// The scripts that the program's own end runs (the scenes' end at shutdown: destroy labels) are part of that end,
// which saves the player's data after them: while a ProgramEndScope is open a request to end does not cut them at
// the next poll; they run on as after an ordinary close, and only a loop that reaches its report while the program
// is told to end is cut there, reports stopped or not, since nobody is there to answer.
class CInfiniteLoopWatch {
 public:
  static constexpr int kReportTurns = 1000000;
  // One pass of a script that plays never comes near it; a loop that spins reaches it well within a second.
  static constexpr int kPollTurns = 1 << 16;

  // Open while the program's end runs scripts; scopes nest.
  class ProgramEndScope {
   public:
    ProgramEndScope();
    ~ProgramEndScope();
    ProgramEndScope(const ProgramEndScope&) = delete;
    ProgramEndScope& operator=(const ProgramEndScope&) = delete;
  };

  CInfiniteLoopWatch(int fileId, int line) : fileId_(fileId), line_(line) {}

  // Counts one turn of the loop; throws CException_Abort when the player or the program's end stops it.
  void Turn() {
    if (++sincePoll_ == kPollTurns) {
      Poll();
    }
    if (++count_ == kReportTurns) {
      Report();
    }
  }

 private:
  void Poll();
  void Report();

  int fileId_;
  int line_;
  int count_ = 0;
  int sincePoll_ = 0;
};
