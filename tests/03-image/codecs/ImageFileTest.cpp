/*
 * Runs pictures through CPixelBuffer's LoadFile, ReadFileSize and SaveFile and checks the result
 * codes and sizes. The tests on the fixture write a file under its host path, then hand the engine
 * path of the same name to the call, with a pack lookup installed that serves loose files. The
 * last test is built only when MQ_PACKTOOL is defined; it does without the fixture and reads
 * entries from a pack that the tool has just written.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "02-base/fs/CFile.h"
#include "02-base/path/CPath.h"
#include "03-image/codecs/BmpCodec.h"
#include "03-image/codecs/PngCodec.h"
#include "03-image/core/PixelBuffer.h"
#include "ImageFixtures.h"
#include "support/CorpusSeeds.h"
#include "support/TempFolder.h"

namespace {

class ImageFileTest : public testing::Test {
 protected:
  CPath Path(const std::string& name) const { return CPath(temp_.Engine() + name); }
  std::string Host(const std::string& name) const { return (temp_.Host() / name).string(); }
  CPath Put(const std::string& name, const Bytes& bytes) {
    WriteHostFile(Host(name), bytes);
    return Path(name);
  }

  // Pixel i holds 0x80000000 | i * 0x030507, so neighbouring pixels differ: pixel 1 is 0x80030507
  // and, at 6 by 5, the last one (29) is 0x805791CB.
  static CPixelBuffer Picture(int w, int h) {
    CPixelBuffer picture;
    picture.Create(w, h);
    for (std::size_t i = 0; i < picture.GetPixelCount(); ++i) {
      picture.GetPixels()[i] = 0x80000000u | static_cast<std::uint32_t>(i * 0x030507);
    }
    return picture;
  }

  // Its constructor installs the lookup and its destructor puts the earlier one back, so it is in
  // force for the whole body of each test.
  LooseFilesAsPack pack_;
  TempFolder temp_;
};

TEST_F(ImageFileTest, ReadersAreChosenByTheLowerCasedExtension) {
  const CPixelBuffer picture = Picture(6, 5);
  Bytes png;
  ASSERT_EQ(EncodePng(picture, png), 0);
  const Bytes bmp = EncodeBmp(picture);
  const Bytes tga = BuildTga(3, 2, 1, 8, {1, 2});
  struct Case {
    const char* name;
    Bytes bytes;
    int result;
    int width;
    int height;
  };
  // Result 1 means no reader for the extension, 2 that the chosen reader could not use the file.
  // The same PNG bytes give 2 as .jpeg and 1 as .gif, so the content does not pick the reader. The
  // 25 bytes of short.bmp end 11 bytes into the info header, which starts at byte 14.
  const Case cases[] = {
      {"pic.PNG", png, 0, 6, 5},
      {"pic.bmp", bmp, 0, 6, 5},
      {"pic.Tga", tga, 0, 2, 1},
      {"png-as.jpeg", png, 2, 0, 0},
      {"pic.gif", png, 1, 0, 0},
      {"noextension", png, 1, 0, 0},
      {"short.bmp", Bytes(bmp.begin(), bmp.begin() + 25), 2, 0, 0},
  };
  for (const Case& c : cases) {
    WriteCorpusSeed("ImageHeader", c.name, c.bytes);
    const CPath path = Put(c.name, c.bytes);
    CPixelBuffer buffer;
    // Starting with a 1 by 1 picture makes a successful load prove that it replaces what the
    // buffer held.
    buffer.CreateFilled(1, 1, 0);
    EXPECT_EQ(CPixelBuffer::LoadFile(path, buffer), c.result) << c.name;
    if (c.result == 0) {
      EXPECT_EQ(buffer.GetBounds(), (CRect{0, 0, c.width, c.height})) << c.name;
    }
    CPixelBuffer header;
    EXPECT_EQ(CPixelBuffer::ReadFileSize(path, header), c.result) << c.name;
    // Reading the size sets the bounds but creates no pixels; after a failure the fresh buffer
    // must still be 0 by 0.
    EXPECT_EQ(header.GetPixels(), nullptr);
    EXPECT_EQ(header.GetBounds(), (CRect{0, 0, c.width, c.height})) << c.name;
  }
  CPixelBuffer buffer;
  // Both extensions have a reader, so a missing file shows up as 2 and not as 1.
  EXPECT_EQ(CPixelBuffer::LoadFile(Path("missing.png"), buffer), 2);
  EXPECT_EQ(CPixelBuffer::ReadFileSize(Path("missing.bmp"), buffer), 2);
}

TEST_F(ImageFileTest, HeaderOfAJpegWithoutDecoding) {
  // Neither side is a multiple of 8, so a size rounded up to whole JPEG blocks (40 by 24) would
  // fail the check.
  const Bytes jpeg = BuildJpeg(33, 17, 3, Bytes(33 * 17 * 3, 90));
  WriteCorpusSeed("ImageHeader", "photo.jpg", jpeg);
  const CPath path = Put("photo.jpg", jpeg);
  CPixelBuffer buffer;
  ASSERT_EQ(CPixelBuffer::ReadFileSize(path, buffer), 0);
  EXPECT_EQ(buffer.GetBounds(), (CRect{0, 0, 33, 17}));
  EXPECT_FALSE(buffer.IsCreated());
}

TEST_F(ImageFileTest, SaveFileWritesEachFormat) {
  const CPixelBuffer picture = Picture(3, 2);
  // Only the bounds are compared, since JPEG does not keep exact pixels.
  for (const char* name : {"shot.bmp", "shot.png", "shot.jpg", "shot.JPEG"}) {
    ASSERT_EQ(CPixelBuffer::SaveFile(Path(name), picture), 0) << name;
    CPixelBuffer back;
    ASSERT_EQ(CPixelBuffer::LoadFile(Path(name), back), 0) << name;
    EXPECT_EQ(back.GetBounds(), picture.GetBounds()) << name;
  }
  // 78 bytes are 54 of headers plus two rows of 12.
  EXPECT_EQ(ReadHostFile(Host("shot.bmp")).size(), 78u);
  // TGA can be loaded but not saved; the refusal must come before a file is created.
  EXPECT_EQ(CPixelBuffer::SaveFile(Path("shot.tga"), picture), 1);
  EXPECT_FALSE(std::filesystem::exists(Host("shot.tga")));

  // A folder that does not exist: each writer's own code for a file it cannot create.
  EXPECT_EQ(CPixelBuffer::SaveFile(Path("none\\shot.bmp"), picture), 1);
  EXPECT_EQ(CPixelBuffer::SaveFile(Path("none\\shot.png"), picture), 5);
  EXPECT_EQ(CPixelBuffer::SaveFile(Path("none\\shot.jpg"), picture), 1);
  EXPECT_EQ(CPixelBuffer::SaveFile(Path("empty.png"), CPixelBuffer()), 3);
}

#ifdef MQ_PACKTOOL
// A data folder packed by the pack tool, read through the program's pack reader: picture sizes come from the first
// bytes of their entries, and an entry stored compressed still reads as a stream.
TEST(ImageFilePackTest, PackToolPacksServePictureSizesAndStreams) {
  TempFolder temp;
  CPixelBuffer flat;
  flat.CreateFilled(40, 30, 0xFF336699u);
  Bytes png;
  ASSERT_EQ(EncodePng(flat, png), 0);
  std::filesystem::create_directories(temp.Host() / "data/img");
  WriteHostFile((temp.Host() / "data/img/flat.bmp").string(), EncodeBmp(flat));
  WriteHostFile((temp.Host() / "data/img/flat.png").string(), png);
  std::string notes;
  // Each line is 28 bytes, 5600 in all, and repeats often enough to be worth compressing.
  for (int i = 0; i < 200; ++i) {
    notes += "CreateImage bg" + std::to_string(i % 7) + " x=120 y=40\r\n";
  }
  temp.Write("data/img/notes.txt", notes);
  const std::string command = std::string(MQ_PACKTOOL) + " tree '" + (temp.Host() / "data").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // With the loose files gone, the reads below can succeed only through the pack.
  std::filesystem::remove_all(temp.Host() / "data/img");

  const std::string folder = temp.Engine() + "data\\img\\";
  // The second name differs in case from the packed flat.png, so the entry lookup must ignore
  // case.
  for (const char* name : {"flat.bmp", "FLAT.PNG"}) {
    CPixelBuffer size;
    ASSERT_EQ(CPixelBuffer::ReadFileSize(CPath(folder + name), size), 0) << name;
    EXPECT_EQ(size.GetBounds(), (CRect{0, 0, 40, 30})) << name;
  }
  CFile file;
  ASSERT_EQ(file.Open("rb", CPath(folder + "notes.txt"), false), 0);
  // Asks for 10 bytes more than the entry holds: the read must stop at its end and return 5600,
  // not 5610.
  std::string read(notes.size() + 10, '\0');
  EXPECT_EQ(file.Read(read.size(), read.data()), notes.size());
  read.resize(notes.size());
  EXPECT_EQ(read, notes);
}
#endif

}  // namespace
