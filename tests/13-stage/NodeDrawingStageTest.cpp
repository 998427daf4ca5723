// Nodes that a script makes, drawn by the stage and compared pixel by pixel: a snapshot shown over the stage, an
// extended animation drawn and hit, a line recoloured by its tween, a movie, and the layer, copy and sub-stage
// nodes. Each picture of the stage's redraw is also what the node tree's own drawing paints.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "03-image/cache/ImageCache.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "09-scene/animation/CAnimationDefCache.h"
#include "09-scene/control/ControlStageTest.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CImageNodeBase.h"
#include "09-scene/node/IColor.h"
#include "09-scene/node/TestBitmaps.h"
#include "tests/08-media/MovieFixtures.h"

namespace nodedrawing {

using testbitmaps::Bitmap;
using testbitmaps::Targa32;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The stage's own background.
constexpr std::uint32_t kWhite = 0xFFFFFFu;
constexpr std::uint32_t kRed = 0xFF0000u;
constexpr std::uint32_t kGreen = 0x00FF00u;
constexpr std::uint32_t kBlue = 0x0000FFu;

// The first and last column of a row (or row of a column) that show a colour; -1 when none does.
struct Span {
  int first = -1;
  int last = -1;
  bool operator==(const Span&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Span& span) {
  return out << "[" << span.first << ", " << span.last << "]";
}

std::string Text(const testbitmaps::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The map files of a warp: a 5 x 4 point mesh, flat and bent by up to 3 pixels.
std::string MeshMap(bool bent) {
  std::string map = "map 5, 4 {";
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 5; ++i) {
      map += bent ? " (" + std::to_string((i + j) % 4 - 1) + ", " + std::to_string((i * j) % 3 - 1) + ")" : " (0, 0)";
    }
  }
  return map + " }";
}

// The sub-stage's script: a blue square at its origin.
constexpr const char* kSubScript =
    "motion Main() {\n"
    "  CreateColor(name = \"square\", w = 30, h = 30, color = #0000FFFF);\n"
    "  wait 100000;\n"
    "}\n";

class NodeDrawingStageTest : public controltest::ControlStageTest {
 protected:
  // The script's Main runs the statements, then waits; beside it the sub-stage's script, the animation's
  // definition and its two frames: "half.tga", 10 x 10 with its left half clear and its right half red, origin
  // (5, 5), and "green.bmp", 20 x 10 green, origin (0, 0); the maps "flat.map" and "bent.map" of a warp, and
  // "mask.tga", a 200 x 120 mask that lets the left half through and a quarter of the right.
  CStage& Run(const std::string& statements) {
    // A fresh start for each case: no scenes, and no compiled script, pack or picture of the last one.
    Forget();
    WritePack(temp_, "Script",
              {{"main.txt", Crlf("int $done = 0;\nmotion Main() {\n" + statements + "  wait 100000;\n}\n")},
               {"sub.txt", Crlf(kSubScript)},
               {"anim.txt", Crlf("\"half.tga\", 5, 5 \"green.bmp\", 0, 0")},
               {"half.tga", Text(Targa32(10, 10, [](int x, int) { return x < 5 ? 0x00000000u : 0xFFFF0000u; }))},
               {"green.bmp", Text(Bitmap(20, 10, kGreen))},
               {"flat.map", MeshMap(false)},
               {"bent.map", MeshMap(true)},
               {"mask.tga", Text(Targa32(200, 120, [](int x, int) { return x < 100 ? 0xFF000000u : 0x40000000u; }))}});
    // A movie of 50 pictures of 8 x 6, 10 a second, beside the script.
    temp_.Write("Script/m.avi", AviMovie(8, 6, 10, 1, 50));
    CStage& stage = Start("Main");
    screen_.CreateFilled(kWidth, kHeight, 0xFF000000u);
    return stage;
  }

  void TearDown() override {
    Forget();
    ControlStageTest::TearDown();
  }
  void Forget() {
    manager_ = std::make_unique<CSceneManager>();
    GetSharedModuleCache().Purge();
    GetAnimationDefCache().PurgeUnused();
    GetPackTable().Clear();
    GetImageCache().Clear();
  }

