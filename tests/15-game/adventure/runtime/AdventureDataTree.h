#pragma once

#include <string>

#include "tests/15-game/data/DataTree.h"
#include "tests/15-game/screens/ScreenDataTree.h"

// The adventure runtime's data tree, shared by its tests and by advtree, which writes it for advrun's golden runs.
namespace advtest {

inline constexpr const char* kAdventurePath = "Script\\Adv.txt";

// The data tree of the adventure runtime's tests: the screens' definitions with a second character and the
// message back "Default", and stub helper scripts. "ZAZazadoz/Script/Adventure.txt" is the System layer (the state
// labels the screen runs and the wait icon class); "ZAZazadoz/Script/AdventureSub.txt" builds every node the view
// expects and has every label the adventure layer calls: each reports its call to the screen as a "Trace" event
// with its arguments; "PageWait" and "WaitClick" wait for a click unless IsSkip(), "ActionEffect" waits out its
// time and finishes the change as a real effect would: the old node goes and the new one takes its name; a
// removal only takes the old one away, an entrance leaves the new one where it is. The adventure script goes to
// "Script/Adv.txt".
inline DataTree AdventureDataTree(const std::string& adventure) {
  DataTree tree = screentest::ScreenDataTree("motion Main() { }\n");
  tree["VPSystem/Char.txt"] =
      "\"Hinata\", \"Hinata\", \"Message\", \"Text\", \"Balloon\", \"Ellipse\", \"../Chara/Hinata.png\", "
      "\"../Chara/NameHinata.png\"\n"
      "\"Kaede\", \"Kaede\", \"Message\", \"Text\", \"Balloon\", \"Ellipse\", \"../Chara/Kaede.png\", "
      "\"../Chara/NameKaede.png\"\n";
  tree["VPSystem/Voice.txt"] += "unit { \"Kaede\", \"Female\", 80%, \"かえで\", \"[ID].ogg\" }\n";
  tree["Voice/Kaede.ogg"] = "v";
  tree["VPSystem/Window.txt"] = "\"Default\", \"../System/MessageBack.png\"\n";
  tree["Chara/Kaede.png"] = "p";
  tree["Chara/NameKaede.png"] = "p";
  tree["System/MessageBack.png"] = "p";
  tree["ZAZazadoz/Script/Adventure.txt"] =
      "class CWaitIcon { method CWaitIcon() { CreateColor(name = \"S\", w = 16, h = 16, color = #FFFFFFFF); } }\n"
      "motion Main() { }\n"
      "motion Enter() { }\nmotion EnterInstant() { }\nmotion Exit() { }\n"
      "motion ToSkip() { }\nmotion EndSkip(bool $auto = false, float $speed = 1.0, bool $sound = false) { }\n"
      "motion ToAuto(float $speed = 1.0) { }\nmotion EndAuto(bool $reverse = false) { }\n"
      "motion SilentAuto(float $speed = 1.0) { }\n";
  std::string helper =
      "motion Main() {\n"
      "  CreateNode(name = \"Space\");\n"
      "  CreateNode(name = \"Space/Field\");\n"
      "  CreateSnapshot(name = \"Space/SnapshotOld\");\n"
      "  CreateSnapshot(name = \"Space/SnapshotNew\");\n"
      "  CreateSnapshot(name = \"Space/SnapshotSkip\");\n"
      "  CreateNode(name = \"System\");\n"
      "  CreateNode(name = \"System/Message\");\n"
      "  CreateColor(name = \"System/Message/Window\", x = 40, y = 420, w = 720, h = 160, color = #80000000);\n"
      "  CreateDynamicText(name = \"System/Message/Text\", x = 60, y = 440, w = 680);\n"
      "  CreateNode(name = \"System/Message/Name\");\n"
      "  CreateNode(name = \"System/Wait\");\n"
      "  CreateNode(name = \"Face\");\n"
      "}\n"
      "motion PageWait() { System(order = @Trace(label = \"PageWait\")); if (!IsSkip()) { WaitKey(); } }\n"
      "motion WaitClick() { if (!IsSkip()) { WaitKey(); } }\n"
      "motion ActionEffect(string $old = \"\", string $new = \"\", int $time = 0, string $step = \"\") {\n"
      "  System(order = @Trace(label = \"ActionEffect\", old = $old, new = $new, time = $time, step = $step));\n"
      "  wait $time;\n"
      "  if ($old != \"\") { Delete(to = $old); if ($new != \"\") { Rename(old = $new, new = $old); } }\n"
      "}\n"
      "motion SetMessageBack(string $image = \"\") { System(order = @Trace(label = \"SetMessageBack\", image = "
      "$image)); }\n";
  // The message window's label takes what a message hands it.
  helper +=
      "motion MessageOut(command $log = @None(), bool $voice_wait = false, int $lines = 0, "
      "int $first_line_height = 0, bool $skip = false) { System(order = @Trace(label = \"MessageOut\")); }\n";
  for (const char* label : {"ActionBegin", "ActionEnd", "SkipBegin", "SkipEffect", "SkipEnd", "TextOut", "TextAction",
                            "MessageJump", "FlipBegin", "FlipStart", "FlipEnd", "FlipEffect", "FlipEffectLow",
                            "SelectBegin", "SelectStart", "SelectEnd", "SceneReset", "Clear"}) {
    helper += std::string("motion ") + label + "() { System(order = @Trace(label = \"" + label + "\")); }\n";
  }
  tree["ZAZazadoz/Script/AdventureSub.txt"] = helper;
  tree["Script/Adv.txt"] = adventure;
  return tree;
}

}  // namespace advtest
