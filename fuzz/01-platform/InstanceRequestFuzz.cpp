// What a later start sends the running instance through its local socket: any bytes, answered with a raise only
// when they are a whole, well-formed request, and never a crash or a wait beyond the reader's own limit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "01-platform/InstanceChannel.h"
#include "fuzz/support/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const CFuzzFolder folder("InstanceRequest");
  static platform::InstanceListener listener;
  static const bool listening = [] {
    setenv("XDG_RUNTIME_DIR", folder.Host().c_str(), 1);
    return listener.Listen("Z:+fuzz+Moonquill.exe", "Moonquill.exe");
  }();
  // Without its socket the target would read nothing while its corpus run passed: that stops the run instead.
  if (!listening) {
    std::fprintf(stderr, "InstanceRequest: no socket could be made in %s (a path too long for a socket?)\n",
                 folder.Host().c_str());
    __builtin_trap();
  }
  listener.AnswerBytes(std::string_view(reinterpret_cast<const char*>(data), size),
                       [](std::string_view windowClass) { return windowClass == "KZD"; });
  return 0;
}
