/*
 * Keeps the one process-wide back-end pointer in an atomic, so that installing and reading it may
 * happen on different threads.
 */
#include "01-platform/WindowBackEnd.h"

#include <atomic>

namespace platform {

namespace {

constinit std::atomic<const WindowBackEnd*> gWindowBackEnd{nullptr};

}  // namespace

const WindowBackEnd* InstallWindowBackEnd(const WindowBackEnd* backEnd) { return gWindowBackEnd.exchange(backEnd); }

const WindowBackEnd* GetWindowBackEnd() { return gWindowBackEnd.load(); }

}  // namespace platform
