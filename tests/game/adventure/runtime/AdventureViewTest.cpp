/*
 * Plays a short script for one frame and a click, then prints the log and boxes, even after a
 * throw.
 */
#include <gtest/gtest.h>

#include "tests/game/adventure/runtime/AdventureViewTestSupport.h"

using namespace advtest;

TEST_F(AdventureViewTest, Smoke) {
  boxes_.SetEcho(true);
  try {
  Start("*One\n*Two\n*Three\n");
  Frame();
  Click();
  } catch (...) { std::printf("threw\n"); }
  for (const auto& line : log_) std::printf("%s\n", line.c_str());
  for (const auto& box : Cascade()) std::printf("box %s\n", box.c_str());
}
