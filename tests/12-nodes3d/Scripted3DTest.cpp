// A script builds a 3D stage with a camera, a model and a button: the camera's move changes the picture at fixed
// frames, and the button is hovered, held (auto-repeat) and released through the stage's pick.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "02-base/pack/PackTable.h"
#include "09-scene/control/ControlStageTest.h"
#include "12-nodes3d/C3DButton.h"
#include "12-nodes3d/C3DObject.h"
#include "12-nodes3d/C3DStage.h"
#include "tests/04-render3d/Render3DTestSupport.h"
#include "tests/support/TestSourceDir.h"
#include "tests/support/UpdateRequested.h"

namespace {

// Runs small scripts through a whole scene and compares what they build with pixels, node state
// and picks. StartScene and WriteScript put the script on disk, Start runs Main, and Frame moves
// the scene on by the given milliseconds. A picture exists only after Prepare and then Draw on the
// root, so the tests draw before they look at colours or point at nodes. The manual clock is
// separate from the frame time, and the held-button test has to advance both. The last test stands
// apart and compares a stored model file with the generated one.
class Scripted3DTest : public controltest::ControlStageTest {
 protected:
  // The cube at x = -1.5 and the knob at x = 1.5 mirror each other about the picture's middle,
  // which the button test uses to aim at the cube. The camera goes from z = -4 to -8 in the first
  // 200 ms, and the long wait keeps Main alive well past the frames the tests run.
  CStage& StartScene() {
    const lwo::Bytes cube = render3d_test::RedCubeModel();
    // The model lies beside the script, in the script folder's pack.
    WritePack(
        temp_, "Script",
        {{"main.txt",
          Crlf("string $log = \"\";\n"
               "class Knob {\n"
               "  method OnButton_Focus() { operate $log = $log + \"Focus,\"; }\n"
               "  method OnButton_UnFocus() { operate $log = $log + \"UnFocus,\"; }\n"
               "  method OnButton_Down() { operate $log = $log + \"Down,\"; }\n"
               "  method OnButton_Up() { operate $log = $log + \"Up,\"; }\n"
               "  method OnButton_Press() { operate $log = $log + \"Press,\"; }\n"
               "}\n"
               "motion Main() {\n"
               "  Create3DStage(name = \"s\", w = 200, h = 100);\n"
               "  Create3DNode(name = \"s/Camera\", z = -4.0);\n"
               "  Create3DModel(name = \"s/cube\", model = \"cube.lwo\", x = -1.5, ry = 30.0, hit = \"Normal\");\n"
               "  Create3DButton(name = \"s/knob\", class = @Knob(), x = 1.5);\n"
               "  Create3DColor(name = \"s/knob/face\", w = 1.0, h = 1.0, color = #00FF00FF, hit = \"Normal\");\n"
               "  Move3D(to = \"s/Camera\", z = -8.0, time = 200);\n"
               "  wait 100000;\n"
               "}\n")},
         {"cube.lwo", std::string(cube.begin(), cube.end())}});
    return Start("Main");
  }