  // One frame of ms: the main loop's steps and the stage's redraw into the screen, which must show what the node
  // tree's own drawing paints.
  void Step(CStage& stage, std::uint32_t ms) {
    clock_.Advance(ms);
    Frame(stage, ms);
    stage.PrepareDraw(CTransform2D());
    stage.Draw(screen_, CTransform2D(), CRect{0, 0, kWidth, kHeight});
    CPixelBuffer tree;
    tree.CreateFilled(kWidth, kHeight, 0xFF000000u);
    stage.GetRoot().Draw(tree, CTransform2D(), CRect{0, 0, kWidth, kHeight}, 1);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // An assertion per pixel would cost more than the drawing.
        if (((screen_.Row(y)[x] ^ tree.Row(y)[x]) & 0xFFFFFFu) != 0) {
          FAIL() << "at " << x << "," << y << ": " << std::hex << (screen_.Row(y)[x] & 0xFFFFFFu) << " instead of "
                 << (tree.Row(y)[x] & 0xFFFFFFu);
        }
      }
    }
  }

  std::uint32_t At(int x, int y) const { return screen_.Row(y)[x] & 0xFFFFFFu; }
  // The screen's colours, to compare with a later frame's.
  std::vector<std::uint32_t> Colours() const {
    std::vector<std::uint32_t> colours;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        colours.push_back(At(x, y));
      }
    }
    return colours;
  }
  // How many pixels show another colour than they showed in the colours taken.
  int ChangedPixels(const std::vector<std::uint32_t>& before) const {
    const std::vector<std::uint32_t> now = Colours();
    int changed = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
      changed += now[i] != before[i] ? 1 : 0;
    }
    return changed;
  }
  // The first and last column of the row in [from, to) that show the colour.
  Span Columns(int y, std::uint32_t colour, int from = 0, int to = kWidth) const {
    Span span;
    for (int x = from; x < to; ++x) {
      if (At(x, y) == colour) {
        span.first = span.first < 0 ? x : span.first;
        span.last = x;
      }
    }
    return span;
  }
  Span Rows(int x, std::uint32_t colour) const {
    Span span;
    for (int y = 0; y < kHeight; ++y) {
      if (At(x, y) == colour) {
        span.first = span.first < 0 ? y : span.first;
        span.last = y;
      }
    }
    return span;
  }

  // The path of the node the stage's pick finds at the point ("" for none).
  static std::string Picked(CStage& stage, int x, int y) {
    std::string path;
    return stage.GetRoot().PickNode(x, y, CTransform2D(), false, path) ? path : "";
  }

  CPixelBuffer screen_;
};

// A colour drawn at half its opacity over the white of the stage.
std::uint32_t HalfOverWhite(std::uint32_t colour) {
  std::uint32_t mixed = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    mixed |= (((colour >> shift) & 0xFFu) + 0xFFu + 1) / 2 << shift;
  }
  return mixed;
}

struct Pixel {
  int x, y;
  std::uint32_t colour;
};

