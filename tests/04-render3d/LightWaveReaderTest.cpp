// The LightWave object reader on files made by the test-side writer: both forms, the chunks and sub-chunks it
// reads, damaged data, and loading from a folder's pack.
#include <gtest/gtest.h>

#include <cstdlib>

#include "02-base/pack/PackTable.h"
#include "02-base/path/ProgramFolder.h"
#include "03-image/cache/ImageCache.h"
#include "03-image/codecs/BmpCodec.h"
#include "04-render3d/lightwave/LightWaveCursor.h"
#include "support/CorpusSeeds.h"
#include "support/TempFolder.h"
#include "tests/02-base/pack/PackTestSupport.h"
#include "tests/04-render3d/Render3DTestSupport.h"

namespace {

using namespace lwo;
using render3d_test::NotingReader;
using render3d_test::ReadModel;

// An LWOB model: five points, surfaces "A" and "B", polygons of every count, and both surfaces described.
Bytes LwobModel() {
  return Form(
      "LWOB",
      {Points({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0.5f, 0.5f, 1}}), Names("SRFS", {"A", "B"}),
       LwobPolygons({{{0, 1, 2, 3}, 1},     // quad, surface A
                     {{0, 1, 4}, 2},        // triangle, surface B
                     {{2, 4}, -2},          // two points, a detail-polygon number
                     {{0, 1, 2, 3, 4}, 1},  // five points: skipped
                     {{3, 9, 1}, 1},        // names a point the file lacks: dropped
                     {{4, 3, 2}, 0}}),      // surface 0 names none: the first
       Chunk("SURF", S0("A") + Sub("COLR", U1(10) + U1(20) + U1(30) + U1(0)) + Sub("DIFF", I2(128)) +
                         Sub("VDIF", F4(0.75f)) + Sub("DIFF", I2(255)) + Sub("LUMI", I2(51)) + Sub("VSPC", F4(0.5f)) +
                         Sub("TRAN", I2(255)) + Sub("DTEX", {}) + Sub("TFLG", U2(2)) +  // not after CTEX: ignored
                         Sub("CTEX", S0("Planar Image Map")) + Sub("TFLG", U2(5)) + Sub("TSIZ", Vec(2, 3, 4)) +
                         Sub("TCTR", Vec(0.5f, 0, 0)) + Sub("TIMG", S0("C:\\Images\\wood.bmp"))),
       Chunk("SURF", S0("B") + Sub("CTEX", S0("Cylindrical Image Map")) + Sub("TIMG", S0("(none)")) +
                         Sub("TRAN", I2(0)) + Sub("CTEX", S0("Cubic Image Map")))});
}

// An LWO2 model: tags, a five-point polygon among quads and triangles, tags by file polygon index, a UV map, a clip
// and an image block.
Bytes Lwo2Model() {
  return Form(
      "LWO2",
      {Names("TAGS", {"Body", "Part"}),
       Chunk("CLIP", U4(3) + Sub("STIL", S0("textures/skin.png")) + Sub("FLAG", U2(1))),
       Points({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {2, 2, 2}}),
       FacePolygons({{0, 1, 2, 3}, {0, 1, 2, 3, 4}, {0, 1, 4}, {3, 4}}),
       FacePolygons({{4, 3, 2}}, "PTCH"),  // another type: ignored
       SurfaceTags({{0, 1}, {2, 1}, {3, 0}, {9, 1}}), Chunk("PTAG", Id("PART") + VX(0) + U2(0)),  // not SURF: ignored
       Chunk("VMAP", Id("TXUV") + U2(2) + S0("uv") + VX(0) + F4(0.25f) + F4(0.75f) + VX(1) + F4(0.1f) + F4(0.1f) +
                         VX(1) + F4(0.5f) + F4(0.5f) + VX(2) + F4(1) + F4(0)),
       Chunk("VMAP", Id("WGHT") + U2(1) + S0("weights") + VX(0) + F4(1)),
       Chunk("SURF", S0("Part") + S0("") + Sub("COLR", Vec(1.0f, 0.5f, 2.0f) + VX(0)) + Sub("DIFF", F4(0.8f) + VX(0)) +
                         Sub("LUMI", F4(0.1f) + VX(0)) + Sub("SPEC", F4(0.2f) + VX(0)) + Sub("TRAN", F4(0.3f) + VX(0)) +
                         Sub("BLOK", Sub("IMAP", S0("\x80") + Sub("CHAN", Id("DIFF")) + Sub("ENAB", U2(1))) +
                                         Sub("TMAP", Sub("CNTR", Vec(9, 9, 9) + VX(0))) + Sub("PROJ", U2(5)) +
                                         Sub("AXIS", U2(1)) + Sub("IMAG", VX(3)) + Sub("VMAP", S0("uv"))) +
                         Sub("BLOK", Sub("PROC", S0("\x80")) +
                                         Sub("TMAP", Sub("CNTR", Vec(1, 2, 3) + VX(0)) +
                                                         Sub("SIZE", Vec(4, 5, 6) + VX(0)) + Sub("OREF", S0("ref"))))),
       Chunk("SURF", S0("Body") + S0("") + Sub("BLOK", Sub("IMAP", S0("\x80")) + Sub("IMAG", VX(0))))});
}

