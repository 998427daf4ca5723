/*
 * Loads the game database from small packed trees and checks the tables it builds, or the boxes it
 * shows when a tree is broken. BaseTree is the tree that loads without a box, and With lays
 * changed files over it, so a broken case states just its difference. WriteTree packs the result
 * into the fixture's temporary folder and has to run before Load, which reads from there. The
 * database is one shared object, so lookups see the last load until Reset. A failure shows twice:
 * as a CException_Abort and as recorded boxes, which Cascade turns into comparable text.
 */
#include <string>
#include <vector>

#include "15-game/data/CompileCondition.h"
#include "15-game/data/readers/GameDataErrors.h"
#include "tests/15-game/data/GameDataTestSupport.h"

namespace {

// A complete tree: every file the database reads, in the packs of their folders.
DataTree BaseTree() {
  // FilePath.txt leads to the other lists: "Voice" with "[ID].txt" gives VPSystem/Voice.txt. The
  // layout is uneven on purpose of the checks below: comments sit between values, rows break
  // across lines, and the last unit block of Voice.txt ends with the file instead of a closing
  // brace, all of which must load without a box. One byte is enough for the samples and images, as
  // loading them here does not depend on valid content.
  return {
      {"VPSystem/FilePath.txt",
       "\"Data\", \"[ID].txt\" \"Voice\", \"[ID].txt\" \"Style\" // styles first\n, \"[ID].txt\"\n"
       "\"ResourceSE\", \"SE.txt\"\n\"ResourceBGM\", \"BGM.txt\"\n\"Char\", \"[ID].txt\"\n"
       "\"Window\", \"[ID].txt\"\n\"Episode\", \"[ID].txt\"\n#base_path \"../Game\"\n\"GameMap\", \"[ID].txt\"\n"},
      {"VPSystem/Data.txt",
       "share int $Cleared = 3; play string $Name =\n\"Aoi\";\ntemp float $Rate[2];\nshare variant $Any = true;\n"
       "play bool $Flag;\n"},
      {"VPSystem/Voice.txt",
       "#base_path \"../Voice\"\ngroup { \"Female\", \"Group[ID].ogg\" }\n"
       "unit {\n \"Hinata\", \"Female\", 80%, \"ひなた[ID]\", \"[ID].ogg\"\n"
       " \"Kaito\", \"Male\", 150%, \"カイト\", \"[ID].ogg\"\n \"Aoi\", \"Female\", 0%, \"あおい\", \"[ID].ogg\"\n}\n"
       "group { \"Male\", \"GroupMale.ogg\" }\nunit { \"Zed\", \"Other\", 5%, \"Z\", \"Kaito.ogg\""},
      {"VPSystem/Style.txt",
       "\"Message\", \"size = 24 color = #ff8000 face = 'M' effect = 'Fade' /* typed */ line_space = 10\"\n"
       "\"Text\", \"size = 20 speed = 50\"\n\"Balloon\", \"size = 18 ruby_size = 6 unknown = 3 size = 22\"\n"},
      {"VPSystem/SE.txt", "#base_path \"../Sound\"\n\"Click\", \"click.ogg\"\n"},
      {"VPSystem/BGM.txt", "\"Theme\", \"../Music/theme.ogg\"\n"},
      {"VPSystem/Char.txt",
       "#base_path \"../Chara\"\n"
       "\"\", \"[ID]\", \"Message\", \"Text\", \"Balloon\", \"Ellipse\", \"[ID].png\", \"Name[ID].png\"\n"
       "\"Hinata\", \"\", \"\", \"\", \"\", \"\", \"\", \"\"\n"
       "\"\", \"Kaito\", \"\", \"\", \"\", \"\", \"\", \"\"\n"
       "\"Kaito\", \"\", \"Text\", \"Text\", \"Balloon\", \"Cocoon\", \"Kaito.png\", \"NameKaito.png\"\n"},
      {"VPSystem/Window.txt", "\"Plain\", \"../Image/window.png\"\n"},
      {"VPSystem/Episode.txt",
       "#base_path \"../Story\"\n\"Prologue\", \"logo1.png\", \"\"\n\"Epilogue\", \"\", \"\"\n"},
      {"Game/GameMap.txt", "// read by the story layer\n"},
      {"Voice/GroupFemale.ogg", "v"},
      {"Voice/GroupMale.ogg", "v"},
      {"Voice/Hinata.ogg", "v"},
      {"Voice/Kaito.ogg", "v"},
      {"Voice/Aoi.ogg", "v"},
      {"Chara/Hinata.png", "p"},
      {"Chara/Kaito.png", "p"},
      {"Chara/NameHinata.png", "p"},
      {"Chara/NameKaito.png", "p"},
      {"Story/logo1.png", "p"},
  };
}

// The tree comes in by value, so the changes go into a copy that belongs to this call.
DataTree With(DataTree tree, const DataTree& changes) {
  for (const auto& [path, content] : changes) {
    // A path already in the tree gets the new text as a whole, and a new path is added. Nothing
    // can be removed this way, so the MissingFile case instead lists just "Voice" in FilePath.txt,
    // which leaves a key such as "Data" without a path.
    tree[path] = content;
  }
  // A by-value parameter is moved out here, not copied again.
  return tree;
}

// Leaves out the temporary base folder, so that the expected paths can be written as constants.
std::string Relative(const CPath& path) { return path.GetRelativePath(); }

}  // namespace

