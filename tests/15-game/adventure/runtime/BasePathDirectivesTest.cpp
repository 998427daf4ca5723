// The folder directives of an adventure script: each kind of resource named by its file is loaded from the folder
// its directive gave, played in the real view on the screen (pictures on the field, in the face and on the name
// plate; music and effects on the headless sound device).
#include <gtest/gtest.h>

#include <string>

#include "08-media/CSoundManager.h"
#include "08-media/channel/CSoundChannel.h"
#include "08-media/channel/CSoundGroup.h"
#include "09-scene/node/CImageNode.h"
#include "tests/08-media/SoundFixtures.h"
#include "tests/15-game/adventure/runtime/AdventureSceneTestSupport.h"
#include "tests/15-game/adventure/runtime/OutputActionsSupport.h"

using namespace advtest;

namespace {

// Every resource lies in a folder of its own kind, none of them the script's.
constexpr const char* kScript =
    "#base_path_char \"../Poses\"\n"
    "#base_path_face \"../Faces\"\n"
    "#base_path_message_name \"../Plates\"\n"
    "#base_path_bgm \"../Music\"\n"
    "#base_path_se \"../Effects\"\n"
    "@char name=\"Far\", obj=\"far.png\", time=0\n"
    "@bgm sound=\"theme.wav\"\n"
    "@se sound=\"bell.wav\"\n"
    "@message id=\"Hinata\", face=\"smile.png\", message_name=\"plate.png\"\n"
    "Hello.\n"
    "\\\n";

class BasePathDirectivesTest : public AdventureViewTest {};

std::string ImageFile(CNodeBase* node) {
  auto* image = dynamic_cast<CImageNode*>(node);
  return image != nullptr ? image->GetFilePath().GetRelativePath() : "no image node";
}

std::string SoundFile(CSoundGroup* group) {
  if (group == nullptr) {
    return "no group";
  }
  // The commands play on channel 0 unless they name another.
  const CSoundChannel* channel = group->FindChannel("0");
  if (channel == nullptr) {
    return "no channel";
  }
  return channel->GetSound().GetPath().GetRelativePath() + (channel->IsPlaying() ? "" : " (stopped)");
}

}  // namespace

TEST_F(BasePathDirectivesTest, EachKindOfResourceComesFromItsFolder) {
  EnableSound();
  DataTree tree = SceneDataTree(kScript);
  // The message waits for its click, as the game's message window does: its face stays meanwhile.
  RedefineHelperLabel(tree, "MessageOut",
                      "motion MessageOut(command $log = @None(), bool $voice_wait = false, int $lines = 0, "
                      "int $first_line_height = 0, bool $skip = false) { WaitKey(); }");
  tree["Poses/far.png"] = PictureFile(8, 6);
  tree["Faces/smile.png"] = PictureFile(4, 4);
  tree["Plates/plate.png"] = PictureFile(6, 2);
  const std::string wave =
      Riff("WAVE", {Chunk("fmt ", FormatRecord(1, 1, 8000, 16)), Chunk("data", std::string(32000, '\0'))});
  tree["Music/theme.wav"] = wave;
  tree["Effects/bell.wav"] = wave;
  Play(tree);
  for (int i = 0; i < 4; ++i) {
    Frame();
  }
  ASSERT_TRUE(Cascade().empty()) << testing::PrintToString(Cascade());
  CSoundManager& sound = *manager_->GetSoundManager();
  const struct {
    const char* directive;
    std::string loaded;
    const char* expected;
  } cases[] = {
      {"base_path_char", ImageFile(view_->FindByPath("Space/Field/Far")), "Poses\\far.png"},
      {"base_path_face", ImageFile(view_->FindByPath("Face/Image")), "Faces\\smile.png"},
      {"base_path_message_name", ImageFile(view_->FindByPath("System/Message/Name/Image")), "Plates\\plate.png"},
      {"base_path_bgm", SoundFile(sound.GetBGMGroup()), "Music\\theme.wav"},
      {"base_path_se", SoundFile(sound.GetSEGroup()), "Effects\\bell.wav"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.loaded, c.expected) << c.directive;
  }
  // The pictures were really read: the nodes have their sizes.
  for (const auto& [path, size] : {std::pair{"System/Message/Name/Image", 602}, std::pair{"Face/Image", 404}}) {
    CNodeBase* node = view_->FindByPath(path);
    ASSERT_NE(node, nullptr) << path;
    std::int32_t w = 0;
    std::int32_t h = 0;
    node->GetSize(&w, &h);
    EXPECT_EQ(w * 100 + h, size) << path;
  }
}