TEST(LightWaveReaderTest, LwobGeometrySurfacesAndTextures) {
  CMesh3D mesh;
  NotingReader reader;
  ASSERT_EQ(ReadModel(LwobModel(), mesh, reader), 0);
  EXPECT_EQ(mesh.GetVertexCount(), 5);
  ASSERT_EQ(mesh.GetPolygonCount(), 4);
  const auto& polygons = mesh.GetPolygons();
  EXPECT_EQ(polygons[0].vertexCount, 4);
  EXPECT_EQ(polygons[0].surface, 0);
  EXPECT_EQ(polygons[1].surface, 1);
  EXPECT_EQ((std::array<std::int32_t, 3>{polygons[2].vertices[0], polygons[2].vertices[1], polygons[2].vertices[2]}),
            (std::array<std::int32_t, 3>{2, 4, 4}));
  EXPECT_EQ(polygons[2].surface, 1);
  EXPECT_EQ(polygons[2].normal, CVector3(0, 0, 0));  // a repeated point has no normal
  EXPECT_EQ(polygons[3].surface, 0);
  EXPECT_EQ(reader.GetDroppedPolygonCount(), 1);

  const C3DSurface& a = mesh.GetSurfaces()[0];
  EXPECT_EQ(a.colour, 0xFF0A141Eu);
  EXPECT_EQ(a.diffuse, 0.75);  // VDIF wins over DIFF before and after it
  EXPECT_EQ(a.luminosity, 51 / 255.0);
  EXPECT_EQ(a.specular, 0.5);
  EXPECT_EQ(a.transparency, 1.0);
  EXPECT_EQ(a.projection, kProjectionPlanar);
  EXPECT_EQ(a.axis, kAxisX);  // bits 0 and 2: x
  EXPECT_EQ(a.textureSize, CVector3(2, 3, 4));
  EXPECT_EQ(a.textureCentre, CVector3(0.5, 0, 0));
  EXPECT_TRUE(a.textured);
  EXPECT_EQ(a.textureIndex, 0);
  // The folder part of the name is dropped: the file is looked for beside the model.
  EXPECT_EQ(reader.textures, (std::vector<std::pair<int, std::string>>{{0, "Z:\\models\\wood.bmp"}}));

  const C3DSurface& b = mesh.GetSurfaces()[1];
  EXPECT_FALSE(b.textured);                         // "(none)"
  EXPECT_EQ(b.projection, kProjectionCylindrical);  // an unknown projection name changes nothing

  // Planar about x: u = dz + 0.5, v = dy + 0.5 from the centre (0.5, 0, 0).
  EXPECT_EQ(polygons[0].u, (std::array<double, 4>{0.5, 0.5, 0.5, 0.5}));
  EXPECT_EQ(polygons[0].v, (std::array<double, 4>{0.5, 1.5, 1.5, 0.5}));
}

