/*
 * Checks the sleep lock end to end over a real message bus, with no login manager of the machine
 * involved. The test starts a private dbus-daemon, points DBUS_SYSTEM_BUS_ADDRESS at it and puts a
 * fake login manager on it, which serves from a thread of its own. Holding the lock sends an
 * Inhibit call to that thread, which records the arguments and hands back one end of a pipe; the
 * other end then tells the test whether the lock is still held. The order matters: the bus must
 * listen before the manager connects, and the manager must own its name before the lock is asked
 * for.
 */
#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "01-platform/dbus/LogindSleepInhibitor.h"
#include "support/NeededProgram.h"
#include "support/ScopedEnvironment.h"
#include "support/SjisLiteral.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

// A message bus of the test's own, standing for the system bus. It is ready once it has printed its address, which
// it does after it listens.
class PrivateBus {
 public:
  explicit PrivateBus(const std::filesystem::path& socket) : address_("unix:path=" + socket.string()) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
      return;
    }
    const std::string listen = "--address=" + address_;
    std::vector<std::string> args = {"dbus-daemon", "--session", "--nofork",
                                     "--nopidfile", listen,      "--print-address=3"};
    // The pointers lead into the strings of args, so args must not change or go away before the
    // spawn call has returned.
    std::vector<char*> argv;
    for (std::string& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy at descriptor 3 loses the close-on-exec flag, so it survives into the daemon, where
    // --print-address=3 writes to it.
    posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
    // Its complaints about limits it may not raise here go nowhere.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go before the wait: with it open, a daemon that dies without
    // printing would give no end of file, and ReadsLine would sit out its whole timeout.
    close(ends[1]);
    if (spawned != 0) {
      // A failed spawn leaves the pid unspecified; -1 keeps the destructor from signalling some
      // other process.
      pid_ = -1;
    } else {
      ready_ = ReadsLine(ends[0]);
    }
    close(ends[0]);
  }
  ~PrivateBus() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  bool Started() const { return pid_ > 0 && ready_; }
  const std::string& Address() const { return address_; }

 private:
  // True once a whole line came before the pipe's end or a minute.
  static bool ReadsLine(int fd) {
    std::string line;
    while (line.find('\n') == std::string::npos) {
      pollfd p{fd, POLLIN, 0};
      char buffer[256];
      // The timeout starts anew for each piece read. A daemon that exits early wakes the poll as
      // well, and the read then returns 0.
      if (poll(&p, 1, 60000) <= 0) {
        return false;
      }
      const ssize_t got = read(fd, buffer, sizeof buffer);
      if (got <= 0) {
        return false;
      }
      line.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  }

  std::string address_;
  pid_t pid_ = -1;
  bool ready_ = false;
};

// A stand-in login manager on that bus: it answers Inhibit with the write end of a pipe and keeps the read end, which
// reads its end only once every copy of the write end is closed, as logind sees its lock released.
class FakeLoginManager {
 public:
  explicit FakeLoginManager(std::string address) : address_(std::move(address)) {
    context_ = g_main_context_new();
    loop_ = g_main_loop_new(context_, FALSE);
    // Started in the body, not in the initialiser list, because Run uses the context, the loop and
    // the members declared after thread_.
    thread_ = std::thread([this] { Run(); });
  }
  ~FakeLoginManager() {
    // Quitting makes Run leave its loop and tear down its connection. The join must come before
    // the unrefs, since the thread uses both objects to its end; after it, readEnd_ needs no lock.
    g_main_loop_quit(loop_);
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
    if (readEnd_ >= 0) {
      close(readEnd_);
    }
  }
  FakeLoginManager(const FakeLoginManager&) = delete;
  FakeLoginManager& operator=(const FakeLoginManager&) = delete;

  // True once the name is owned and the object serves.
  bool WaitReady() {
    std::unique_lock lock(mutex_);
    // The predicate also covers a state set before the wait began. After 20 seconds still in
    // kStarting the answer is false, with an empty Failure.
    changed_.wait_for(lock, std::chrono::seconds(20), [this] { return state_ != State::kStarting; });
    return state_ == State::kServing;
  }
  std::vector<std::array<std::string, 4>> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // The descriptor stays the manager's to close; it is -1 until an Inhibit call has come.
  int ReadEnd() {
    std::lock_guard lock(mutex_);
    return readEnd_;
  }
  std::string Failure() {
    std::lock_guard lock(mutex_);
    return failure_;
  }

 private:
  enum class State { kStarting, kServing, kFailed };

