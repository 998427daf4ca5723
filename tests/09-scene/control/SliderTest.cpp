// Sliders made by CreateSlider in a stage: the value's pitch, range and head, the bar's snap, dragging, the wheel,
// keys and requests, with their events in a label log.
#include <gtest/gtest.h>

#include "09-scene/control/CSlider.h"
#include "09-scene/control/ControlStageTest.h"

namespace {

const char* const kSliderClass = R"(
class Sld {
  method OnSlider_Create() { operate $log = $log + "Create,"; }
  method OnSlider_Enable() { operate $log = $log + "Enable,"; }
  method OnSlider_Disable() { operate $log = $log + "Disable,"; }
  method OnSlider_BarFocus() { operate $log = $log + "BarFocus,"; }
  method OnSlider_BarUnFocus() { operate $log = $log + "BarUnFocus,"; }
  method OnSlider_BarDown() { operate $log = $log + "BarDown,"; }
  method OnSlider_BarUp() { operate $log = $log + "BarUp,"; }
  method OnSlider_HeadFocus() { operate $log = $log + "HeadFocus,"; }
  method OnSlider_HeadUnFocus() { operate $log = $log + "HeadUnFocus,"; }
  method OnSlider_HeadDown() { operate $log = $log + "HeadDown,"; }
  method OnSlider_HeadUp() { operate $log = $log + "HeadUp,"; }
  method OnSlider_PageDec() { operate $log = $log + "PageDec,"; }
  method OnSlider_PageInc() { operate $log = $log + "PageInc,"; }
  method OnSlider_LineDec() { operate $log = $log + "LineDec,"; }
  method OnSlider_LineInc() { operate $log = $log + "LineInc,"; }
  method OnSlider_Changed(string $name = "", int $value = 0, int $min = -1, int $max = -1) {
    operate $log = $log + "Changed,";
  }
  method OnSlider_ChangedByControl(string $name = "", int $value = 0) { operate $log = $log + "ByControl,"; }
}
)";

// A slider at (100, 300) with a 200 x 10 bar and a 10 x 10 head.
std::string MakeSlider(const std::string& name, const std::string& settings) {
  return "  CreateSlider(name = \"" + name + "\", class = @Sld(), x = 100, y = 300, " + settings +
         ");\n  CreateColor(name = \"" + name +
         "/Bar\", w = 200, h = 10, color = #808080FF);\n  CreateColor(name = \"" + name +
         "/Head\", w = 10, h = 10, color = #FFFFFFFF);\n";
}

class SliderTest : public controltest::ControlStageTest {
 protected:
  CSlider& StartSlider(const std::string& settings, const std::string& more = "") {
    WriteScript("string $log = \"\";\n" + std::string(kSliderClass) + "motion Main() {\n" + MakeSlider("s", settings) +
                more + "  wait 100000;\n}\n");
    stage_ = &Start("Main");
    auto* slider = dynamic_cast<CSlider*>(stage_->GetRoot().FindByPath("s"));
    EXPECT_NE(slider, nullptr);
    Log(*stage_);
    return *slider;
  }
  double HeadX() { return stage_->GetRoot().FindByPath("s/Head")->GetPosX(); }
  void SetHead(std::int32_t value) {
    CScriptCommand request("SetHead");
    request.AddInt("value", value);
    stage_->GetRoot().RequestByPath("s", request);
  }

  CStage* stage_ = nullptr;
};

TEST_F(SliderTest, SetHeadStepsToThePitchAndPlacesTheHead) {
  CSlider& slider = StartSlider("min = 0, max = 100, pitch = 10, length = 200");
  struct Case {
    std::int32_t asked;
    std::int32_t value;
    double headX;
  } cases[] = {{44, 40, 80.0}, {46, 50, 100.0}, {100, 100, 200.0}, {0, 0, 0.0}, {-30, 0, 0.0}, {1000, 100, 200.0}};
  for (const Case& c : cases) {
    SetHead(c.asked);
    EXPECT_EQ(slider.GetValue(), c.value) << c.asked;
    EXPECT_EQ(HeadX(), c.headX) << c.asked;
  }
  // SetHead raises nothing.
  EXPECT_EQ(Log(*stage_), "");
}

TEST_F(SliderTest, BarClicksSnapAndRaiseTheirEvents) {
  CSlider& slider = StartSlider("min = 0, max = 100, snap = 25, length = 200");
  // The point worth 37 is 74 pixels along the bar; 38 is 76.
  EXPECT_EQ(Mouse(*stage_, platform::WM_LBUTTONDOWN, 174, 305), 1);
  Mouse(*stage_, platform::WM_LBUTTONUP, 174, 305);
  EXPECT_EQ(slider.GetValue(), 25);
  EXPECT_EQ(Mouse(*stage_, platform::WM_LBUTTONDOWN, 176, 305), 1);
  EXPECT_EQ(slider.GetValue(), 50);
  // While pressed the head follows the pointer, without the snap.
  Move(*stage_, 180, 305);
  EXPECT_EQ(slider.GetValue(), 40);
  Mouse(*stage_, platform::WM_LBUTTONUP, 180, 305);
  EXPECT_EQ(Log(*stage_), "BarDown,ByControl,Changed,BarUp,BarDown,ByControl,Changed,ByControl,Changed,BarUp,");
  // Outside the bar and head nothing starts.
  EXPECT_EQ(Mouse(*stage_, platform::WM_LBUTTONDOWN, 100, 200), 0);
}