TEST(LightWaveReaderTest, Lwo2GeometryTagsMapsAndBlocks) {
  CMesh3D mesh;
  NotingReader reader;
  ASSERT_EQ(ReadModel(Lwo2Model(), mesh, reader), 0);
  // The five-point polygon is not made; the tags still reach the polygons the file numbered 2 and 3.
  ASSERT_EQ(mesh.GetPolygonCount(), 3);
  const auto& polygons = mesh.GetPolygons();
  EXPECT_EQ(polygons[0].surface, 1);
  EXPECT_EQ(polygons[1].surface, 1);
  EXPECT_EQ(polygons[2].surface, 0);
  EXPECT_EQ(polygons[2].vertices[2], 4);  // two points: (3, 4, 4)

  const C3DUvMap* uv = mesh.FindUvMap("uv");
  ASSERT_NE(uv, nullptr);
  EXPECT_EQ(uv->at(0), std::make_pair(0.25, 0.25));  // v is flipped
  EXPECT_EQ(uv->at(1), std::make_pair(0.5, 0.5));    // the last pair of a vertex counts
  EXPECT_EQ(mesh.FindUvMap("weights"), nullptr);

  const C3DSurface& part = mesh.GetSurfaces()[1];
  EXPECT_EQ(part.colour, 0xFFFF7FFFu);  // channels above 1 saturate
  EXPECT_FLOAT_EQ(part.diffuse, 0.8f);
  EXPECT_FLOAT_EQ(part.luminosity, 0.1f);
  EXPECT_FLOAT_EQ(part.specular, 0.2f);
  EXPECT_FLOAT_EQ(part.transparency, 0.3f);
  EXPECT_TRUE(part.textured);
  EXPECT_EQ(part.textureIndex, 3);
  EXPECT_EQ(part.projection, kProjectionUvMap);
  EXPECT_EQ(part.axis, kAxisY);
  EXPECT_EQ(part.uvMapName, "uv");
  EXPECT_EQ(part.textureCentre, CVector3(1, 2, 3));  // from the procedural block's mapping only
  EXPECT_EQ(part.textureSize, CVector3(4, 5, 6));
  EXPECT_EQ(part.referenceObject, "ref");
  EXPECT_FALSE(mesh.GetSurfaces()[0].textured);  // image 0 names no clip

  EXPECT_EQ(reader.textures, (std::vector<std::pair<int, std::string>>{{3, "Z:\\models\\skin.png"}}));
  EXPECT_EQ(mesh.GetTextureCount(), 4);
  // UV-mapped coordinates for the vertices the map holds; vertex 3 keeps 0.
  EXPECT_EQ(polygons[0].u, (std::array<double, 4>{0.25, 0.5, 1.0, 0.0}));
  EXPECT_EQ(polygons[0].v, (std::array<double, 4>{0.25, 0.5, 1.0, 0.0}));
  EXPECT_TRUE(reader.GetProblem().empty()) << reader.GetProblem();
}

TEST(LightWaveReaderTest, VariableIndicesTakeTwoOrFourBytes) {
  const Bytes bytes = {0xFF, 0x01, 0x02, 0x03, 0x12, 0x34};
  CLightWaveCursor cursor(bytes);
  EXPECT_EQ(cursor.ReadVariableIndex(), 0x010203u);
  EXPECT_EQ(cursor.GetPosition(), 4u);
  EXPECT_EQ(cursor.ReadVariableIndex(), 0x1234u);
  EXPECT_FALSE(cursor.IsDamaged());
  EXPECT_EQ(cursor.ReadU2(), 0u);  // past the end: nothing read, the data marked damaged
  EXPECT_TRUE(cursor.IsDamaged());

  const Bytes text = {'a', 'b', 0, 0, 'c', 0, 'd'};
  CLightWaveCursor strings(text);
  EXPECT_EQ(strings.ReadS0(), "ab");
  EXPECT_EQ(strings.GetPosition(), 4u);  // "ab" and its NUL, then the pad byte
  EXPECT_EQ(strings.ReadS0(), "c");
  EXPECT_EQ(strings.ReadS0(), "d");  // no NUL before the end
  EXPECT_TRUE(strings.IsDamaged());

  const Bytes longName = S0(std::string(300, 'x')) + U2(7);
  CLightWaveCursor cut(longName);
  EXPECT_EQ(cut.ReadS0().size(), CLightWaveCursor::kMaxStringLength);
  EXPECT_EQ(cut.ReadU2(), 7u);  // the rest of the long string was passed over
}

