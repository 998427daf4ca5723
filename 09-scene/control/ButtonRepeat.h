#pragma once

#include <cstdint>

// The auto-repeat of a held button: after pressBegin ms, one press every pressCycle ms (a cycle of 0 or less: a
// single press). Returns how many presses are due at `now` for a press made at downTime, and counts them into
// repeatCount; a late frame gets every press it missed at once. Nothing repeats while pressBegin is 0 or less.
int TakeDueRepeats(std::uint32_t now, std::uint32_t downTime, std::int32_t pressBegin, std::int32_t pressCycle,
                   std::int32_t& repeatCount);