TEST_F(SliderTest, DraggingTheHeadKeepsTheGrabOffset) {
  CSlider& slider = StartSlider("min = 0, max = 100, length = 200");
  // Grabbed 5 pixels into the head at value 0: moving the pointer 60 pixels right gives 30.
  Mouse(*stage_, platform::WM_LBUTTONDOWN, 105, 305);
  Move(*stage_, 165, 340);
  EXPECT_EQ(slider.GetValue(), 30);
  EXPECT_EQ(HeadX(), 60.0);
  Mouse(*stage_, platform::WM_LBUTTONUP, 165, 340);
  EXPECT_EQ(Log(*stage_), "HeadDown,ByControl,Changed,HeadUp,");
}

TEST_F(SliderTest, WheelRequestsAndKeysStepTheValue) {
  CSlider& slider = StartSlider("min = 0, max = 100, pitch = 10, page = 30, init = 50, length = 200, tab = 1");
  EXPECT_EQ(slider.GetValue(), 50);
  // The pointer over the head gives it the wheel; a notch up lowers the value by the pitch. (The head was made
  // after the slider started, so it still sits at the start of the track.)
  Move(*stage_, 105, 305);
  stage_->HandleMessage(nullptr, platform::WM_MOUSEWHEEL, static_cast<platform::WPARAM>(120u << 16), Point(105, 305));
  EXPECT_EQ(slider.GetValue(), 40);
  EXPECT_EQ(Log(*stage_), "HeadFocus,Changed,");
  stage_->GetRoot().RequestByPath("s", CScriptCommand("PageInc"));
  stage_->GetRoot().RequestByPath("s", CScriptCommand("Dec"));
  EXPECT_EQ(slider.GetValue(), 60);
  EXPECT_EQ(Log(*stage_), "PageInc,Changed,LineDec,Changed,");
  // Keys: the slider has the focus from the hover.
  Key(*stage_, platform::VK_RIGHT);
  Key(*stage_, platform::VK_NEXT);
  Key(*stage_, platform::VK_RETURN);
  EXPECT_EQ(slider.GetValue(), 100);
  EXPECT_EQ(Log(*stage_), "LineInc,Changed,PageInc,Changed,");
  // At the end of the range nothing changes and nothing is raised.
  Key(*stage_, platform::VK_NEXT);
  EXPECT_EQ(Log(*stage_), "");
  // Disabled: steps do nothing; the disable label runs directly.
  stage_->GetRoot().RequestByPath("s", CScriptCommand("Disable"));
  stage_->GetRoot().RequestByPath("s", CScriptCommand("Dec"));
  EXPECT_EQ(slider.GetValue(), 100);
  EXPECT_EQ(Log(*stage_), "Disable,");
}

TEST_F(SliderTest, UpAndDownOnAHorizontalSliderMoveTheFocus) {
  CSlider& slider = StartSlider("min = 0, max = 100, length = 200, tab = 1",
                                "  CreateSlider(name = \"t\", class = @Sld(), x = 100, y = 100, max = 10, tab = 2);\n"
                                "  CreateColor(name = \"t/Bar\", w = 200, h = 10, color = #808080FF);\n");
  Log(*stage_);
  Key(*stage_, platform::VK_TAB);
  Key(*stage_, platform::VK_UP);
  EXPECT_EQ(slider.GetValue(), 0);
  IControl* focus = stage_->GetFocusNavigator()->GetFocus();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->GetPath(), "t");
  EXPECT_EQ(Log(*stage_), "HeadFocus,HeadUnFocus,HeadFocus,");
}

TEST_F(SliderTest, AZeroTrackOrPitchDividesNothing) {
  CSlider& slider = StartSlider("min = 0, max = 100, pitch = 0, length = 0");
  SetHead(44);
  EXPECT_EQ(slider.GetValue(), 44);
  EXPECT_EQ(HeadX(), 0.0);
  // Pressing the bar or dragging the head of a track without length changes nothing.
  EXPECT_EQ(Mouse(*stage_, platform::WM_LBUTTONDOWN, 150, 305), 1);
  Move(*stage_, 190, 305);
  Mouse(*stage_, platform::WM_LBUTTONUP, 190, 305);
  EXPECT_EQ(slider.GetValue(), 44);
  EXPECT_EQ(Log(*stage_), "BarDown,BarUp,");
}

TEST_F(SliderTest, ChangeEventsGoToTheNotifyTargetWithTheRange) {
  WriteScript("string $log = \"\";\n" + std::string(kSliderClass) +
              "class Listener {\n"
              "  method OnSlider_Changed(string $name = \"\", int $value = 0, int $min = -1, int $max = -1) {\n"
              "    operate $log = $log + \"heard \" + $name + \",\"; }\n"
              "}\n"
              "motion Main() {\n" +
              MakeSlider("s", "min = 0, max = 100, length = 200, notify = \"../ear\"") +
              "  CreateObject(name = \"ear\", class = @Listener());\n  wait 100000;\n}\n");
  CStage& stage = Start("Main");
  Log(stage);
  stage.GetRoot().RequestByPath("s", CScriptCommand("Inc"));
  EXPECT_EQ(Log(stage), "LineInc,heard s,");
}

}  // namespace