  static void OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto& self = *static_cast<FakeLoginManager*>(data);
    const gchar* what = nullptr;
    const gchar* who = nullptr;
    const gchar* why = nullptr;
    const gchar* mode = nullptr;
    // The "&s" format lends pointers into parameters without copying; the strings are copied when
    // the call is recorded below.
    g_variant_get(parameters, "(&s&s&s&s)", &what, &who, &why, &mode);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed", "pipe");
      return;
    }
    {
      // Recorded before the reply goes out, so a caller whose Hold has returned already finds its
      // call and the read end here.
      std::lock_guard lock(self.mutex_);
      self.calls_.push_back({what, who, why, mode});
      self.readEnd_ = ends[0];
    }
    GUnixFDList* list = g_unix_fd_list_new_from_array(&ends[1], 1);  // takes the write end
    // The 0 is an index into the descriptor list, not a descriptor: the real one travels beside
    // the message.
    g_dbus_method_invocation_return_value_with_unix_fd_list(invocation, g_variant_new("(h)", 0), list);
    g_object_unref(list);
  }

  void SetState(State state) {
    std::lock_guard lock(mutex_);
    state_ = state;
    changed_.notify_all();
  }

  void Run() {
    // Objects registered on this thread get their calls through its default context, so this must
    // precede the registration for OnMethodCall to run in loop_.
    g_main_context_push_thread_default(context_);
    static constexpr const char* kInterface =
        "<node><interface name='org.freedesktop.login1.Manager'><method name='Inhibit'>"
        "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
        "<arg type='s' direction='in'/><arg type='h' direction='out'/></method></interface></node>";
    static const GDBusInterfaceVTable kVTable = {&OnMethodCall, nullptr, nullptr, {}};
    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, &error);
    guint object = 0;
    if (connection != nullptr && node != nullptr) {
      // The object is registered before the name is requested, so whoever sees the name owned can
      // already call Inhibit.
      object = g_dbus_connection_register_object(connection, "/org/freedesktop/login1", node->interfaces[0], &kVTable,
                                                 this, nullptr, &error);
    }
    GVariant* owned = nullptr;
    if (object != 0) {
      owned = g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                          "org.freedesktop.DBus", "RequestName",
                                          g_variant_new("(su)", "org.freedesktop.login1", 4u), G_VARIANT_TYPE("(u)"),
                                          G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    }
    // Stored before the state changes, so a test woken by kFailed can read the reason at once.
    if (error != nullptr) {
      std::lock_guard lock(mutex_);
      failure_ = error->message;
    }
    g_clear_error(&error);
    if (owned != nullptr) {
      g_variant_unref(owned);
      // Calls that arrive between this and the loop's start wait in the context and are served
      // once it runs.
      SetState(State::kServing);
      g_main_loop_run(loop_);
    } else {
      SetState(State::kFailed);
    }
    if (object != 0) {
      g_dbus_connection_unregister_object(connection, object);
    }
    if (node != nullptr) {
      g_dbus_node_info_unref(node);
    }
    if (connection != nullptr) {
      g_dbus_connection_close_sync(connection, nullptr, nullptr);
      g_object_unref(connection);
    }
    g_main_context_pop_thread_default(context_);
  }

  std::string address_;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  State state_ = State::kStarting;
  std::vector<std::array<std::string, 4>> calls_;
  int readEnd_ = -1;
  std::string failure_;
};

// Whether the pipe's read end sees its end (every write end closed) within the time.
bool ReadsEnd(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  // A closed write end wakes the poll with a hang-up although only POLLIN was asked for, and the
  // read then gives 0. Running into the timeout means some copy is still open.
  if (poll(&p, 1, timeoutMs) <= 0) {
    return false;
  }
  char byte = 0;
  return read(fd, &byte, 1) == 0;
}

TEST(LogindSleepInhibitorTest, HoldsTheLoginManagersSleepLockUntilReleased) {
  SKIP_OR_FAIL_WITHOUT_PROGRAM("dbus-daemon");
  TempFolder temp;
  {
    // No system bus: nothing is held and sleep is left alone.
    ScopedEnvironment noBus({{"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (temp.Host() / "none").string()}});
    platform::LogindSleepInhibitor inhibitor;
    EXPECT_FALSE(inhibitor.Hold("game", "reason"));
    EXPECT_FALSE(inhibitor.IsHeld());
  }

  // Destruction runs in reverse: the inhibitor and the manager leave the bus before the daemon is
  // stopped, and the folder with its socket goes last.
  PrivateBus bus(temp.Host() / "bus");
  ASSERT_TRUE(bus.Started());
  ScopedEnvironment systemBus({{"DBUS_SYSTEM_BUS_ADDRESS", bus.Address()}});
  FakeLoginManager manager(bus.Address());
  ASSERT_TRUE(manager.WaitReady()) << manager.Failure();

  platform::LogindSleepInhibitor inhibitor;
  // The texts go in as Shift-JIS and are expected on the bus as UTF-8, the encoding D-Bus strings
  // must have.
  ASSERT_TRUE(inhibitor.Hold(Sjis("ヴェスプリン 体験版"), Sjis("自動的にサスペンドが行われないようにする")));
  EXPECT_TRUE(inhibitor.IsHeld());
  EXPECT_TRUE(inhibitor.Hold("again", "again")) << "holding twice is holding once";
  const std::vector<std::array<std::string, 4>> calls = manager.Calls();
  ASSERT_EQ(calls.size(), 1u);
  const std::array<std::string, 4> expected = {"sleep", "ヴェスプリン 体験版",
                                               "自動的にサスペンドが行われないようにする", "block"};
  EXPECT_EQ(calls[0], expected);
  EXPECT_FALSE(ReadsEnd(manager.ReadEnd(), 200)) << "the lock lasts while the game holds it";

  inhibitor.Release();
  EXPECT_FALSE(inhibitor.IsHeld());
  EXPECT_TRUE(ReadsEnd(manager.ReadEnd(), 5000)) << "released: the login manager sees the lock go";
}

}  // namespace
