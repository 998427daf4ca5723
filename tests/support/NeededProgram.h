#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

// A program a test needs (an X server, a message bus) that may be missing: on a developer's own machine the test
// skips, but a run with MQ_REQUIRE_DESKTOP set (scripts/test sets it) fails the test instead and names the program,
// as ctest counts a program whose tests all skipped as passed and shows no skip line.

// Where the program is found on PATH, as a shell would find it; empty when it is not.
inline std::string FindProgram(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "";
  while (true) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    std::string file = std::string(folder.empty() ? "." : folder) + "/" + std::string(program);
    if (access(file.c_str(), X_OK) == 0) {
      return file;
    }
    if (colon == std::string_view::npos) {
      return {};
    }
    folders.remove_prefix(colon + 1);
  }
}

inline bool IsProgramInstalled(std::string_view program) { return !FindProgram(program).empty(); }

// Whether this run must not skip a desktop test for a missing program.
inline bool IsDesktopRequired() {
  const char* value = std::getenv("MQ_REQUIRE_DESKTOP");
  return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

// Why a test cannot run without the program.
inline std::string MissingProgramText(std::string_view program) {
  return std::string(program) + " is not installed" +
         (IsDesktopRequired() ? " (MQ_REQUIRE_DESKTOP is set: the test may not skip)" : "");
}

// In a test's body (or a helper it calls that returns void): skips the test, or fails it where the desktop is
// required, when the program is not installed.
#define SKIP_OR_FAIL_WITHOUT_PROGRAM(program)      \
  do {                                             \
    if (!IsProgramInstalled(program)) {            \
      if (IsDesktopRequired()) {                   \
        FAIL() << MissingProgramText(program);     \
      }                                            \
      GTEST_SKIP() << MissingProgramText(program); \
    }                                              \
  } while (false)
