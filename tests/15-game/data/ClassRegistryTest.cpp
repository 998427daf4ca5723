/*
 * Loads small class definition texts through the global class registry and checks both the classes
 * it builds and the error boxes it shows when a text is refused. A test writes its files as a data
 * tree, calls Load with the kind of file, and then either looks classes up by name or compares the
 * box cascade. The kind decides which lookup finds the result: background, sprite or character.
 * The tests after the first all load "Class/Main.txt", so they need a registry that has not loaded
 * that path yet.
 */
#include <string>
#include <vector>

#include "13-stage/CCompiledModule.h"
#include "tests/15-game/data/GameDataTestSupport.h"

namespace {

// The contents are a single letter and not a picture, yet classes naming these files load: loading
// needs the file to be there but does not decode it.
const DataTree kPictures = {{"Image/room.png", "p"}, {"Image/sub/deep.png", "p"}, {"Chara/a.png", "p"}};

// Works on its own copy of the tree, so the const files of a test parameter can be passed in.
DataTree WithPictures(DataTree tree) {
  tree.insert(kPictures.begin(), kPictures.end());
  return tree;
}

// The "?" turns a value of another kind into a plain mismatch, where GetString would be asked for
// a string that is not there.
std::string StringOf(const CScriptValue& value) { return value.GetKind() == kKindString ? value.GetString() : "?"; }

}  // namespace