TEST(LightWaveReaderTest, FormsAndLayers) {
  NotingReader reader;
  {
    CMesh3D mesh;
    mesh.AddVertex(1, 2, 3);
    EXPECT_EQ(ReadModel(Chunk("FORM", Id("LWO3") + Points({{0, 0, 0}})), mesh, reader), 2);
    EXPECT_EQ(mesh.GetVertexCount(), 1);  // untouched
    EXPECT_EQ(ReadModel(Chunk("CAT ", Id("LWO2") + Points({{0, 0, 0}})), mesh, reader), 0);
    EXPECT_EQ(mesh.GetVertexCount(), 1);  // not a FORM: nothing read
    EXPECT_FALSE(reader.GetProblem().empty());
  }
  {
    // Two layers: the second one's points replace the first's, and its polygons the first's.
    CMesh3D mesh;
    const Bytes twoLayers =
        Form("LWO2", {Chunk("LAYR", U2(0) + U2(0) + Vec(0, 0, 0) + S0("a")), Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}),
                      FacePolygons({{0, 1, 2}}), Chunk("LAYR", U2(1) + U2(0) + Vec(0, 0, 0) + S0("b")),
                      Points({{5, 5, 5}, {6, 5, 5}, {6, 6, 5}, {5, 6, 5}}), FacePolygons({{0, 1, 2, 3}})});
    ASSERT_EQ(ReadModel(twoLayers, mesh, reader), 0);
    EXPECT_EQ(mesh.GetVertexCount(), 4);
    ASSERT_EQ(mesh.GetPolygonCount(), 1);
    EXPECT_EQ(mesh.GetPolygons()[0].vertexCount, 4);
  }
  {
    // A layer of points without polygons leaves no polygon naming points of another layer.
    CMesh3D mesh;
    ASSERT_EQ(ReadModel(Form("LWO2", {Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), FacePolygons({{0, 1, 2}}),
                                      Points({{5, 5, 5}})}),
                        mesh, reader),
              0);
    EXPECT_EQ(mesh.GetVertexCount(), 1);
    EXPECT_EQ(mesh.GetPolygonCount(), 0);
  }
}

TEST(LightWaveReaderTest, SurfacesAndClipsOutsideTheTables) {
  NotingReader reader;
  CMesh3D mesh;
  // A SURF of an undeclared name fills surface 0; with no surface at all its settings go nowhere. A tag beyond the
  // surfaces is kept and drawn with a default surface. A clip index beyond the slots a mesh holds loads nothing.
  const Bytes model =
      Form("LWO2", {Chunk("CLIP", U4(0xFFFFFFFFu) + Sub("STIL", S0("huge.png"))),
                    Chunk("CLIP", U4(CMesh3D::kMaxTextureSlots) + Sub("STIL", S0("over.png"))),
                    Chunk("SURF", S0("Nobody") + S0("") + Sub("DIFF", F4(0.5f) + VX(0))),
                    Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), FacePolygons({{0, 1, 2}}), SurfaceTags({{0, 7}})});
  ASSERT_EQ(ReadModel(model, mesh, reader), 0);
  EXPECT_TRUE(reader.textures.empty());
  EXPECT_EQ(mesh.GetTextureCount(), 0);
  EXPECT_EQ(mesh.GetPolygons()[0].surface, 7);
  EXPECT_EQ(mesh.SurfaceOf(mesh.GetPolygons()[0]).diffuse, 0.0);

  CMesh3D named;
  ASSERT_EQ(ReadModel(Form("LWO2", {Names("TAGS", {"Known"}),
                                    Chunk("SURF", S0("Unknown") + S0("") + Sub("DIFF", F4(0.5f) + VX(0)))}),
                      named, reader),
            0);
  EXPECT_EQ(named.GetSurfaces()[0].diffuse, 0.5);
}

