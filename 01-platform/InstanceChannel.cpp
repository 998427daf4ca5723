#include "01-platform/InstanceChannel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "01-platform/InstanceLock.h"

namespace platform {

namespace {

constexpr std::string_view kSocketSuffix = ".sock";
constexpr std::string_view kVerb = "raise";
// A request is three zero-ended fields: the verb, the program title and the window class.
constexpr std::size_t kMaxRequest = 1024;
// A connected asker has written its request already; a listener never waits longer than this for it.
constexpr int kRequestReadMs = 200;
constexpr int kBacklog = 4;

std::vector<InstanceListener*>& Listeners() {
  static std::vector<InstanceListener*> listeners;
  return listeners;
}

void CloseQuietly(int fd) {
  if (fd >= 0) {
    close(fd);
  }
}

// A fresh socket with the address of the lock name's socket file; -1 when either cannot be had.
int OpenSocketFor(std::string_view lockName, std::string& path, sockaddr_un& address) {
  const std::optional<std::string> found = InstanceSocketPath(lockName);
  if (!found || found->size() >= sizeof address.sun_path) {
    return -1;
  }
  path = *found;
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

std::optional<ucred> PeerOf(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer) {
    return std::nullopt;
  }
  return peer;
}

// Waits for the descriptor to become readable until the deadline: false on time-out or error.
bool WaitReadable(int fd, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return false;
    }
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready > 0) {
      return true;
    }
    if (ready < 0 && errno != EINTR) {
      return false;
    }
  }
}

// The request's fields, or nothing when the asker sent something else or too little in time.
std::optional<RaiseRequest> ReadRequest(int fd) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestReadMs);
  std::string bytes;
  while (std::count(bytes.begin(), bytes.end(), '\0') < 3) {
    if (bytes.size() >= kMaxRequest || !WaitReadable(fd, deadline)) {
      return std::nullopt;
    }
    char buffer[256];
    const ssize_t got = recv(fd, buffer, std::min(sizeof buffer, kMaxRequest - bytes.size()), 0);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
      continue;
    }
    if (got <= 0) {
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  const std::size_t verbEnd = bytes.find('\0');
  const std::size_t titleEnd = bytes.find('\0', verbEnd + 1);
  const std::size_t classEnd = bytes.find('\0', titleEnd + 1);
  if (std::string_view(bytes).substr(0, verbEnd) != kVerb || classEnd + 1 != bytes.size()) {
    return std::nullopt;
  }
  return RaiseRequest{bytes.substr(verbEnd + 1, titleEnd - verbEnd - 1),
                      bytes.substr(titleEnd + 1, classEnd - titleEnd - 1)};
}

}  // namespace

std::optional<std::string> InstanceSocketPath(std::string_view lockName) {
  const std::optional<std::string> folder = InstanceLockFolder();
  if (!folder) {
    return std::nullopt;
  }
  // A socket's path has the room of sockaddr_un; a name that does not fit is hashed, as for the lock file.
  const std::size_t room = sizeof(sockaddr_un{}.sun_path) - 1;
  if (folder->size() + 1 >= room) {
    return std::nullopt;
  }
  const std::string path = *folder + "/" + InstanceFileName(lockName, kSocketSuffix, room - folder->size() - 1);
  if (path.size() > room) {
    return std::nullopt;
  }
  return path;
}

// The list of listeners is made before any listener is done, so that it outlives every one, even one that lives
// until the program's exit.
InstanceListener::InstanceListener() { Listeners(); }

bool InstanceListener::Listen(std::string_view lockName, std::string programTitle) {
  Close();
  std::string path;
  sockaddr_un address{};
  const int fd = OpenSocketFor(lockName, path, address);
  if (fd < 0) {
    return false;
  }
  // Whoever holds the lock owns the name: a socket left by a holder that died goes.
  unlink(path.c_str());
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    CloseQuietly(fd);
    return false;
  }
  // The folder is the user's alone already; the socket is too.
  if (chmod(path.c_str(), 0600) != 0 || listen(fd, kBacklog) != 0) {
    unlink(path.c_str());
    CloseQuietly(fd);
    return false;
  }
  fd_ = fd;
  path_ = std::move(path);
  programTitle_ = std::move(programTitle);
  Listeners().push_back(this);
  return true;
}

void InstanceListener::Close() {
  if (fd_ < 0) {
    return;
  }
  std::erase(Listeners(), this);
  unlink(path_.c_str());
  CloseQuietly(fd_);
  fd_ = -1;
  path_.clear();
}

void InstanceListener::Serve(const RaiseHandler& raise) {
  while (fd_ >= 0) {
    const int connection = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (connection < 0) {
      if (errno == EINTR || errno == ECONNABORTED) {
        continue;
      }
      return;  // nobody waits
    }
    bool raised = false;
    const std::optional<ucred> peer = PeerOf(connection);
    if (peer && peer->uid == geteuid()) {
      const std::optional<RaiseRequest> request = ReadRequest(connection);
      raised = request && (request->programTitle.empty() || request->programTitle == programTitle_) &&
               raise(request->windowClass);
    }
    const char answer = raised ? '1' : '0';
    send(connection, &answer, 1, MSG_NOSIGNAL);
    CloseQuietly(connection);
  }
}

std::optional<char> InstanceListener::AnswerBytes(std::string_view bytes, const RaiseHandler& raise) {
  if (fd_ < 0) {
    return std::nullopt;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path_.data(), path_.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  std::optional<char> answer;
  if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    // What does not fit the socket's buffer is lost, as the listener reads a bounded request anyway.
    if (!bytes.empty()) {
      send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    shutdown(fd, SHUT_WR);
    Serve(raise);
    char byte = 0;
    if (recv(fd, &byte, 1, 0) == 1) {
      answer = byte;
    }
  }
  CloseQuietly(fd);
  return answer;
}

void ServeRunningInstanceRequests(const RaiseHandler& raise) {
  // A handler may end a listener; serve a copy of the list.
  const std::vector<InstanceListener*> listeners = Listeners();
  for (InstanceListener* listener : listeners) {
    if (std::find(Listeners().begin(), Listeners().end(), listener) != Listeners().end()) {
      listener->Serve(raise);
    }
  }
}

bool AskRunningInstanceToRaise(std::string_view lockName, const RaiseRequest& request, int timeoutMs) {
  std::string path;
  sockaddr_un address{};
  const int fd = OpenSocketFor(lockName, path, address);
  if (fd < 0) {
    return false;
  }
  bool raised = false;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    // Only another process of this user can answer; this one would wait for itself.
    const std::optional<ucred> peer = PeerOf(fd);
    if (peer && peer->uid == geteuid() && peer->pid != getpid()) {
      std::string message(kVerb);
      message += '\0';
      message += request.programTitle;
      message += '\0';
      message += request.windowClass;
      message += '\0';
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
      char answer = '0';
      raised = message.size() <= kMaxRequest &&
               send(fd, message.data(), message.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(message.size()) &&
               WaitReadable(fd, deadline) && recv(fd, &answer, 1, 0) == 1 && answer == '1';
    }
  }
  CloseQuietly(fd);
  return raised;
}

}  // namespace platform