  // The stage's picture after the frame.
  static std::uint32_t DrawnCrc(CStage& stage) {
    // The buffer starts as opaque black each time, so the checksum depends on this frame alone.
    // Prepare has to come before Draw, as the 3D stage projects its nodes there.
    CPixelBuffer screen;
    screen.CreateFilled(200, 100, 0xFF000000u);
    stage.GetRoot().Prepare(CTransform2D());
    stage.GetRoot().Draw(screen, CTransform2D(), CRect{0, 0, 200, 100}, 1);
    return render3d_test::Crc(screen);
  }
};

TEST_F(Scripted3DTest, TheCameraMoveChangesThePictureFrameByFrame) {
  CStage& stage = StartScene();
  auto* scene = dynamic_cast<C3DStage*>(stage.GetRoot().FindByPath("s"));
  ASSERT_NE(scene, nullptr);
  std::vector<std::uint32_t> crcs;
  // Each picture is taken before its frame, so the four show 0, 100, 200 and 300 ms. The move ends
  // at 200 ms, which is why the third and fourth must match.
  for (int frame = 0; frame < 3; ++frame) {
    crcs.push_back(DrawnCrc(stage));
    Frame(stage, 100);
  }
  crcs.push_back(DrawnCrc(stage));
  EXPECT_EQ(scene->GetCameraPosition(), CVector3(0.0, 0.0, -8.0));
  // Every step of the move shows a new picture; once the camera stands, the picture stands.
  EXPECT_NE(crcs[0], crcs[1]);
  EXPECT_NE(crcs[1], crcs[2]);
  EXPECT_EQ(crcs[2], crcs[3]);
  // The comparisons above accept any change of picture; these fixed checksums also pin the exact
  // pixels, so a change in the rendering or in the cube model shows here.
  EXPECT_EQ(crcs, (std::vector<std::uint32_t>{1282288152u, 3755830414u, 3785148252u, 3785148252u}));
  EXPECT_TRUE(BoxTitles().empty());
}

TEST_F(Scripted3DTest, AHeldButtonRepeatsFromSixHundredMillisecondsOn) {
  CStage& stage = StartScene();
  // This ends the camera's move, so the knob keeps its place on the screen. The draw after it is
  // made for the projection the pick needs; its checksum is not used.
  Frame(stage, 200);
  DrawnCrc(stage);
  auto* knob = dynamic_cast<C3DButton*>(stage.GetRoot().FindByPath("s/knob"));
  ASSERT_NE(knob, nullptr);
  double x = 0.0;
  double y = 0.0;
  knob->GetGlobalPosition(&x, &y);
  // At distance 8 a unit covers about 50 / 8 = 6.25 pixels, so the knob lies near 100 + 1.5 * 6.25
  // = 109.4 and the cast gives 109. The mirrored point 200 - 109 = 91 then falls on the cube.
  const auto px = static_cast<std::int32_t>(x);
  const auto py = static_cast<std::int32_t>(y);
  // Reading the log also empties it, so this drops earlier entries and each later call returns
  // only what was added since.
  Log(stage);
  // The cube is no part of the button.
  Move(stage, 200 - px, py);
  EXPECT_EQ(Log(stage), "");
  Move(stage, px, py);
  EXPECT_EQ(Log(stage), "Focus,");
  EXPECT_EQ(Mouse(stage, platform::WM_LBUTTONDOWN, px, py), 1);
  std::string presses;
  // The 21 steps cover 1050 ms. The clock stands at 1000 at the press, hence the subtraction
  // below. Down is first read after one step and so is listed under 50; the last step, at 1050,
  // must add nothing.
  for (int step = 0; step < 21; ++step) {
    clock_.Advance(50);
    Frame(stage, 50);
    const std::string fresh = Log(stage);
    if (!fresh.empty()) {
      presses += std::to_string(clock_.NowMs() - 1000) + ":" + fresh;
    }
  }
  EXPECT_EQ(presses, "50:Down,600:Press,700:Press,800:Press,900:Press,1000:Press,");
  // The release comes at 0, 0, away from the knob, and must log Up alone, without another Press or
  // an UnFocus.
  Mouse(stage, platform::WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(Log(stage), "Up,");
}

TEST_F(Scripted3DTest, AThreeDObjectBuildsBelowItsFrameAndTurnsItself) {
  WriteScript(
      "class Spinner {\n"
      "  method Spinner() {\n"
      "    Create3DColor(name = \"face\", w = 1.0, h = 1.0, color = #00FF00FF);\n"
      "  }\n"
      "  method OnEnter() { Rotate3D(ry = 90.0, time = 100); }\n"
      "}\n"
      "motion Main() {\n"
      "  Create3DStage(name = \"s\", w = 200, h = 100);\n"
      "  Create3DObject(name = \"s/spin\", class = @Spinner(), x = 2.0);\n"
      "  wait 100000;\n"
      "}\n");
  CStage& stage = Start("Main");
  auto* object = dynamic_cast<C3DObject*>(stage.GetRoot().FindByPath("s/spin"));
  auto* face = dynamic_cast<C3DNodeSide*>(stage.GetRoot().FindByPath("s/spin/face"));
  ASSERT_NE(object, nullptr);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(object->GetTypeCode(), 2006);
  // The constructor names its child just "face", yet it is found under s/spin and its frame hangs
  // from the object's, so turning the object carries the face along.
  EXPECT_EQ(face->GetFrame()->GetParent(), object->GetFrame());
  EXPECT_EQ(object->GetPosition(), CVector3(2.0, 0.0, 0.0));
  // No frame has run yet: OnEnter must already have started the turn when Start returns.
  EXPECT_TRUE(object->IsActing(kChannelRotate));
  Frame(stage, 100);
  // The script gives degrees and the node holds radians, so 90 becomes about 1.5708 once the 100
  // ms are over.
  EXPECT_DOUBLE_EQ(object->GetRotation().y, 90.0 * 0.017453292519943295);
  EXPECT_TRUE(BoxTitles().empty());
}

// The stage's projection, through its script: an orthographic stage shows a world unit as one pixel (its width
// and height in units span the picture) whatever the distance, a perspective one shows the farther of two equal
// squares smaller. The pick finds each square where it shows.
TEST_F(Scripted3DTest, AnOrthographicStageShowsEqualSquaresEquallyAtAnyDistance) {
  struct Span {
    int left, right, top, bottom;  // inclusive; -1 when the colour shows nowhere
  };
  const auto spanOf = [](const CPixelBuffer& picture, std::uint32_t colour) {
    Span span{-1, -1, -1, -1};
    for (int y = 0; y < picture.GetHeight(); ++y) {
      for (int x = 0; x < picture.GetWidth(); ++x) {
        // The mask drops the alpha byte. Only exact matches count, so a pixel blended with another
        // colour is outside the span.
        if ((picture.Row(y)[x] & 0xFFFFFFu) != colour) {
          continue;
        }
        // The first match must replace -1 outright, since min would keep it; max needs no such
        // case.
        span.left = span.left < 0 ? x : std::min(span.left, x);
        span.right = std::max(span.right, x);
        span.top = span.top < 0 ? y : std::min(span.top, y);
        span.bottom = std::max(span.bottom, y);
      }
    }
    return span;
  };
  for (const char* projection : {"Ortho", "Perspective"}) {
    SCOPED_TRACE(projection);
    // Both passes write a script under the same name. The new manager and the emptied module cache
    // and pack table keep the second pass from meeting the first one's stage or script.
    manager_ = std::make_unique<CSceneManager>();
    GetSharedModuleCache().Purge();
    GetPackTable().Clear();
    WriteScript(
        std::string("motion Main() {\n"
                    "  Create3DStage(name = \"s\", w = 200, h = 100, projection = \"") +
        projection +
        "\");\n"
        "  Create3DNode(name = \"s/Camera\", z = -100.0);\n"
        "  Create3DColor(name = \"s/near\", x = -50.0, w = 40.0, h = 20.0, color = #FF0000FF, hit = \"Normal\");\n"
        "  Create3DColor(name = \"s/far\", x = 50.0, z = 100.0, w = 40.0, h = 20.0, color = #00FF00FF, "
        "hit = \"Normal\");\n"
        "  wait 100000;\n"
        "}\n");
    CStage& stage = Start("Main");
    auto* scene = dynamic_cast<C3DStage*>(stage.GetRoot().FindByPath("s"));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->IsOrthographic(), std::string(projection) == "Ortho");
    Frame(stage, 0);
    CPixelBuffer screen;
    screen.CreateFilled(200, 100, 0xFF000000u);
    stage.GetRoot().Prepare(CTransform2D());
    stage.GetRoot().Draw(screen, CTransform2D(), CRect{0, 0, 200, 100}, 1);
    const Span nearSquare = spanOf(screen, 0xFF0000u);
    const Span farSquare = spanOf(screen, 0x00FF00u);
    // A colour that shows nowhere would leave -1 on both sides and still give a width of 1, so
    // this must stop the test first.
    ASSERT_GE(nearSquare.left, 0);
    ASSERT_GE(farSquare.left, 0);
    // Both ends are inclusive, hence the 1: the orthographic near square spans 30 to 69, which is
    // 40 pixels.
    const int nearWidth = nearSquare.right - nearSquare.left + 1;
    const int farWidth = farSquare.right - farSquare.left + 1;
    if (std::string(projection) == "Ortho") {
      // 40 x 20 pixels each, centred on x = 100 -/+ 50 and the middle row.
      EXPECT_EQ(nearSquare.left, 30);
      EXPECT_EQ(nearSquare.right, 69);
      EXPECT_EQ(farSquare.left, 130);
      EXPECT_EQ(farSquare.right, 169);
      EXPECT_EQ(nearSquare.top, 40);
      EXPECT_EQ(nearSquare.bottom, 59);
      EXPECT_EQ(farSquare.top, 40);
      EXPECT_EQ(farSquare.bottom, 59);
    } else {
      // The camera is 100 units from the near square and 200 from the far one, so the far one
      // should show at about half the width.
      EXPECT_LT(farWidth, nearWidth);
    }
    std::string path;
    EXPECT_TRUE(stage.GetRoot().PickNode((nearSquare.left + nearSquare.right) / 2.0,
                                         (nearSquare.top + nearSquare.bottom) / 2.0, CTransform2D(), false, path));
    EXPECT_EQ(path, "s/near");
    // Emptied so that the second check cannot see the first pick's answer.
    path.clear();
    EXPECT_TRUE(stage.GetRoot().PickNode((farSquare.left + farSquare.right) / 2.0,
                                         (farSquare.top + farSquare.bottom) / 2.0, CTransform2D(), false, path));
    EXPECT_EQ(path, "s/far");
  }
  EXPECT_TRUE(BoxTitles().empty());
}

// The demo's 3D scene shows this cube; MQ_WRITE_DEMO_MODEL=1 writes it into the demo data tree.
TEST(DemoModelTest, TheDemoCubeIsTheTestsRedCube) {
  const std::filesystem::path file = TestSourceDir() / "../data/demo/ZAZazadoz/Script/Cube.lwo";
  const lwo::Bytes cube = render3d_test::RedCubeModel();
  // The inner scope closes the stream, so the bytes are on file before they are read back below.
  // Without the update request the stored file is only compared.
  if (UpdateRequested("MQ_WRITE_DEMO_MODEL")) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(cube.data()), static_cast<std::streamsize>(cube.size()));
  }
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in.good()) << file;
  const lwo::Bytes stored{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(stored, cube);
}

}  // namespace
