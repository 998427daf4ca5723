// Statements, node commands and built-in functions played by stagerun: each script runs in the real stage on the
// test clock; the node tree that stagerun traces after every frame and the picture of the last frame show what the
// statements did.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "03-image/codecs/PngCodec.h"
#include "03-image/core/PixelBuffer.h"
#include "14-compiler/CompilerTestSupport.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

constexpr std::chrono::seconds kHangGuard{120};

// Control flow in motion code and in a function: Draw ends the frame's run, switch takes its case (in a motion
// and, computed, in a function), global_call runs a label of the file being executed and comes back, finish ends
// the script before the statement after it.
constexpr const char* kFlow = R"(int $two = 2;
function int Pick(int $n) {
  switch ($n) {
    case 1: return 10;
    case 2: return 20;
  }
  return 30;
}
motion Main() {
  CreateNode(name = "first");
  Draw();
  CreateNode(name = "second");
  Draw();
  switch ($two) {
    case 1: CreateNode(name = "one");
    case 2: { CreateNode(name = "two"); break; }
    default: CreateNode(name = "other");
  }
  switch ("x") {
    case "y": CreateNode(name = "y");
    default: CreateNode(name = "fallback");
  }
  CreateNode(name = "picked", x = Pick(2), y = Pick(5));
  global_call @Side(n = 3);
  CreateNode(name = "back");
  Draw();
  finish;
  CreateNode(name = "never");
}
motion Side(int $n = 0) { CreateNode(name = "side", x = $n); }
)";

// The built-in functions no other script of the tests calls: each result becomes a node's x. randomize seeds the
// shared generator from the tick count, which is 0 when the start label runs.
constexpr const char* kMaths = R"(int $seeded = 0;
int $fromZero = 0;
int $fromOne = 0;
motion Main() {
  operate srand(7);
  operate randomize();
  operate $seeded = rand();
  operate srand(0);
  operate $fromZero = rand();
  operate srand(1);
  operate $fromOne = rand();
  if ($seeded == $fromZero) { CreateNode(name = "randomize_is_tick", x = 1); }
  if ($seeded == $fromOne) { CreateNode(name = "randomize_is_one", x = 1); }
  CreateNode(name = "tan", x = tan(0.5) * 1000.0);
  CreateNode(name = "asin", x = asin(0.5) * 1000.0);
  CreateNode(name = "acos", x = acos(0.5) * 1000.0);
  CreateNode(name = "atan", x = atan(2.0) * 1000.0);
  CreateNode(name = "log10", x = log10(250.0) * 1000.0);
  wait 100000;
}
)";