TEST_F(GameDataTest, ClassFilesBuildTheirClasses) {
  // "Kaito" is left without its closing brace on purpose, and "Room" is defined in both the
  // background and the sprite file.
  WriteTree(WithPictures({
                {"Class/Back.txt",
                 "#base_path \"../Image\"\n"
                 "image * { blend = \"Add\", sampling = \"BieLinear\" }\n"
                 "image * { blend = \"Screen\" }\n"
                 "image Room { image = \"room.png\" }\n"
                 "image Hall { image = \"room.png\", blend = \"Normal\", ox = 10, oy = \"Top\" }\n"
                 "#include \"Parts/More.txt\"\n"
                 "image After { image = \"room.png\" }\n"
                 "color Night { color = #000040, w = 400 }\n"
                 "frame Box { image = \"room.png\", shape = \"Fade\", thick = 0 }\n"},
                {"Class/Parts/More.txt", "#base_path \"../../Image/sub\"\nimage Deep { image = \"deep.png\" }\n"},
                {"Class/Sprite.txt",
                 "image Room { image = \"../Image/room.png\" }\n"
                 "class Star { int $phase; }\n"
                 "object Twinkle { class = @Star(), request = @Start() }\n"},
                {"Class/Char.txt",
                 "char Hinata { image Smile { image = \"../Chara/a.png\" } }\n"
                 "char Kaito { color Smile { } \n"},
            }),
            "ClassFile");
  CClassRegistry& registry = GetClassRegistry();
  // If a load aborts, the failure message carries the box cascade and the text of the first box,
  // which tell where the parser stopped.
  ASSERT_NO_THROW({
    registry.Load(CPath("Class/Back.txt"), CClassRegistry::kBackFile, nullptr);
    registry.Load(CPath("Class/Sprite.txt"), CClassRegistry::kSpriteFile, nullptr);
    registry.Load(CPath("Class/Char.txt"), CClassRegistry::kCharFile, nullptr);
  }) << testing::PrintToString(Cascade())
     << (boxes_.Boxes().empty() ? "" : boxes_.Boxes().front().text);

  // A second defaults block replaces same-named attributes and keeps the others; the element's own win.
  const auto* room = dynamic_cast<const CImageClass*>(registry.FindBackClass("Room"));
  ASSERT_NE(room, nullptr);
  // The first "*" block sets Add and BieLinear, the second only Screen: blend becomes 5 while the
  // sampling stays bilinear. Neither block sets an origin, so ox and oy show the built-in values.
  EXPECT_EQ(room->blend, 5);  // Screen
  EXPECT_TRUE(room->bilinear);
  EXPECT_EQ(StringOf(room->ox), "Center");
  EXPECT_EQ(StringOf(room->oy), "Middle");
  const auto* hall = dynamic_cast<const CImageClass*>(registry.FindBackClass("Hall"));
  ASSERT_NE(hall, nullptr);
  // "Normal" is 1 and wins over the file's Screen default. An origin keeps the kind it was written
  // in, here an integer for ox and a word for oy.
  EXPECT_EQ(hall->blend, 1);
  EXPECT_EQ(hall->ox.GetInt(), 10);
  EXPECT_EQ(StringOf(hall->oy), "Top");

  // A base path inside an included file holds until the include ends.
  const auto* deep = dynamic_cast<const CImageClass*>(registry.FindBackClass("Deep"));
  ASSERT_NE(deep, nullptr);
  // The base path counts from the folder of the file that states it: "../../Image/sub" seen from
  // Class/Parts is Image/sub. "After" follows the include and is back on "../Image" seen from
  // Class.
  EXPECT_EQ(deep->imagePath.GetRelativePath(), "Image\\sub\\deep.png");
  EXPECT_EQ(dynamic_cast<const CImageClass*>(registry.FindBackClass("After"))->imagePath.GetRelativePath(),
            "Image\\room.png");

  const auto* night = dynamic_cast<const CColorClass*>(registry.FindBackClass("Night"));
  ASSERT_NE(night, nullptr);
  // A colour written with six digits gets full alpha, so #000040 becomes 0xFF000040. The height is
  // not given and falls back to 600.
  EXPECT_EQ(night->color, 0xFF000040u);
  EXPECT_EQ(night->w, 400);
  EXPECT_EQ(night->h, 600);
  const auto* box = dynamic_cast<const CFrameClass*>(registry.FindBackClass("Box"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->shape, 3);
  // Zero is the lowest thickness accepted; the NegativeThickness case shows -1 refused.
  EXPECT_EQ(box->thick, 0);

  // Defaults end with their file; the same name may stand in the background and the sprite map.
  const auto* spriteRoom = dynamic_cast<const CImageClass*>(registry.FindSpriteClass("Room"));
  ASSERT_NE(spriteRoom, nullptr);
  // Without defaults the blend is 1, the same value "Normal" gives.
  EXPECT_EQ(spriteRoom->blend, 1);
  EXPECT_FALSE(spriteRoom->bilinear);
  const auto* twinkle = dynamic_cast<const CObjectClass*>(registry.FindSpriteClass("Twinkle"));
  ASSERT_NE(twinkle, nullptr);
  EXPECT_EQ(twinkle->classCommand.GetName(), "Star");
  EXPECT_EQ(twinkle->requestCommand.GetName(), "Start");
  // An object's origin starts as the integer 0, unlike the word "Center" an image gets.
  EXPECT_EQ(twinkle->ox.GetInt(), 0);

  // Character groups: origin "Bottom"; a last block without "}" ends with the file.
  const CVisualClass* smile = registry.FindClass("Hinata", "Smile");
  ASSERT_NE(smile, nullptr);
  EXPECT_EQ(StringOf(smile->oy), "Bottom");
  ASSERT_NE(registry.FindClass("Kaito", "Smile"), nullptr);
  EXPECT_EQ(registry.FindClass("Kaito", "Smile")->GetKind(), CVisualClass::kColor);
  // An unknown group gives null and no error box. Faces are looked up apart from characters, so a
  // group loaded as kCharFile is not found as a face.
  EXPECT_EQ(registry.FindClass("Nobody", "Smile"), nullptr);
  EXPECT_EQ(registry.FindFaceClass("Hinata", "Smile"), nullptr);
}

// One faulty text and the boxes it must cause, innermost fault first. The name also becomes the
// test's suffix, so it must be unique and made of letters, digits or underscores; the files must
// include "Class/Main.txt", where the load starts.
struct BrokenClassFile {
  const char* name;
  CClassRegistry::FileKind kind;
  DataTree files;
  std::vector<std::string> cascade;
};

class BrokenClassFileTest : public GameDataTest, public testing::WithParamInterface<BrokenClassFile> {};

TEST_P(BrokenClassFileTest, GivesTheExactBoxCascade) {
  const BrokenClassFile& broken = GetParam();
  WriteTree(WithPictures(broken.files), broken.name);
  EXPECT_THROW(GetClassRegistry().Load(CPath("Class/Main.txt"), broken.kind, nullptr), CException_Abort);
  // Comparing the whole list fixes the order and number of the boxes as well as their codes.
  EXPECT_EQ(Cascade(), broken.cascade);
}

// Every cascade ends with 38147-86, the box of the outermost load. A nested include adds 38147-206
// in between: in IncludeCycle, Main enters Other and Other's include of Main is refused, giving
// 194, 206, 86, while IncludeOfItself is refused in Main and has no 206. SamplingSpelling holds
// the parser to its own word "BieLinear", and BadOrigin uses a vertical word for ox.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenClassFileTest,
    testing::Values(
        BrokenClassFile{"ElementTwice",
                        CClassRegistry::kBackFile,
                        {{"Class/Main.txt", "color A { } color A { }"}},
                        {"Sintax Error 38147-17", "Script Error 38147-86"}},
        BrokenClassFile{"GroupTwice",
                        CClassRegistry::kFaceFile,
                        {{"Class/Main.txt", "char A { } char A { }"}},
                        {"Sintax Error 38147-147", "Script Error 38147-86"}},
        BrokenClassFile{"SamplingSpelling",
                        CClassRegistry::kBackFile,
                        {{"Class/Main.txt", "image A { image = \"../Image/room.png\", sampling = \"Bilinear\" }"}},
                        {"Sintax Error 38147-108", "Script Error 38147-86"}},
        BrokenClassFile{"ImageNotPacked",
                        CClassRegistry::kBackFile,
                        {{"Class/Main.txt", "image A { image = \"../Image/none.png\" }"}},
                        {"Load Error 38147-98", "Script Error 38147-86"}},
        BrokenClassFile{"BadOrigin",
                        CClassRegistry::kBackFile,
                        {{"Class/Main.txt", "color A { ox = \"Middle\" }"}},
                        {"Sintax Error 20214-264", "Script Error 38147-86"}},
        BrokenClassFile{"NegativeThickness",
                        CClassRegistry::kBackFile,
                        {{"Class/Main.txt", "frame A { image = \"../Image/room.png\", thick = -1 }"}},
                        {"Sintax Error 38147-122", "Script Error 38147-86"}},
        BrokenClassFile{"AttributeWithoutEquals",
                        CClassRegistry::kBackFile,
                        {{"Class/Main.txt", "color A { w 3 }"}},
                        {"Sintax Error 38147-240", "Sintax Error 38147-252", "Script Error 38147-86"}},
        BrokenClassFile{"ObjectBeforeItsClass",
                        CClassRegistry::kSpriteFile,
                        {{"Class/Main.txt", "object A { class = @Star() } class Star { }"}},
                        {"Sintax Error 38147-146", "Script Error 38147-86"}},
        BrokenClassFile{"UnknownElementKind",
                        CClassRegistry::kCharFile,
                        {{"Class/Main.txt", "char A { sound B { } }"}},
                        {"Sintax Error 38147-163", "Script Error 38147-86"}},
        BrokenClassFile{"IncludeOfItself",
                        CClassRegistry::kBackFile,
                        {{"Class/Main.txt", "#include \"Main.txt\""}},
                        {"Sintax Error 38147-194", "Script Error 38147-86"}},
        BrokenClassFile{"IncludeCycle",
                        CClassRegistry::kBackFile,
                        {{"Class/Main.txt", "#include \"Other.txt\""}, {"Class/Other.txt", "#include \"Main.txt\""}},
                        {"Sintax Error 38147-194", "Script Error 38147-206", "Script Error 38147-86"}}),
    [](const testing::TestParamInfo<BrokenClassFile>& info) { return std::string(info.param.name); });

