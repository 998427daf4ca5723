/*
 * Keeps one process-wide atomic pointer to the caller's table, which is neither copied nor freed
 * here.
 */
#include "01-platform/DesktopBackEnd.h"

#include <atomic>

namespace platform {

namespace {

constinit std::atomic<const DesktopBackEnd*> gDesktopBackEnd{nullptr};

}  // namespace

const DesktopBackEnd* InstallDesktopBackEnd(const DesktopBackEnd* backEnd) { return gDesktopBackEnd.exchange(backEnd); }

const DesktopBackEnd* GetDesktopBackEnd() { return gDesktopBackEnd.load(); }

}  // namespace platform