// The node commands, each on coloured squares of 100 x 100 whose pixels tell what happened.
constexpr const char* kNodeCommands = R"(motion Main() {
  CreateColor(name = "ground", w = 800, h = 600, z = -100, color = #000000FF);
  CreateColor(name = "under", x = 0, y = 0, w = 100, h = 100, color = #800000FF);
  CreateColor(name = "added", x = 0, y = 0, z = 1, w = 100, h = 100, color = #008000FF);
  SetBlend(to = "added", blend = "Add");

  CreateColor(name = "low", x = 100, y = 0, w = 100, h = 100, color = #FF0000FF);
  CreateColor(name = "high", x = 100, y = 0, w = 100, h = 100, color = #00FF00FF);
  SetDepth(to = "low", z = 5);
  CreateColor(name = "same1", x = 200, y = 0, w = 100, h = 100, color = #FF0000FF);
  CreateColor(name = "same2", x = 200, y = 0, w = 100, h = 100, color = #00FF00FF);
  SetDepth(to = "same1", z = 0, relative = true);
  CreateColor(name = "rel", x = 300, y = 0, z = 4, w = 100, h = 100, color = #0000FFFF);
  SetDepth(to = "rel", z = 3, relative = true);

  CreateColor(name = "jump", x = 500, y = 150, w = 100, h = 100, color = #FFFF00FF);
  SetOrigin(to = "jump", ox = "Center", oy = "Middle", save = false);
  CreateColor(name = "keep", x = 650, y = 150, w = 100, h = 100, color = #00FFFFFF);
  SetOrigin(to = "keep", ox = "Right", oy = 25);

  CreateNode(name = "box", x = 300, y = 400);
  CreateColor(name = "loose", x = 0, y = 0, w = 50, h = 50, color = #FF00FFFF);
  Rejoin(old = "loose", new = "box/held");

  CreateImage(name = "sharp", x = 0, y = 300, sx = 5000%, sy = 5000%, image = "../Img/dots.png");
  CreateImage(name = "smooth", x = 0, y = 450, sx = 5000%, sy = 5000%, image = "../Img/dots.png");
  SetSampling(to = "smooth", sampling = "BieLinear");
  SetSampling(to = "sharp", sampling = "Nearest");
  wait 100000;
}
)";

// A picture of 2 x 2 pixels: red, blue over blue, red.
std::string Checker() {
  CPixelBuffer picture;
  picture.CreateFilled(2, 2, 0xFFFF0000u);
  picture.Row(0)[1] = 0xFF0000FFu;
  picture.Row(1)[0] = 0xFF0000FFu;
  std::vector<std::uint8_t> png;
  EXPECT_EQ(EncodePng(picture, png), 0);
  return std::string(png.begin(), png.end());
}

// A stagerun run: its status, the tree traced after each frame (frame 0: none) and the last picture.
struct StageRun {
  std::optional<int> status;
  std::string output;
  std::map<int, std::vector<std::string>> trees;
  CPixelBuffer picture;

  // The tree line of the node with that name (its indent and name, without the rest) in that frame.
  std::string Node(int frame, const std::string& indentedName) const {
    auto found = trees.find(frame);
    if (found == trees.end()) {
      return "";
    }
    for (const std::string& line : found->second) {
      if (line.rfind(indentedName + " type ", 0) == 0) {
        return line;
      }
    }
    return "";
  }
  std::uint32_t At(int x, int y) const { return picture.Row(y)[x] & 0x00FFFFFFu; }
};

class StageRunStatementsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(BuildFile("bin/stagerun"))) {
      GTEST_SKIP() << "stagerun is not built";
    }
    WritePack(temp_, "Script",
              {{"Flow.txt", Crlf(kFlow)}, {"Maths.txt", Crlf(kMaths)}, {"Nodes.txt", Crlf(kNodeCommands)}});
    WritePack(temp_, "Img", {{"dots.png", Checker()}});
  }

  StageRun Play(const std::string& script, int frames) {
    const std::filesystem::path png = temp_.Host() / (script + ".png");
    const std::filesystem::path output = temp_.Host() / (script + ".out");
    StageRun run;
    {
      ChildProcess child({BuildFile("bin/stagerun").string(), temp_.Host().string(), "Script\\" + script, "--frames",
                          std::to_string(frames), "--trace", "--png", png.string()},
                         {{"MOONQUILL_HEADLESS", "1"}}, output);
      EXPECT_TRUE(child.Started());
      run.status = child.Wait(kHangGuard);
    }
    run.output = ReadWhole(output);
    std::istringstream in(run.output);
    int frame = 0;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("frame ", 0) == 0) {
        frame = std::stoi(line.substr(6));
        run.trees[frame];
      } else if (line.rfind("  ", 0) == 0) {
        run.trees[frame].push_back(line);
      }
    }
    const std::string bytes = ReadWhole(png);
    DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), run.picture);
    return run;
  }

  TempFolder temp_;
};

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

TEST_F(StageRunStatementsTest, ControlStatementsSteerTheMotionFrameByFrame) {
  const StageRun run = Play("Flow.txt", 4);
  ASSERT_EQ(run.status, 0) << run.output;
  // Which nodes stand after each frame: each Draw holds the rest of the label back to the next frame.
  const struct {
    int frame;
    const char* node;
    bool there;
  } cases[] = {
      {1, "  first", true}, {1, "  second", true}, {1, "  two", false},     {2, "  two", true},
      {2, "  one", false},  {2, "  other", false}, {2, "  fallback", true}, {2, "  y", false},
      {2, "  side", true},  {2, "  back", true},   {2, "  picked", true},   {4, "  never", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(!run.Node(c.frame, c.node).empty(), c.there) << "frame " << c.frame << c.node << "\n" << run.output;
  }
  // The function's switch picks case 2 for 2 and falls out for 5; the called label got its argument.
  EXPECT_NE(run.Node(2, "  picked").find(" at 20,30 "), std::string::npos) << run.Node(2, "  picked");
  EXPECT_NE(run.Node(2, "  side").find(" at 3,0 "), std::string::npos) << run.Node(2, "  side");
  // After finish the script has ended: no statement runs and the stage is idle.
  EXPECT_NE(run.output.find("frame 4: statements 0, wait 0, idle"), std::string::npos) << run.output;
}

TEST_F(StageRunStatementsTest, BuiltInFunctionsGiveTheirValues) {
  const StageRun run = Play("Maths.txt", 1);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(run.Node(1, "  randomize_is_tick").empty()) << run.output;
  EXPECT_TRUE(run.Node(1, "  randomize_is_one").empty()) << run.output;
  const struct {
    const char* name;
    double value;
  } cases[] = {
      {"tan", std::tan(0.5)},   {"asin", std::asin(0.5)},     {"acos", std::acos(0.5)},
      {"atan", std::atan(2.0)}, {"log10", std::log10(250.0)},
  };
  for (const auto& c : cases) {
    const std::string line = run.Node(1, std::string("  ") + c.name);
    EXPECT_NE(line.find(" at " + Number(c.value * 1000.0) + ",0 "), std::string::npos) << c.name << ": " << line;
  }
}

TEST_F(StageRunStatementsTest, NodeCommandsChangeHowNodesAreDrawnAndWhereTheyHang) {
  const StageRun run = Play("Nodes.txt", 1);
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(run.picture.GetWidth(), 800);

  // Pixels of the picture, each a case of one command.
  const struct {
    const char* what;
    int x, y;
    std::uint32_t colour;
  } pixels[] = {
      {"SetBlend Add adds green to the red under it", 50, 50, 0x808000u},
      {"SetDepth 5 brings the first square in front", 150, 50, 0xFF0000u},
      {"SetDepth relative 0 brings a square in front of its equal", 250, 50, 0xFF0000u},
      {"SetOrigin without save: the centre stands at the position", 451, 101, 0xFFFF00u},
      {"... and the square left its old place", 560, 210, 0x000000u},
      {"SetOrigin with save: the square stays where it was", 651, 151, 0x00FFFFu},
      {"... to its last column", 749, 249, 0x00FFFFu},
      {"Rejoin: the square hangs under the box now", 310, 410, 0xFF00FFu},
      {"... and left the root's corner", 10, 10, 0x808000u},
  };
  for (const auto& p : pixels) {
    EXPECT_EQ(run.At(p.x, p.y), p.colour) << p.what;
  }

  // The trace: depths, the kept position and the rejoined node under its new parent and name.
  const struct {
    const char* node;
    const char* part;
  } lines[] = {
      {"  low", " depth 5"},      {"  same1", " depth 0"},    {"  rel", " depth 7"},
      {"  jump", " at 500,150 "}, {"  keep", " at 749,175 "}, {"    held", " at 0,0 size 50x50 "},
  };
  for (const auto& l : lines) {
    EXPECT_NE(run.Node(1, l.node).find(l.part), std::string::npos) << l.node << ": " << run.Node(1, l.node);
  }
  EXPECT_TRUE(run.Node(1, "  loose").empty());

  // Sampling: the nearest neighbour keeps only the picture's two colours; the bilinear one blends between them.
  const auto blended = [&](int top) {
    int count = 0;
    for (int y = top; y < top + 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        const std::uint32_t c = run.At(x, y);
        count += c != 0xFF0000u && c != 0x0000FFu ? 1 : 0;
      }
    }
    return count;
  };
  EXPECT_EQ(blended(300), 0);
  EXPECT_GT(blended(450), 1000);
}

}  // namespace