TEST_F(NodeDrawingStageTest, EachNodeShowsWhatItsScriptMade) {
  const struct {
    const char* what;
    const char* statements;
    std::uint32_t ms;  // the frame's time
    std::vector<Pixel> pixels;
  } cases[] = {
      {"a snapshot shown at half its opacity keeps the picture it took, over the white of the stage",
       "  CreateColor(name = \"red\", x = 10, y = 20, w = 30, h = 40, color = #FF0000FF);\n"
       "  CreateSnapshot(name = \"shot\", x = 400, y = 100, z = 10, alpha = 50%);\n"
       "  Request(to = \"shot\", order = @Snapshot(w = 100, h = 100));\n"
       "  Move(to = \"red\", x = 200, time = 0);\n",
       0,
       {{415, 125, 0xFF8080u}, {439, 159, 0xFF8080u}, {440, 125, kWhite}, {15, 25, kWhite}, {215, 25, kRed}}},
      {"an extended animation shows its first frame around its origin",
       "  CreateAnimationEx(name = \"anim\", x = 300, y = 300, script = \"anim.txt\", interval = 100, loop = true);\n",
       0,
       {{295, 295, kWhite}, {299, 299, kWhite}, {300, 300, kRed}, {304, 304, kRed}, {305, 300, kWhite}}},
      {"and its second frame after the interval",
       "  CreateAnimationEx(name = \"anim\", x = 300, y = 300, script = \"anim.txt\", interval = 100, loop = true);\n",
       100,
       {{300, 300, kGreen}, {319, 309, kGreen}, {320, 300, kWhite}, {299, 300, kWhite}}},
      {"a layer shows its children inside its bounds, a copy shows the layer again at its own place",
       "  CreateBuffer(name = \"layer\", x = 50, y = 300, w = 100, h = 50);\n"
       "  CreateColor(name = \"layer/in\", x = 10, y = 10, w = 20, h = 20, color = #00FF00FF);\n"
       "  CreateColor(name = \"layer/out\", x = 90, y = 40, w = 40, h = 40, color = #FF0000FF);\n"
       "  CreateCopy(name = \"echo\", target = \"layer\", x = 500, y = 400);\n",
       0,
       {{60, 310, kGreen},
        {79, 329, kGreen},
        {149, 349, kRed},
        {150, 349, kWhite},
        {149, 350, kWhite},
        {510, 410, kGreen},
        {599, 449, kRed},
        {600, 449, kWhite}}},
      {"a sub-stage draws what its own script made at its place",
       "  CreateSubStage(name = \"sub\", x = 600, y = 50, script = \"sub.txt\");\n",
       0,
       {{600, 50, kBlue}, {629, 79, kBlue}, {630, 79, kWhite}, {599, 50, kWhite}}},
      {"a copy of a sub-stage shows the sub-stage's picture again, a layer in the sub-stage's place",
       "  CreateSubStage(name = \"sub\", x = 600, y = 50, script = \"sub.txt\");\n"
       "  CreateCopy(name = \"echo\", target = \"sub\", x = 100, y = 400);\n"
       "  CreateBuffer(name = \"sub/layer\", x = 40, w = 20, h = 20);\n"
       "  CreateColor(name = \"sub/layer/dot\", w = 10, h = 10, color = #00FF00FF);\n",
       0,
       {{600, 50, kBlue},
        {640, 50, kGreen},
        {650, 50, kWhite},
        {100, 400, kBlue},
        {129, 429, kBlue},
        {140, 400, kGreen},
        {149, 409, kGreen},
        {150, 400, kWhite}}},
      {"a snapshot doubled in size at half its opacity, and an extended animation at half its own",
       "  CreateColor(name = \"red\", x = 10, y = 20, w = 30, h = 40, color = #FF0000FF);\n"
       "  CreateSnapshot(name = \"shot\", x = 400, y = 100, z = 10, sx = 200%, sy = 200%, alpha = 50%);\n"
       "  Request(to = \"shot\", order = @Snapshot(w = 100, h = 100));\n"
       "  CreateAnimationEx(name = \"anim\", x = 300, y = 300, script = \"anim.txt\", interval = 100, alpha = 50%);\n",
       0,
       {{420, 140, 0xFF8080u},
        {479, 219, 0xFF8080u},
        {480, 219, kWhite},
        {479, 220, kWhite},
        {15, 25, kRed},
        {302, 302, 0xFF8080u},
        {299, 302, kWhite}}},
      {"a movie node shows its second picture at half its opacity",
       "  CreateMovie(name = \"v\", x = 200, y = 200, movie = \"m.avi\", alpha = 50%);\n"
       "  Enter(to = \"v\");\n",
       100,
       {{200, 200, HalfOverWhite(AviFrameColour(1, 0, 0))},
        {207, 205, HalfOverWhite(AviFrameColour(1, 7, 5))},
        {208, 205, kWhite},
        {207, 206, kWhite}}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.what);
    CStage& stage = Run(entry.statements);
    Step(stage, 0);
    if (entry.ms != 0) {
      Step(stage, entry.ms);
    }
    for (const Pixel& pixel : entry.pixels) {
      EXPECT_EQ(At(pixel.x, pixel.y), pixel.colour) << std::hex << "at " << std::dec << pixel.x << "," << pixel.y;
    }
    EXPECT_TRUE(BoxTitles().empty());
  }
}

// The extended animation is hit where its frame lies, around the frame's origin: by its picture's alpha in the
// "Detail" mode, by the whole frame in "Rect"; the next frame changes where.
TEST_F(NodeDrawingStageTest, AnExtendedAnimationIsHitWhereItsFrameLies) {
  const struct {
    const char* hit;
    std::vector<std::pair<int, int>> hitAtFirst;
    std::vector<std::pair<int, int>> missedAtFirst;
  } cases[] = {
      {"Detail", {{300, 300}, {304, 304}}, {{296, 300}, {299, 304}, {305, 300}, {310, 310}}},
      {"Rect", {{295, 295}, {299, 300}, {304, 304}}, {{294, 300}, {305, 300}, {300, 305}}},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.hit);
    CStage& stage = Run(std::string("  CreateAnimationEx(name = \"anim\", x = 300, y = 300, script = \"anim.txt\", "
                                    "interval = 100, hit = \"") +
                        entry.hit + "\");\n");
    Step(stage, 0);
    for (const auto& [x, y] : entry.hitAtFirst) {
      EXPECT_EQ(Picked(stage, x, y), "anim") << x << "," << y;
    }
    for (const auto& [x, y] : entry.missedAtFirst) {
      EXPECT_EQ(Picked(stage, x, y), "") << x << "," << y;
    }
    Step(stage, 100);
    EXPECT_EQ(Picked(stage, 319, 309), "anim");
    EXPECT_EQ(Picked(stage, 299, 300), "");
    EXPECT_EQ(Picked(stage, 320, 300), "");
  }
  EXPECT_TRUE(BoxTitles().empty());
}