// The expected values trace single rows of BaseTree, so a change to that tree has to be matched
// here.
TEST_F(GameDataTest, LoadsEveryTableOfAPackedTree) {
  // The seed target also writes the texts as fuzz corpus seeds, named "GameData-" and then the
  // path.
  WriteTree(BaseTree(), "GameData");
  CGameDatabase& database = GetGameDatabase();
  database.Load(nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(boxes_.Boxes().empty());

  // "[ID]" names each file after its key; a later base path is relative to the list's own folder.
  EXPECT_EQ(Relative(database.GetPath(CFilePathList::kStyle)), "VPSystem\\Style.txt");
  // The path list lies in VPSystem, so the base path "../Game" steps out of that folder before
  // "[ID].txt" becomes GameMap.txt.
  EXPECT_EQ(Relative(database.GetPath(CFilePathList::kGameMap)), "Game\\GameMap.txt");
  // FilePath.txt has no row for this key, which gives an empty path and does not stop the load.
  EXPECT_TRUE(database.GetPath(CFilePathList::kGameChar).GetText().empty());

  // Members are looked up without the "$" of the declaration. The pointer is null for an unknown
  // name, hence the ASSERT before it is used.
  const CScriptTypedValue* cleared = database.GetShareDecls().FindMember("Cleared");
  ASSERT_NE(cleared, nullptr);
  EXPECT_EQ(cleared->GetValue().GetInt(), 3);
  EXPECT_EQ(database.GetPlayDecls().FindMember("Name")->GetValue().GetString(), "Aoi");
  // The initial value true does not narrow the declared type: the member stays a variant.
  EXPECT_EQ(database.GetShareDecls().FindMember("Any")->GetType().GetKind(), kKindVariant);
  // A declaration without an initial value still has one to read, which is false for a bool.
  EXPECT_FALSE(database.GetPlayDecls().FindMember("Flag")->GetValue().GetBool());
  const CScriptTypedValue* rate = database.GetTempDecls().FindMember("Rate");
  ASSERT_NE(rate, nullptr);
  // The size in "$Rate[2]" makes the member a vector, although the declaration starts with float.
  EXPECT_EQ(rate->GetType().GetKind(), kKindVector);

  // Units keep file order per group; volumes are clamped; "[ID]" in display names and paths.
  const CVoiceTable& voices = database.GetVoiceTable();
  EXPECT_EQ(voices.GetGroupUnitIds(IVoiceTable::kGroupFemale), (std::vector<std::string>{"Hinata", "Aoi"}));
  // The list of all units is sorted by ID, whereas the file has them as Hinata, Kaito, Aoi, Zed.
  // Zed is in it although its group "Other" has no sample.
  EXPECT_EQ(voices.GetVoiceUnitIds(), (std::vector<std::string>{"Aoi", "Hinata", "Kaito", "Zed"}));
  EXPECT_DOUBLE_EQ(voices.FindUnit("Hinata").volume, 0.8);
  // The file says 150%, which would be 1.5 and is cut to the upper limit of 1.0.
  EXPECT_DOUBLE_EQ(voices.FindUnit("Kaito").volume, 1.0);
  EXPECT_DOUBLE_EQ(voices.FindUnit("Aoi").volume, 0.0);
  // Names are held in CP932, so the UTF-8 literal has to be converted before the comparison.
  EXPECT_EQ(voices.FindUnit("Hinata").name, Sjis("ひなたHinata"));
  EXPECT_EQ(Relative(voices.FindUnit("Hinata").samplePath), "Voice\\Hinata.ogg");
  EXPECT_EQ(Relative(voices.FindGroupSample("Female")), "Voice\\GroupFemale.ogg");

  const CDefinitionTables& tables = database.GetTables();
  const CStyleDef& message = tables.FindStyle("Message");
  EXPECT_EQ(message.style.size, 24);
  // "#ff8000" gives the lower 24 bits, and the top byte is set to FF.
  EXPECT_EQ(message.style.color, 0xFFFF8000u);
  EXPECT_EQ(message.style.face, "M");
  // The effect name is stored as a number: 'Fade' reads as 5. An unknown name is refused, as the
  // StyleUnknownEffect case shows.
  EXPECT_EQ(message.style.effect, 5);
  EXPECT_EQ(message.lineSpace, 10);
  EXPECT_EQ(tables.FindStyle("Text").style.speed, 50);
  // The style text sets size and speed but no interval, and the interval still reads 100.
  EXPECT_EQ(tables.FindStyle("Text").style.interval, 100);
  // The text gives size = 18 and later size = 22, and the later value wins. The unknown key
  // between them is passed over without a box.
  EXPECT_EQ(tables.FindStyle("Balloon").style.size, 22);
  EXPECT_EQ(tables.FindStyle("Balloon").rubySize, 6);
  EXPECT_EQ(Relative(tables.FindSE("Click").path), "Sound\\click.ogg");
  // BGM.txt has no base path, so "../Music" counts from VPSystem, the list's own folder.
  EXPECT_EQ(Relative(tables.FindBGM("Theme").path), "Music\\theme.ogg");

  // A template fills the empty values with "[ID]" replaced; the next template replaces it whole.
  const CCharacterDef& hinata = tables.FindCharacter("Hinata");
  EXPECT_EQ(hinata.voiceUnit, "Hinata");
  EXPECT_EQ(hinata.messageStyle, "Message");
  EXPECT_EQ(hinata.balloonShape, "Ellipse");
  EXPECT_EQ(Relative(hinata.nameImage), "Chara\\NameHinata.png");
  // Kaito follows the second template, whose one filled value is the voice unit. The row itself
  // supplies the rest, so nothing of the first template, such as the "Message" style or the
  // "Ellipse" shape, may show up here.
  const CCharacterDef& kaito = tables.FindCharacter("Kaito");
  EXPECT_EQ(kaito.voiceUnit, "Kaito");
  EXPECT_EQ(kaito.messageStyle, "Text");
  EXPECT_EQ(kaito.balloonShape, "Cocoon");

  EXPECT_EQ(Relative(tables.FindStory("Prologue").logoImage), "Story\\logo1.png");
  // An empty image name stays empty; it is not joined with the base path "../Story".
  EXPECT_TRUE(tables.FindStory("Epilogue").logoImage.GetText().empty());
  // Loading an episode does not count its logo as an image registered in the gallery.
  EXPECT_FALSE(database.GetGallery().IsRegisteredImage(CPath("Story/logo1.png")));

  // Reset empties everything but the declarations.
  database.Reset();
  EXPECT_TRUE(database.GetPath(CFilePathList::kData).GetText().empty());
  EXPECT_TRUE(database.GetVoiceTable().GetUnits().empty());
  EXPECT_TRUE(database.GetTables().GetStyleTable().empty());
  EXPECT_NE(database.GetShareDecls().FindMember("Cleared"), nullptr);
}

// Looking up an unknown record after a good load throws and shows one box, so callers get no empty
// record to check for.
TEST_F(GameDataTest, MissingRecordsAreInternalErrors) {
  WriteTree(BaseTree());
  GetGameDatabase().Load(nullptr, nullptr, nullptr, nullptr);
  EXPECT_THROW(GetGameDatabase().GetTables().FindStory("Interlude"), CException_Abort);
  EXPECT_THROW(GetGameDatabase().GetVoiceTable().FindUnit("Nobody"), CException_Abort);
  // "Other" is a valid group, as the unit Zed uses it, but BaseTree gives it no sample. That is a
  // different error from the misspelt "female" below.
  EXPECT_THROW(GetGameDatabase().GetVoiceTable().FindGroupSample("Other"), CException_Abort);
  // Group names are compared with case. This gives the same box, 38037-21, as the
  // GenderInOtherCase tree does while loading.
  EXPECT_THROW(GetGameDatabase().GetVoiceTable().FindGroupSample("female"), CException_Abort);
  EXPECT_EQ(Cascade(), (std::vector<std::string>{"Internal Error 38027-143", "Internal Error 38037-150",
                                                 "Internal Error 38037-158", "Sintax Error 38037-21"}));
}

// One way to break BaseTree and the boxes it must lead to. The changes hold whole files, not
// edits, so a case repeats whatever it still needs from a list.
struct BrokenTree {
  // Also used as the test's name and as the seed prefix, so it must be unique in the suite and
  // made of letters, digits and underscores.
  const char* name;
  DataTree changes;
  // In the order shown, with the box closest to the fault first.
  std::vector<std::string> cascade;
  std::uint32_t loadErrorCode = 0;  // the system error of a "Load Error" box, when there is one
};

class BrokenTreeTest : public GameDataTest, public testing::WithParamInterface<BrokenTree> {};

// The whole cascade is compared, so an extra, missing or reordered box fails the case as well as a
// wrong one.
TEST_P(BrokenTreeTest, GivesTheExactBoxCascade) {
  const BrokenTree& broken = GetParam();
  WriteTree(With(BaseTree(), broken.changes), broken.name);
  EXPECT_THROW(GetGameDatabase().Load(nullptr, nullptr, nullptr, nullptr), CException_Abort);
  // On a failure the text of the first box is printed too, as the titles and numbers alone do not
  // say what went wrong.
  EXPECT_EQ(Cascade(), broken.cascade) << (boxes_.Boxes().empty() ? "" : boxes_.Boxes().front().text);
  if (broken.loadErrorCode != 0) {
    ASSERT_FALSE(boxes_.Boxes().empty());
    // The code appears in the box as eight hex digits: 0x40000000 | 257 is looked for as
    // "[40000101]", and 0x40000000 | 768 as "[40000300]".
    EXPECT_NE(boxes_.Boxes().front().text.find(FormatString("[%08X]", broken.loadErrorCode)), std::string::npos)
        << boxes_.Boxes().front().text;
  }
}

// An expected box gives title, file id and line, so a case also fails when the same fault is
// reported from another place. A fault inside a list shows its own box and then a Script Error;
// StyleSizeFloat has two boxes before that one, and MissingFile ends with its Load Error. Near
// misses are refused, not corrected: "data" for "Data", "male" for "Male", 080% for 80%. A
// negative volume is an error too, although one above 100% is merely cut.
INSTANTIATE_TEST_SUITE_P(
    Trees, BrokenTreeTest,
    testing::Values(
        BrokenTree{"DuplicateKey",
                   {{"VPSystem/FilePath.txt", "\"Data\", \"Data.txt\"\n\"Data\", \"Data.txt\"\n"}},
                   {"Sintax Error 38031-72", "Script Error 38031-77"}},
        BrokenTree{"KeyInOtherCase",
                   {{"VPSystem/FilePath.txt", "\"data\", \"Data.txt\"\n"}},
                   {"Sintax Error 38031-68", "Script Error 38031-77"}},
        BrokenTree{"DirectiveOtherThanBasePath",
                   {{"VPSystem/SE.txt", "#include \"x.txt\"\n"}},
                   {"Sintax Error 38029-31", "Script Error 38029-95"}},
        // The second base path starts again from the file's folder, where no pack holds the sample.
        BrokenTree{"BasePathTwice",
                   {{"VPSystem/Voice.txt",
                     "#base_path \"../Voice\" #base_path \"Sub\"\n"
                     "group { \"Male\", \"GroupMale.ogg\" }\n"}},
                   {"Load Error 38029-48", "Script Error 38037-95"},
                   0x40000000u | 257u},
        BrokenTree{"MissingPackEntry",
                   {{"VPSystem/Episode.txt", "\"Prologue\", \"../Story/logo2.png\", \"\"\n"}},
                   {"Load Error 38029-48", "Script Error 38029-95"},
                   0x40000000u | 768u},
        BrokenTree{"MissingFile", {{"VPSystem/FilePath.txt", "\"Voice\", \"Voice.txt\"\n"}}, {"Load Error 38029-72"}},
        // The template's "[ID]" names a voice unit that does not exist.
        BrokenTree{"TemplateVoiceUnit",
                   {{"VPSystem/Char.txt",
                     "\"\", \"V[ID]\", \"Text\", \"Text\", \"Text\", \"Ellipse\", \"\", \"\"\n"
                     "\"Hinata\", \"\", \"\", \"\", \"\", \"\", \"../Chara/Hinata.png\", \"\"\n"}},
                   {"Sintax Error 38027-95", "Script Error 38029-95"}},
        BrokenTree{"TemplateStyle",
                   {{"VPSystem/Char.txt",
                     "\"\", \"\", \"[ID]Style\", \"Text\", \"Text\", \"Ellipse\", \"\", \"\"\n"
                     "\"Hinata\", \"Hinata\", \"\", \"\", \"\", \"\", \"\", \"\"\n"}},
                   {"Sintax Error 38027-98", "Script Error 38029-95"}},
        BrokenTree{
            "UnknownBalloonShape",
            {{"VPSystem/Char.txt", "\"Hinata\", \"Hinata\", \"Text\", \"Text\", \"Text\", \"Oval\", \"\", \"\"\n"}},
            {"Sintax Error 38027-107", "Script Error 38029-95"}},
        BrokenTree{
            "DuplicateCharacter",
            {{"VPSystem/Char.txt",
              "#base_path \"../Chara\"\n"
              "\"Hinata\", \"Hinata\", \"Text\", \"Text\", \"Text\", \"Ellipse\", \"Hinata.png\", \"Kaito.png\"\n"
              "\"Hinata\", \"Hinata\", \"Text\", \"Text\", \"Text\", \"Ellipse\", \"Hinata.png\", \"Kaito.png\"\n"}},
            {"Sintax Error 38027-92", "Script Error 38029-95"}},
        BrokenTree{"StyleSizeFloat",
                   {{"VPSystem/Style.txt", "\"Text\", \"size = 1.5\"\n"}},
                   {"Sintax Error 20664-551", "Sintax Error 20664-476", "Script Error 38029-95"}},
        BrokenTree{"StyleWithoutEquals",
                   {{"VPSystem/Style.txt", "\"Text\", \"size 20\"\n"}},
                   {"Sintax Error 38027-22", "Script Error 38029-95"}},
        BrokenTree{"StyleUnknownEffect",
                   {{"VPSystem/Style.txt", "\"Text\", \"effect = 'Wobble'\"\n"}},
                   {"Sintax Error 40101-29", "Script Error 38029-95"}},
        BrokenTree{"StyleTwice",
                   {{"VPSystem/Style.txt", "\"Text\", \"\" \"Text\", \"\"\n"}},
                   {"Sintax Error 38027-33", "Script Error 38029-95"}},
        BrokenTree{"VolumeWithLeadingZero",
                   {{"VPSystem/Voice.txt", "unit { \"A\", \"Male\", 080%, \"a\", \"../Voice/Aoi.ogg\" }\n"}},
                   {"Sintax Error 38037-49", "Script Error 38037-95"}},
        BrokenTree{"NegativeVolume",
                   {{"VPSystem/Voice.txt", "unit { \"A\", \"Male\", -5%, \"a\", \"../Voice/Aoi.ogg\" }\n"}},
                   {"Sintax Error 38037-45", "Script Error 38037-95"}},
        BrokenTree{"GenderInOtherCase",
                   {{"VPSystem/Voice.txt", "group { \"male\", \"../Voice/Aoi.ogg\" }\n"}},
                   {"Sintax Error 38037-21", "Script Error 38037-95"}},
        BrokenTree{"GroupTwice",
                   {{"VPSystem/Voice.txt",
                     "group { \"Male\", \"../Voice/Aoi.ogg\" }\n"
                     "group { \"Male\", \"../Voice/Aoi.ogg\" }\n"}},
                   {"Sintax Error 38037-107", "Script Error 38037-95"}},
        BrokenTree{"DeclarationTypeMismatch",
                   {{"VPSystem/Data.txt", "share float $Rate = 1;\n"}},
                   {"Sintax Error 38029-227", "Script Error 38029-82"}},
        BrokenTree{"DeclarationVoid",
                   {{"VPSystem/Data.txt", "temp void $Nothing;\n"}},
                   {"Sintax Error 38029-225", "Script Error 38029-82"}},
        BrokenTree{"DeclarationInTwoScopes",
                   {{"VPSystem/Data.txt", "play int $A; temp int $A;\n"}},
                   {"Sintax Error 38029-231", "Script Error 38029-82"}},
        BrokenTree{"DeclarationDirective",
                   {{"VPSystem/Data.txt", "#base_path \"x\"\n"}},
                   {"Sintax Error 38029-205", "Script Error 38029-82"}}),
    [](const testing::TestParamInfo<BrokenTree>& info) { return std::string(info.param.name); });

// Needs no tree, as the conditions use constants alone. "1 + 2" compiles to a number, which is not
// converted to a bool but refused; the single box shows that "1 < 2" added none.
TEST_F(GameDataTest, ConditionsMustBeBool) {
  EXPECT_EQ(CompileCondition("1 < 2", nullptr, nullptr).GetResultType().GetKind(), kKindBool);
  EXPECT_THROW(CompileCondition("1 + 2", nullptr, nullptr), CException_Abort);
  EXPECT_EQ(Cascade(), (std::vector<std::string>{"Sintax Error 38029-14"}));
}
