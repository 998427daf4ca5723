// A FIFO in place of a file that the game or a tool reads: nothing waits for a writer. The game shows at once what it
// shows for a file that cannot be opened (a movie, an AVI or other sound, a picture), and each tool ends in its error.
// A watchdog opens each FIFO's writer end after a grace time, so that an open that waits ends and the test fails
// (Released counts the readers it had to let go) instead of hanging.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "14-compiler/CompilerTestSupport.h"
#include "support/ChildProcess.h"
#include "support/FifoWatchdog.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Far longer than any of these runs takes, even under the sanitizers on a busy machine; an open that waits is let go
// after it and counted.
constexpr std::chrono::milliseconds kFifoGrace{20000};
constexpr std::chrono::seconds kFifoHangGuard{120};

struct FifoRunEnding {
  std::optional<int> status;  // none: ended by a signal or killed by the hang guard
  std::string output;
};

class FifoInPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"moonquill", "imgtool", "kerneltool", "rastfont", "screenrun", "advtree", "demowalk",
                                "tokenset", "storyc", "savedump", "lwodump", "packtool"}) {
      if (!fs::exists(BuildFile(std::string("bin/") + program))) {
        GTEST_SKIP() << program << " is not built";
      }
    }
  }

  FifoRunEnding Run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment = {}) {
    std::map<std::string, std::string> all = environment;
    all["MOONQUILL_HEADLESS"] = "1";
    all["TMPDIR"] = temp.Host().string();
    const fs::path output = temp.Host() / ("output" + std::to_string(runs_++) + ".txt");
    FifoRunEnding ending;
    {
      ChildProcess child(argv, all, output);
      EXPECT_TRUE(child.Started());
      ending.status = child.Wait(kFifoHangGuard);
    }
    ending.output = ReadWhole(output);
    return ending;
  }

  TempFolder temp;
  FifoWatchdog watchdog{kFifoGrace};

 private:
  int runs_ = 0;
};

// The game from a copy of the demo tree whose title screen runs each script (opening label Logo); the FIFOs lie in
// the program's folder. The game's output must not name the media module as missing.
TEST_F(FifoInPlaceTest, TheGameShowsItsCannotOpenBoxAtOnce) {
  const fs::path bin = temp.Host() / "bin";
  fs::create_directories(bin);
  fs::copy(BuildFile("data/demo"), bin, fs::copy_options::recursive);
  fs::copy_file(BuildFile("bin/moonquill"), bin / "moonquill");
  // The movie decoders, beside the game as it is staged.
  fs::copy_file(BuildFile("lib/libmq_platform_media.so"), bin / "libmq_platform_media.so");
  const auto sound = [](const char* file) {
    return std::string("SoundLoad(channel = \"SE/Once\", sound = \"../../") + file +
           "\"); SoundPlay(to = \"SE/Once\");";
  };
  const auto movie = [](const char* file) {
    return std::string("CreateMovie(name = \"m\", movie = \"../../") + file + "\");";
  };
  const struct {
    const char* file;
    std::string statement;
    int status;                      // a movie's box ends the game; a load error is reported and the game goes on
    std::vector<std::string> texts;  // in the one box
  } kinds[] = {
      {"Movie.mpg",
       movie("Movie.mpg"),
       1,
       {"box: 予期せぬエラー: ムービーファイルを開けません。\\n", "\\bin\\Movie.mpg"}},
      {"Movie.avi",
       movie("Movie.avi"),
       1,
       {"box: 予期せぬエラー: ムービーファイルを開けません。\\n", "\\bin\\Movie.avi"}},
      // A Theora file that cannot be opened is an internal error, as when it is missing.
      {"Movie.ogv", movie("Movie.ogv"), 1, {"box: Internal Error: ", "-10308-849 "}},
      {"Sound.avi", sound("Sound.avi"), 0, {"box: Load Error: ファイルを開けません。", "-10177-102 [00000258]"}},
      {"Sound.wav", sound("Sound.wav"), 0, {"box: Load Error: ファイルを開けません。", "-10177-102 [000000C8]"}},
      {"Sound.ogg", sound("Sound.ogg"), 0, {"box: Load Error: ファイルを開けません。", "-10177-102 [000001F4]"}},
      {"Picture.png",
       "CreateImage(name = \"i\", image = \"../../Picture.png\");",
       0,
       {"box: Load Error: ファイルを開けません。", "-20059-274 "}},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.file);
    ASSERT_TRUE(watchdog.Make(bin / kind.file));
    WritePack(temp, "bin/ZAZazadoz/Script",
              {{"Title.txt", Crlf("motion Main() { }\nmotion Logo() { " + kind.statement + " wait 100000; }\n")}});
    const FifoRunEnding ending = Run({(bin / "moonquill").string()}, {{"MOONQUILL_EXIT_AFTER_FRAMES", "20"}});
    EXPECT_EQ(watchdog.Released(), 0) << "the game waited for a writer";
    EXPECT_EQ(ending.status, kind.status) << ending.output.substr(0, 2000);
    const std::size_t box = ending.output.find("box: ");
    ASSERT_NE(box, std::string::npos) << ending.output.substr(0, 2000);
    EXPECT_EQ(ending.output.find("box: ", box + 1), std::string::npos) << "one box only:\n" << ending.output;
    const std::string line = ending.output.substr(box, ending.output.find('\n', box) - box);
    for (const std::string& text : kind.texts) {
      EXPECT_NE(line.find(text), std::string::npos) << line;
    }
    EXPECT_EQ(ending.output.find("media: "), std::string::npos) << ending.output.substr(0, 2000);
    EXPECT_TRUE(fs::is_fifo(bin / kind.file));
  }
}