// A colour tween on a line: the line takes the colours on the way, a wait on the line lasts as long as the tween,
// and a new tween replaces the running one.
TEST_F(NodeDrawingStageTest, ALineTakesItsColourTweenAndIsWaitedFor) {
  CStage& stage =
      Run("  CreateLine(name = \"line\", color = #FF0000FF);\n"
          "  CreateNode(name = \"line/a\", x = 100, y = 500);\n"
          "  CreateNode(name = \"line/b\", x = 300, y = 500);\n"
          "  Color(to = \"line\", color = #0000FFFF, time = 200);\n"
          "  Wait(decor = \"line\");\n"
          "  operate $done = 1;\n"
          "  Color(to = \"line\", color = #00FF00FF, time = 400);\n"
          "  Color(to = \"line\", color = #FFFF00FF, time = 100);\n"
          "  Wait(decor = \"line\");\n"
          "  operate $done = 2;\n"
          "  Color(to = \"line\", color = #000000FF, time = 1000);\n");
  Step(stage, 0);
  EXPECT_EQ(At(200, 500), kRed);
  Step(stage, 100);
  const std::uint32_t half = At(200, 500);
  EXPECT_NEAR(static_cast<int>(half >> 16), 128, 2) << std::hex << half;
  EXPECT_EQ((half >> 8) & 0xFF, 0u) << std::hex << half;
  EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 2) << std::hex << half;
  EXPECT_EQ(Variable(stage, "done").GetInt(), 0);
  Step(stage, 100);
  EXPECT_EQ(At(200, 500), kBlue);
  EXPECT_EQ(Variable(stage, "done").GetInt(), 1);
  // The second tween gave way to the third at once: yellow (which the white background lacks) after its 100 ms,
  // and the wait ends with it.
  Step(stage, 100);
  EXPECT_EQ(At(200, 500), 0xFFFF00u);
  EXPECT_EQ(Variable(stage, "done").GetInt(), 2);
  EXPECT_EQ(At(200, 490), kWhite);
  // A tween still running counts in the wait answers and stops with the line's actions, as when the stage ends.
  Step(stage, 500);
  auto* line = stage.GetRoot().FindByPath("line");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->IsActing(1));
  EXPECT_EQ(line->GetRestActionTime(1), 500u);
  line->StopAllActions();
  EXPECT_FALSE(line->IsActing(1));
  EXPECT_TRUE(BoxTitles().empty());
}

// A layer shows all of its children wherever its picture lands: mirrored, cut to a source rectangle, zoomed. A
// 200 x 100 layer at (100, 300) holds a red square. A click reaches the square on its first and last pixels
// where it shows, and misses it on the pixels beside them.
TEST_F(NodeDrawingStageTest, AFlippedOrSourceCutLayerShowsAllItsChildren) {
  const struct {
    const char* what;
    const char* statements;  // after the layer and its child are made
    const char* child;       // the child's place and size
    Span columns;            // in row `row`
    int row;
    Span rows;  // in column `column`
    int column;
  } cases[] = {
      {"mirrored left to right",
       "  SetFlip(to = \"layer\", flip_h = true);\n",
       "x = 10, y = 10, w = 20, h = 20",
       {270, 289},
       315,
       {310, 329},
       275},
      {"mirrored top to bottom",
       "  SetFlip(to = \"layer\", flip_v = true);\n",
       "x = 10, y = 10, w = 20, h = 20",
       {110, 129},
       375,
       {370, 389},
       115},
      {"mirrored both ways",
       "  SetFlip(to = \"layer\", flip_h = true, flip_v = true);\n",
       "x = 10, y = 10, w = 20, h = 20",
       {270, 289},
       375,
       {370, 389},
       275},
      {"cut to a source rectangle",
       "  SetSource(to = \"layer\", x = 50, w = 150, h = 100);\n",
       "x = 60, y = 10, w = 80, h = 20",
       {110, 189},
       315,
       {310, 329},
       150},
      {"cut and mirrored left to right",
       "  SetSource(to = \"layer\", x = 50, w = 150, h = 100);\n  SetFlip(to = \"layer\", flip_h = true);\n",
       "x = 60, y = 10, w = 80, h = 20",
       {160, 239},
       315,
       {310, 329},
       200},
      {"cut from below the top and mirrored top to bottom",
       "  SetSource(to = \"layer\", y = 20, w = 200, h = 80);\n  SetFlip(to = \"layer\", flip_v = true);\n",
       "x = 10, y = 30, w = 20, h = 20",
       {110, 129},
       355,
       {350, 369},
       115},
      {"mirrored and doubled",
       "  SetFlip(to = \"layer\", flip_h = true);\n  Zoom(to = \"layer\", sx = 200%, time = 0);\n",
       "x = 10, y = 10, w = 20, h = 20",
       {440, 479},
       315,
       {310, 329},
       450},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.what);
    CStage& stage = Run(std::string("  CreateBuffer(name = \"layer\", x = 100, y = 300, w = 200, h = 100);\n"
                                    "  CreateColor(name = \"layer/red\", ") +
                        entry.child + ", color = #FF0000FF);\n" + entry.statements);
    Step(stage, 0);
    EXPECT_EQ(Columns(entry.row, kRed), entry.columns);
    EXPECT_EQ(Rows(entry.column, kRed), entry.rows);
    const Span& across = entry.columns;
    const Span& down = entry.rows;
    for (const auto& [x, y] : {std::pair{across.first, entry.row}, std::pair{across.last, entry.row},
                               std::pair{entry.column, down.first}, std::pair{entry.column, down.last}}) {
      EXPECT_EQ(Picked(stage, x, y), "layer/red") << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{across.first - 1, entry.row}, std::pair{across.last + 1, entry.row},
                               std::pair{entry.column, down.first - 1}, std::pair{entry.column, down.last + 1}}) {
      EXPECT_EQ(Picked(stage, x, y), "") << x << "," << y;
    }
    // The next frame changes nothing.
    Step(stage, 17);
    EXPECT_EQ(Columns(entry.row, kRed), entry.columns);
    EXPECT_TRUE(BoxTitles().empty());
  }
}

