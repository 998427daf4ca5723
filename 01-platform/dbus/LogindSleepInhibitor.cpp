#include "01-platform/dbus/LogindSleepInhibitor.h"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <string>

#include "01-platform/CodePage.h"

namespace platform {

namespace {

// The login manager answers at once; a bus that does not is not waited on for long.
constexpr int kCallTimeoutMs = 3000;

}  // namespace

bool LogindSleepInhibitor::Hold(std::string_view who, std::string_view why) {
  if (fd_ >= 0) {
    return true;
  }
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
  if (bus == nullptr) {
    g_clear_error(&error);
    return false;
  }
  // A restarted system bus must not take the game with it (the shared connection ends the process by default).
  g_dbus_connection_set_exit_on_close(bus, FALSE);
  const std::string whoUtf8 = Cp932ToUtf8(who);
  const std::string whyUtf8 = Cp932ToUtf8(why);
  GUnixFDList* fds = nullptr;
  GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
      bus, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "Inhibit",
      g_variant_new("(ssss)", "sleep", whoUtf8.c_str(), whyUtf8.c_str(), "block"), G_VARIANT_TYPE("(h)"),
      G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &fds, nullptr, &error);
  if (reply != nullptr) {
    gint32 index = -1;
    g_variant_get(reply, "(h)", &index);
    if (fds != nullptr && index >= 0 && index < g_unix_fd_list_get_length(fds)) {
      // A duplicate that is ours; the list closes its own copies.
      fd_ = g_unix_fd_list_get(fds, index, &error);
    }
    g_variant_unref(reply);
  }
  g_clear_error(&error);
  if (fds != nullptr) {
    g_object_unref(fds);
  }
  g_object_unref(bus);
  return fd_ >= 0;
}

void LogindSleepInhibitor::Release() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
}

}  // namespace platform