// Too deep a chain is refused with the same code as a cycle, though no file here repeats.
TEST_F(GameDataTest, IncludesNestOnlySoDeep) {
  DataTree tree;
  // Writes Main and F1 up to F(max + 1), each including the next. The include that goes too deep
  // thus names an existing file, so a missing file cannot be the cause of the error.
  for (int i = 0; i <= CClassRegistry::kMaxIncludeDepth + 1; ++i) {
    tree["Class/" + (i == 0 ? std::string("Main") : "F" + std::to_string(i)) + ".txt"] =
        "#include \"F" + std::to_string(i + 1) + ".txt\"";
  }
  WriteTree(tree);
  EXPECT_THROW(GetClassRegistry().Load(CPath("Class/Main.txt"), CClassRegistry::kBackFile, nullptr), CException_Abort);
  const std::vector<std::string> cascade = Cascade();
  ASSERT_FALSE(cascade.empty());
  EXPECT_EQ(cascade.front(), "Sintax Error 38147-194");
  // One box for the refused include, one per include entered and one for the load itself. With a
  // limit of 2, Main enters F1 and F2, and F2's include of F3 is refused: 1 + 2 + 1 = 4 boxes.
  EXPECT_EQ(cascade.size(), static_cast<std::size_t>(CClassRegistry::kMaxIncludeDepth) + 2);
}

TEST_F(GameDataTest, AFileLoadsOnce) {
  WriteTree({{"Class/Main.txt", "color A { }"}});
  GetClassRegistry().Load(CPath("Class/Main.txt"), CClassRegistry::kBackFile, nullptr);
  // The second load asks for another kind and still fails, so a file counts as loaded by its path
  // alone. The single box, without 38147-86, sets this apart from a fault in the text.
  EXPECT_THROW(GetClassRegistry().Load(CPath("Class/Main.txt"), CClassRegistry::kSpriteFile, nullptr),
               CException_Abort);
  EXPECT_EQ(Cascade(), (std::vector<std::string>{"Internal Error 38147-74"}));
}