// A cross-fade to a layer shows the layer's picture as the layer holds it, whole and unmirrored, whatever the
// layer's own flips and source rectangle, and shows what changes in it: a 64 x 32 layer holds a group with a blue
// 12 x 10 square at (10, 8), and a picture at (100, 100) changes into it.
TEST_F(NodeDrawingStageTest, ACrossFadeToAFlippedOrSourceCutLayerShowsAllOfItsPicture) {
  const struct {
    const char* what;
    const char* statements;
  } cases[] = {
      {"as it is", ""},
      {"mirrored left to right", "  SetFlip(to = \"layer\", flip_h = true);\n"},
      {"mirrored both ways", "  SetFlip(to = \"layer\", flip_h = true, flip_v = true);\n"},
      {"cut from x = 6", "  SetSource(to = \"layer\", x = 6, w = 58, h = 32);\n"},
      {"cut and mirrored",
       "  SetSource(to = \"layer\", x = 6, y = 4, w = 50, h = 20);\n"
       "  SetFlip(to = \"layer\", flip_v = true);\n"},
  };
  for (const char* transit : {"Transit(to = \"picture\", image = \"layer\", time = 0);\n",
                              "UniversalTransit(to = \"picture\", image = \"layer\", time = 0);\n"}) {
    for (const auto& entry : cases) {
      SCOPED_TRACE(std::string(entry.what) + ", " + transit);
      CStage& stage = Run(std::string("  CreateImage(name = \"picture\", x = 100, y = 100, image = \"green.bmp\");\n"
                                      "  CreateBuffer(name = \"layer\", x = 400, y = 400, w = 64, h = 32);\n"
                                      "  CreateNode(name = \"layer/group\");\n"
                                      "  CreateColor(name = \"layer/group/blue\", x = 10, y = 8, w = 12, h = 10, "
                                      "color = #0000FFFF);\n") +
                          entry.statements + "  " + transit);
      Step(stage, 0);
      EXPECT_EQ(Columns(112, kBlue, 0, 300), (Span{110, 121}));
      EXPECT_EQ(Columns(108, kBlue, 0, 300), (Span{110, 121}));
      EXPECT_EQ(Columns(117, kBlue, 0, 300), (Span{110, 121}));
      EXPECT_EQ(Rows(110, kBlue), (Span{108, 117}));
      EXPECT_EQ(Rows(121, kBlue), (Span{108, 117}));
      // The green picture is gone: the layer's clear pixels show the stage's white.
      EXPECT_EQ(Columns(104, kGreen), Span{});
      // The square turns red in a later frame: the layer repaints the tile it lies in, and the cross-fade shows it.
      Step(stage, 17);
      stage.GetRoot().FindByPath("layer/group/blue")->GetColorInterface()->SetColor(0xFFFF0000u);
      Step(stage, 17);
      EXPECT_EQ(Columns(112, kRed, 0, 300), (Span{110, 121}));
      EXPECT_TRUE(BoxTitles().empty());
    }
  }
}