// Every cut of every fixture reads without fault, and each cut inside the data is reported.
TEST(LightWaveReaderTest, TruncatedFilesReadSafely) {
  for (const Bytes& model : {LwobModel(), Lwo2Model()}) {
    for (std::size_t size = 0; size < model.size(); ++size) {
      const Bytes cut(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(size));
      CMesh3D mesh;
      NotingReader reader;
      // Without the whole form type the FORM is of no known type.
      EXPECT_EQ(ReadModel(cut, mesh, reader), size >= 4 && size < 12 ? 2 : 0) << size;
      EXPECT_FALSE(reader.GetProblem().empty()) << size;
      for (const C3DPolygon& polygon : mesh.GetPolygons()) {
        for (int i = 0; i < polygon.vertexCount; ++i) {
          EXPECT_LT(polygon.vertices[static_cast<std::size_t>(i)], mesh.GetVertexCount());
        }
      }
    }
  }
}

// A chunk that claims more than its FORM holds is cut at the FORM's end; the chunks before it stay.
TEST(LightWaveReaderTest, OversizedChunksStopAtTheirEnclosingChunk) {
  Bytes model = Form("LWO2", {Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), FacePolygons({{0, 1, 2}})});
  model[16] = 0x7F;  // the size of the PNTS chunk
  CMesh3D mesh;
  NotingReader reader;
  ASSERT_EQ(ReadModel(model, mesh, reader), 0);
  EXPECT_EQ(mesh.GetVertexCount(), 4);  // 48 bytes left after the header: four points, the polygons read as one
  EXPECT_EQ(mesh.GetPolygonCount(), 0);
  EXPECT_NE(reader.GetProblem().find("PNTS"), std::string::npos) << reader.GetProblem();
}

// Models and their textures come from their folder's pack only; a loose copy on disk is not read.
TEST(LightWaveReaderTest, LoadsFromThePackWithTextures) {
  TempFolder temp;
  SetBaseDirectory(temp.Engine());
  GetPackTable().Clear();
  CPixelBuffer wood;
  wood.CreateFilled(4, 4, 0xFF804020u);
  const Bytes model =
      Form("LWOB", {Points({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}), Names("SRFS", {"S"}), LwobPolygons({{{0, 1, 2}, 1}}),
                    Chunk("SURF", S0("S") + Sub("CTEX", S0("Planar Image Map")) + Sub("TIMG", S0("x\\wood.bmp")))});
  temp.Write("obj.dat", AsText(BuildTestPack("obj.dat", {{"m.lwo", model}, {"wood.bmp", EncodeBmp(wood)}})));
  temp.Write("obj/loose.lwo", AsText(model));
  {
    CMesh3D mesh;
    CLightWaveReader reader;
    ASSERT_EQ(LoadLightWaveObject(CPath("obj\\m.lwo"), reader, mesh), 0);
    ASSERT_NE(mesh.GetTexture(0), nullptr);
    EXPECT_EQ(mesh.GetTexture(0)->GetWidth(), 4);
    EXPECT_TRUE(GetImageCache().Contains(CPath("obj\\wood.bmp"), nullptr));

    CMesh3D loose;
    EXPECT_EQ(LoadLightWaveObject(CPath("obj\\loose.lwo"), reader, loose), 1);
    EXPECT_EQ(loose.GetVertexCount(), 0);
  }
  GetImageCache().Clear();
  GetPackTable().Clear();
  ResetProgramFolderForTest();
}

// With MQ_WRITE_FUZZ_CORPUS naming a folder, the fixtures become the reader's fuzz seeds.
TEST(LightWaveReaderTest, WritesFuzzSeedsWhenAsked) {
  if (std::getenv("MQ_WRITE_FUZZ_CORPUS") == nullptr) {
    GTEST_SKIP() << "MQ_WRITE_FUZZ_CORPUS not set";
  }
  WriteCorpusSeed("LightWave", "lwob.lwo", LwobModel());
  WriteCorpusSeed("LightWave", "lwo2.lwo", Lwo2Model());
  WriteCorpusSeed("LightWave", "cube.lwo", render3d_test::TexturedCubeModel());
}

}  // namespace
