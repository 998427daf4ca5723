#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform {

// The lowest address the calling thread's stack may grow down to, or 0 when the system cannot tell. Asked once per
// thread by code that nests deeply, so that it can stop before the stack runs out.
std::uintptr_t GetStackLimit();

// Runs the body on a new thread with a stack of the given size and waits for it to end; an exception that leaves
// the body is thrown again in the caller. For work that nests deeper than the default stack of 8 MB holds (the
// stack is reserved, not committed: only the pages that are used take memory). A thread that cannot be made runs
// the body on the caller's thread.
void RunWithStack(std::size_t bytes, const std::function<void()>& body);

}  // namespace platform