// What a script puts into a hidden layer shows with the layer: a red square made while the layer (or the layer
// around it) is away shows once it enters again.
TEST_F(NodeDrawingStageTest, ALayerShowsWhatWasPutIntoItWhileItWasHidden) {
  const struct {
    const char* what;
    const char* layer;  // the layer that holds the square
    const char* hidden;
  } cases[] = {
      {"the layer", "layer", "layer"},
      {"the layer around it", "layer/inner", "layer"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.what);
    const std::string layer = entry.layer;
    const std::string hidden = entry.hidden;
    CStage& stage =
        Run("  CreateBuffer(name = \"layer\", x = 100, y = 100, w = 200, h = 100);\n"
            "  CreateBuffer(name = \"layer/inner\", w = 200, h = 100);\n"
            "  CreateColor(name = \"" +
            layer +
            "/green\", w = 10, h = 10, color = #00FF00FF);\n"
            "  Exit(to = \"" +
            hidden +
            "\");\n"
            "  wait 20;\n"
            "  CreateColor(name = \"" +
            layer +
            "/red\", x = 20, y = 20, w = 30, h = 20, color = #FF0000FF);\n"
            "  wait 20;\n"
            "  Enter(to = \"" +
            hidden + "\");\n");
    for (int frame = 0; frame < 4; ++frame) {
      Step(stage, frame == 0 ? 0 : 17);
    }
    EXPECT_EQ(At(100, 100), kGreen);
    EXPECT_EQ(Columns(130, kRed), (Span{120, 149}));
    EXPECT_EQ(Rows(130, kRed), (Span{120, 139}));
    EXPECT_TRUE(BoxTitles().empty());
  }
}

// A draw effect on a layer draws its picture as the layer shows it, mirrored, from the source rectangle's corner, and
// the layer declares that area, so the stage's redraw repaints all of it while the layer moves: a 200 x 120 layer at
// (100, 100) holds a square at (20, 20) to (60, 50) and fades out (or is wiped away, its edge column smeared to the
// left) over a second while it moves. Then the effect holds still and the square turns blue: the layer repaints the
// square's area of its picture, and the stage repaints all the effect draws, wherever it shows that area (the smear
// far beyond it).
TEST_F(NodeDrawingStageTest, AFlippedOrSourceCutLayerFadingOutWhileItMovesRepaintsWhereItShows) {
  const struct {
    const char* what;
    const char* statements;
    int left;  // the square's first column while the effect draws the layer
    int top;
  } cases[] = {
      {"mirrored left to right", "  SetFlip(to = \"layer\", flip_h = true);\n", 240, 120},
      {"mirrored top to bottom", "  SetFlip(to = \"layer\", flip_v = true);\n", 120, 170},
      {"cut from (10, 5) and mirrored both ways",
       "  SetSource(to = \"layer\", x = 10, y = 5, w = 150, h = 100);\n"
       "  SetFlip(to = \"layer\", flip_h = true, flip_v = true);\n",
       200, 155},
  };
  for (const char* effect : {"Transit(to = \"layer\", time = 1000);\n",
                             "Transform(to = \"layer\", effect = \"TensileLeft\", time = 1000);\n"}) {
    for (const auto& entry : cases) {
      SCOPED_TRACE(std::string(entry.what) + ", " + effect);
      CStage& stage =
          Run(std::string("  CreateBuffer(name = \"layer\", x = 100, y = 100, w = 200, h = 120);\n"
                          "  CreateColor(name = \"layer/square\", x = 20, y = 20, w = 40, h = 30, "
                          "color = #FF0000FF);\n") +
              entry.statements + "  " + effect + "  Move(to = \"layer\", x = 400, y = 300, time = 1000);\n");
      Step(stage, 0);
      EXPECT_EQ(Columns(entry.top + 5, kRed), (Span{entry.left, entry.left + 39}));
      // Every frame's redraw is checked against the whole tree's drawing.
      for (int frame = 0; frame < 12 && !HasFatalFailure(); ++frame) {
        Step(stage, 17);
      }
      // No time passes: the effect and the layer hold still while the square changes.
      const std::vector<std::uint32_t> before = Colours();
      stage.GetRoot().FindByPath("layer/square")->GetColorInterface()->SetColor(0xFF0000FFu);
      Step(stage, 0);
      EXPECT_GE(ChangedPixels(before), 1000);
      EXPECT_TRUE(BoxTitles().empty());
    }
  }
}

// A mirrored logo under a wipe reads mirrored for the whole wipe, as before and after it: a picture whose right half is
// red, mirrored and zoomed four times at (100, 100), shows red in its left 20 columns, and a LinearLeft wipe that
// has taken its right half away half way through still shows them.
TEST_F(NodeDrawingStageTest, AMirroredPictureUnderAWipeReadsMirroredThroughout) {
  CStage& stage = Run(
      "  CreateImage(name = \"logo\", image = \"half.tga\", x = 100, y = 100, sx = 400%, sy = 400%, flip_h = true);\n"
      "  Transform(to = \"logo\", effect = \"LinearLeft\", time = 1500);\n");
  Step(stage, 0);
  EXPECT_EQ(Columns(110, kRed), (Span{100, 119}));
  for (int frame = 0; frame < 44 && !HasFatalFailure(); ++frame) {
    Step(stage, 17);
  }
  EXPECT_EQ(Columns(110, kRed), (Span{100, 119})) << "half way through the wipe";
  EXPECT_TRUE(BoxTitles().empty());
}