// Each tool on a FIFO in place of a file it reads: its error on the FIFO, at once.
TEST_F(FifoInPlaceTest, EachToolRefusesItsInputAtOnce) {
  const fs::path fifo = temp.Host() / "fifo";
  ASSERT_TRUE(watchdog.Make(fifo));
  const std::string in = fifo.string();
  const std::string out = (temp.Host() / "out").string();
  fs::create_directories(temp.Host() / "user");
  const struct {
    const char* tool;
    std::vector<std::string> arguments;
    std::string error;  // in its output
  } uses[] = {
      {"imgtool", {"info", in + ".png"}, "not a regular file: " + in},
      {"imgtool", {"convert", in + ".png", out + ".bmp"}, "not a regular file: " + in},
      {"imgtool", {"layers", in + ".psx"}, "not a regular file: " + in},
      {"kerneltool",
       {"MaskedBlit", "--path", "plain", "--src", in + ".png", "--dst", in + ".png", "--out", out + ".png"},
       "not a regular file: " + in},
      {"rastfont", {"info", in + ".fnt"}, "not a regular file: " + in},
      {"screenrun",
       {BuildFile("data/demo").string(), "--user", (temp.Host() / "user").string(), "--screen", "title", "--frames",
        "3", "--input", in + ".txt"},
       in + ".txt: not a regular file"},
      {"advtree", {out, "Script/Helper.txt=" + in + ".txt"}, "not a regular file: " + in},
      {"demowalk", {BuildFile("data/demo").string(), in + ".txt"}, "not a regular file: " + in},
      {"tokenset", {"build", in + ".txt", out + ".tkn"}, in + ".txt: cannot be read"},
      {"storyc", {in + ".txt"}, "not a file"},
      {"savedump", {in + ".dat"}, "not a regular file"},
      {"lwodump", {in + ".lwo"}, "not a regular file"},
      {"packtool", {"list", in + ".dat"}, "not a regular file"},
  };
  // Each name with its extension is the FIFO under another name.
  for (const char* extension : {".png", ".psx", ".fnt", ".txt", ".dat", ".lwo"}) {
    fs::create_symlink(fifo, in + extension);
  }
  for (const auto& use : uses) {
    SCOPED_TRACE(std::string(use.tool) + " " + use.arguments[0]);
    std::vector<std::string> argv = {BuildFile(std::string("bin/") + use.tool).string()};
    argv.insert(argv.end(), use.arguments.begin(), use.arguments.end());
    const FifoRunEnding ending = Run(argv);
    EXPECT_EQ(watchdog.Released(), 0) << "the tool waited for a writer";
    ASSERT_TRUE(ending.status.has_value()) << ending.output;
    EXPECT_NE(*ending.status, 0) << ending.output;
    EXPECT_NE(ending.output.find(use.error), std::string::npos) << ending.output;
  }
}

}  // namespace
