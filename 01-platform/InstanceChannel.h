#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What a later start of the program asks of the running one: to show and bring forward its visible window of that
// class, provided its program file has that title. Shift-JIS texts; an empty one matches anything.
struct RaiseRequest {
  std::string programTitle;
  std::string windowClass;
};

// Brings forward a visible window of the class; false when there is none.
using RaiseHandler = std::function<bool(std::string_view windowClass)>;

// The running instance's side of a local socket beside its instance lock: the same folder, the lock's name rule with
// ".sock", mode 0600. Its requests are answered while the window system takes its messages
// (ServeRunningInstanceRequests), so the window is raised on the thread that owns it.
class InstanceListener {
 public:
  InstanceListener();
  ~InstanceListener() { Close(); }
  InstanceListener(const InstanceListener&) = delete;
  InstanceListener& operator=(const InstanceListener&) = delete;

  // Opens the socket for the lock of that name, which this process holds; the title is this program file's. False
  // when no socket can be made: the program runs on, and later starts fall back to their box.
  bool Listen(std::string_view lockName, std::string programTitle);
  // Closes and removes the socket (before the lock goes, so that a newcomer never finds a stale one of ours).
  void Close();
  // Answers the requests waiting now; never waits for a new one.
  void Serve(const RaiseHandler& raise);
  // Connects to this listener as an asker that sends the bytes and closes its side, serves, and gives the answer
  // byte ('1' raised, '0' not); nothing when the exchange itself fails. The hook of the request reader's tests and
  // fuzz target.
  std::optional<char> AnswerBytes(std::string_view bytes, const RaiseHandler& raise);

 private:
  int fd_ = -1;
  std::string path_;
  std::string programTitle_;
};

// Asks the holder of the lock of that name to raise its window. True only when it answered that it did. False at
// once when nobody listens (the holder cannot answer: an older program, the settings tool, a stale socket) or the
// listener is this very process, and after timeoutMs when no answer comes.
bool AskRunningInstanceToRaise(std::string_view lockName, const RaiseRequest& request, int timeoutMs);

// Answers the waiting requests of every listener of the process.
void ServeRunningInstanceRequests(const RaiseHandler& raise);

// The socket's path for a lock name; nothing when no lock folder can be made.
std::optional<std::string> InstanceSocketPath(std::string_view lockName);

}  // namespace platform