// A window's child shows as it shows alone wherever it lies in the window's pixels, also where the window's edges
// fall between pixels: a 20 x 20 window at x = 10.5 shows all 20 columns of its 20 x 20 child, as the same colour
// shows alone at x = 50.5; zoomed by 150 % at x = 10.25 as alone at 50.25.
TEST_F(NodeDrawingStageTest, AWindowAtAHalfPixelShowsItsChildAsItShowsAlone) {
  const struct {
    const char* what;
    const char* place;  // of the window and of the lone colour 40 pixels to its right
    const char* alone;
  } cases[] = {
      {"at a half pixel", "x = 10.5, y = 500", "x = 50.5, y = 500"},
      {"at a quarter pixel, zoomed", "x = 10.25, y = 500.25, sx = 150%, sy = 150%",
       "x = 50.25, y = 500.25, sx = 150%, sy = 150%"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.what);
    CStage& stage = Run(std::string("  CreateWindow(name = \"window\", ") + entry.place +
                        ", w = 20, h = 20);\n"
                        "  CreateColor(name = \"window/blue\", w = 20, h = 20, color = #0000FFFF);\n"
                        "  CreateColor(name = \"alone\", " +
                        entry.alone + ", w = 20, h = 20, color = #0000FFFF);\n");
    Step(stage, 0);
    const Span alone = Columns(510, kBlue, 45);
    ASSERT_NE(alone.first, -1);
    EXPECT_EQ(Columns(510, kBlue, 0, 45), (Span{alone.first - 40, alone.last - 40}));
    EXPECT_EQ(Rows(alone.first + 1 - 40, kBlue), Rows(alone.first + 1, kBlue));
    EXPECT_TRUE(BoxTitles().empty());
  }
}

// Every in-between frame of a timed move of a window shows its child as the same move shows a lone colour.
TEST_F(NodeDrawingStageTest, AWindowMovedOverTimeShowsItsChildAsItShowsAloneInEveryFrame) {
  CStage& stage =
      Run("  CreateWindow(name = \"window\", x = 10, y = 500, w = 20, h = 20);\n"
          "  CreateColor(name = \"window/blue\", w = 20, h = 20, color = #0000FFFF);\n"
          "  CreateColor(name = \"alone\", x = 50, y = 500, w = 20, h = 20, color = #0000FFFF);\n"
          "  Move(to = \"window\", x = 13, y = 501, time = 170);\n"
          "  Move(to = \"alone\", x = 53, y = 501, time = 170);\n");
  Step(stage, 0);
  for (int frame = 1; frame <= 12; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    Step(stage, 17);
    const Span alone = Columns(510, kBlue, 45);
    EXPECT_EQ(Columns(510, kBlue, 0, 45), (Span{alone.first - 40, alone.last - 40}));
    EXPECT_EQ(Rows(alone.first + 1 - 40, kBlue), Rows(alone.first + 1, kBlue));
  }
  EXPECT_TRUE(BoxTitles().empty());
}

// A draw effect that holds still shows what changes beneath it as the same effect started afresh shows it: a layer
// (or mask) repaints its picture where a child is recoloured, moved, added or removed, or is mirrored or cut anew, or
// a movie shows its next picture, while a blur (which blurs the picture once and keeps the result), a warp or a
// transition stays on the node at its end. Every frame's partial redraw is also what the tree's full drawing paints.
TEST_F(NodeDrawingStageTest, AnEffectHoldingStillShowsWhatChangesBeneathItAsAFreshOneDoes) {
  // "@" stands for the node's name.
  const char* const effects[] = {
      "Blur(to = \"@\", w_end = 3, h_end = 2);\n",
      "Blur(to = \"@\", w_end = 4, h_end = 3, type = \"Gaus\", overflow = true);\n",
      "Blur(to = \"@\", w_end = 2, type = \"Stack\");\n",
      "MapTransform(to = \"@\", begin = \"flat.map\", end = \"bent.map\");\n",
      "Transform(to = \"@\", effect = \"LinearLeft\", end = 50%);\n",
      "Transit(to = \"@\", end = 50%);\n",
      "UniversalTransit(to = \"@\", end = 50%);\n",
  };
  const std::string children =
      "  CreateColor(name = \"layer/red\", x = 20, y = 20, w = 40, h = 30, color = #FF0000FF);\n"
      "  CreateColor(name = \"layer/green\", x = 100, y = 60, w = 30, h = 20, color = #00FF00FF);\n"
      "  CreateColor(name = \"layer/corner\", x = 170, y = 95, w = 20, h = 15, color = #0000FFFF);\n";
  const std::string layer = "  CreateBuffer(name = \"layer\", x = 100, y = 100, w = 200, h = 120);\n" + children;
  const std::string turned = layer +
                             "  SetSource(to = \"layer\", x = 10, y = 5, w = 180, h = 110);\n"
                             "  SetFlip(to = \"layer\", flip_h = true, flip_v = true);\n";
  const std::string mask = "  CreateMask(name = \"layer\", x = 100, y = 100, mask = \"mask.tga\");\n" + children;
  const std::string movie =
      "  CreateMovie(name = \"v\", x = 200, y = 200, sx = 800%, sy = 800%, movie = \"m.avi\");\n"
      "  Enter(to = \"v\");\n";
  using Change = void (*)(CNodeBase & root);
  const Change recolour = [](CNodeBase& root) {
    root.FindByPath("layer/red")->GetColorInterface()->SetColor(0xFF0000FFu);
  };
  const Change move = [](CNodeBase& root) {
    CNodeBase* red = root.FindByPath("layer/red");
    red->SetPosition(red->GetPosX() + 30, red->GetPosY() + 10);
  };
  const Change add = [](CNodeBase& root) {
    CNodeBase* layerNode = root.FindByPath("layer");
    layerNode->AddChildByPath("blue", std::make_unique<CColorNode>(150, 10, 0, 20, 20, 0xFF0000FFu, 1));
    CNodeBase* blue = layerNode->FindByPath("blue");
    blue->Reset();
    blue->Start();
  };
  const Change remove = [](CNodeBase& root) { root.DeleteByPath("layer/green"); };
  const Change mirror = [](CNodeBase& root) { root.FindByPath("layer")->GetImageInterface()->SetFlipH(true); };
  const Change cut = [](CNodeBase& root) {
    dynamic_cast<CImageNodeBase&>(*root.FindByPath("layer"))
        .SetSourceRectValues(MakeIntValue(30), MakeIntValue(15), MakeIntValue(150), MakeIntValue(90));
  };
  const struct {
    const char* what;
    const std::string& statements;
    const char* node;
    Change change;  // with no time passing; none: the time passes
    std::uint32_t ms;
    // Tried under every effect; the others under the blurs only, the one effect that keeps what it made.
    bool everyEffect;
  } cases[] = {
      {"a layer's child recoloured", layer, "layer", recolour, 0, true},
      {"a layer's child moved", layer, "layer", move, 0, false},
      {"a child added to a layer", layer, "layer", add, 0, false},
      {"a layer's child removed", layer, "layer", remove, 0, true},
      {"a layer mirrored", layer, "layer", mirror, 0, false},
      {"a layer cut to a source rectangle", layer, "layer", cut, 0, false},
      {"a cut and mirrored layer's child recoloured", turned, "layer", recolour, 0, false},
      {"a cut and mirrored layer's child moved", turned, "layer", move, 0, true},
      {"a mask's child moved", mask, "layer", move, 0, false},
      {"a child added to a mask", mask, "layer", add, 0, true},
      {"a movie's next picture", movie, "v", nullptr, 100, true},
  };
  for (const char* effect : effects) {
    const bool blur = std::string(effect).find("Blur") == 0;
    for (const auto& entry : cases) {
      if (!blur && !entry.everyEffect) {
        continue;
      }
      std::string started = effect;
      started.replace(started.find('@'), 1, entry.node);
      SCOPED_TRACE(std::string(entry.what) + ", " + started);
      CStage& stage = Run(entry.statements + "  " + started);
      Step(stage, 0);
      if (entry.change != nullptr) {
        entry.change(stage.GetRoot());
      }
      Step(stage, entry.ms);
      ASSERT_FALSE(HasFatalFailure());
      const std::vector<std::uint32_t> held = Colours();
      // The same effect started again on the node as it is now.
      auto& node = dynamic_cast<CImageNodeBase&>(*stage.GetRoot().FindByPath(entry.node));
      ASSERT_NE(node.GetEffectAction(), nullptr);
      const std::unique_ptr<CTimedAction> fresh = node.GetEffectAction()->Copy();
      node.AddAction(fresh.get());
      Step(stage, 0);
      EXPECT_EQ(ChangedPixels(held), 0);
      EXPECT_TRUE(BoxTitles().empty());
    }
  }
}

}  // namespace nodedrawing
