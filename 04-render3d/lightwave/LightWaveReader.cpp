/*
 * Turns the chunks of a LightWave file into mesh data by table dispatch. Read checks the FORM
 * type, picks the table for it and lets ReadChunks call one member function per known tag, in file
 * order. Those functions share the cursor, the mesh and the polygon index map through members that
 * Read sets up, so they work only while Read is running. Order in the file matters: surface names
 * have to come before the surface settings that look them up, and polygons before the tags that
 * refer to them. Texture coordinates are computed last, from everything gathered.
 */
#include "04-render3d/lightwave/LightWaveReader.h"

#include <algorithm>
#include <cstdlib>

#include "02-base/fs/CFile.h"
#include "02-base/math/NumberConversion.h"
#include "02-base/path/PathText.h"
#include "04-render3d/lightwave/LightWaveCursor.h"
#include "04-render3d/mesh/CMesh3D.h"

namespace {

// Tags are held as big-endian numbers, the form ReadId4 returns, so a plain comparison identifies
// a chunk. Some serve at two levels: SURF is a chunk and also a PTAG type, VMAP a chunk and also a
// block setting.
constexpr std::uint32_t kForm = LightWaveTag("FORM");
constexpr std::uint32_t kLwob = LightWaveTag("LWOB");
constexpr std::uint32_t kLwo2 = LightWaveTag("LWO2");

constexpr std::uint32_t kPnts = LightWaveTag("PNTS");
constexpr std::uint32_t kPols = LightWaveTag("POLS");
constexpr std::uint32_t kSrfs = LightWaveTag("SRFS");
constexpr std::uint32_t kSurf = LightWaveTag("SURF");
constexpr std::uint32_t kClip = LightWaveTag("CLIP");
constexpr std::uint32_t kPtag = LightWaveTag("PTAG");
constexpr std::uint32_t kTags = LightWaveTag("TAGS");
constexpr std::uint32_t kVmap = LightWaveTag("VMAP");
constexpr std::uint32_t kFace = LightWaveTag("FACE");
constexpr std::uint32_t kTxuv = LightWaveTag("TXUV");
constexpr std::uint32_t kStil = LightWaveTag("STIL");

constexpr std::uint32_t kColr = LightWaveTag("COLR");
constexpr std::uint32_t kDiff = LightWaveTag("DIFF");
constexpr std::uint32_t kLumi = LightWaveTag("LUMI");
constexpr std::uint32_t kSpec = LightWaveTag("SPEC");
constexpr std::uint32_t kTran = LightWaveTag("TRAN");
constexpr std::uint32_t kVdif = LightWaveTag("VDIF");
constexpr std::uint32_t kVlum = LightWaveTag("VLUM");
constexpr std::uint32_t kVspc = LightWaveTag("VSPC");
constexpr std::uint32_t kVtrn = LightWaveTag("VTRN");
constexpr std::uint32_t kCtex = LightWaveTag("CTEX");
// Only CTEX settings are used, but the other texture blocks must be recognised too: each one ends
// the run of subchunks that belongs to the CTEX before it.
constexpr std::uint32_t kTextureBlocks[] = {kCtex,
                                            LightWaveTag("DTEX"),
                                            LightWaveTag("STEX"),
                                            LightWaveTag("RTEX"),
                                            LightWaveTag("TTEX"),
                                            LightWaveTag("LTEX"),
                                            LightWaveTag("BTEX")};
constexpr std::uint32_t kTflg = LightWaveTag("TFLG");
constexpr std::uint32_t kTsiz = LightWaveTag("TSIZ");
constexpr std::uint32_t kTctr = LightWaveTag("TCTR");
constexpr std::uint32_t kTimg = LightWaveTag("TIMG");

constexpr std::uint32_t kBlok = LightWaveTag("BLOK");
constexpr std::uint32_t kImap = LightWaveTag("IMAP");
constexpr std::uint32_t kProc = LightWaveTag("PROC");
constexpr std::uint32_t kAxis = LightWaveTag("AXIS");
constexpr std::uint32_t kImag = LightWaveTag("IMAG");
constexpr std::uint32_t kProj = LightWaveTag("PROJ");
constexpr std::uint32_t kTmap = LightWaveTag("TMAP");
constexpr std::uint32_t kCntr = LightWaveTag("CNTR");
constexpr std::uint32_t kSize = LightWaveTag("SIZE");
constexpr std::uint32_t kOref = LightWaveTag("OREF");

// The low ten bits of a polygon's first word hold its point count: 0x0403 means 3 points, with the
// upper bits ignored.
constexpr std::uint32_t kPolygonCountMask = 0x3FF;
// Three four-byte floats.
constexpr std::size_t kBytesPerPoint = 12;
constexpr std::size_t kPolygonReserve = 256;

// A colour channel of 0..1 as a byte: trunc(value * 255), held to 0..255 (NaN gives 0).
std::uint32_t ChannelByte(double value) {
  // Saturating comes before clamping because converting an out-of-range double straight to an
  // integer is undefined in C++. A value of 0.5 gives 127.
  return static_cast<std::uint32_t>(std::clamp(SaturateToInt32(value * 255.0), 0, 255));
}

// The three reads are separate statements because C++ leaves the evaluation order of function
// arguments open; reading inside the constructor call could swap the coordinates.
CVector3 ReadVector(CLightWaveCursor& cursor) {
  const double x = cursor.ReadF4();
  const double y = cursor.ReadF4();
  const double z = cursor.ReadF4();
  return CVector3(x, y, z);
}

}  // namespace

CLightWaveReader::CLightWaveReader() = default;

CLightWaveReader::~CLightWaveReader() = default;

int CLightWaveReader::Read(std::span<const std::uint8_t> data, const CPath& modelPath, CMesh3D& mesh) {
  modelPath_ = modelPath;
  mesh_ = &mesh;
  problem_.clear();
  droppedPolygons_ = 0;
  // An index map left from an earlier file would let tags that come before any polygon chunk reach
  // the wrong polygons.
  polygonOfFileIndex_.clear();
  CLightWaveCursor cursor(data);
  // The cursor is a local object, so the member pointer is valid only during this call and is
  // cleared on both ways out.
  cursor_ = &cursor;
  std::uint32_t size = 0;
  if (cursor.ReadChunkHeader(size) == kForm) {
    // The type is the first four bytes of the FORM's content, so the chunks that follow are read
    // with the FORM's end as their outer limit.
    const std::uint32_t type = cursor.ReadId4();
    static constexpr ChunkReader kLwobReaders[] = {{kPnts, &CLightWaveReader::ReadPoints},
                                                   {kPols, &CLightWaveReader::ReadLwobPolygons},
                                                   {kSrfs, &CLightWaveReader::ReadSurfaceNames},
                                                   {kSurf, &CLightWaveReader::ReadLwobSurface}};
    static constexpr ChunkReader kLwo2Readers[] = {
        {kClip, &CLightWaveReader::ReadClip},         {kPnts, &CLightWaveReader::ReadPoints},
        {kPols, &CLightWaveReader::ReadLwo2Polygons}, {kPtag, &CLightWaveReader::ReadPolygonTags},
        {kSurf, &CLightWaveReader::ReadLwo2Surface},  {kTags, &CLightWaveReader::ReadSurfaceNames},
        {kVmap, &CLightWaveReader::ReadVertexMap}};
    if (type == kLwo2) {
      ReadChunks(kLwo2Readers);
    } else if (type == kLwob) {
      ReadChunks(kLwobReaders);
    } else {
      NoteProblem("the FORM type " + LightWaveTagText(type) + " is neither LWOB nor LWO2");
      cursor_ = nullptr;
      return 2;
    }
  } else {
    NoteProblem("the data does not start with a FORM chunk");
  }
  cursor.EndChunk(size);
  // The cursor keeps its own first problem. It is taken over here only if the reader noted none
  // itself, and an empty text changes nothing.
  NoteProblem(cursor.GetProblem());
  cursor_ = nullptr;
  // This waits for the end of the file because surfaces, with their projection, size and UV map
  // name, may come after the polygons they apply to.
  mesh.ComputeTextureCoordinates();
  return 0;
}

void CLightWaveReader::LoadTexture(CMesh3D& mesh, int slot, const CPath& path) { mesh.LoadTexture(slot, path); }

// Each chunk is closed here whether or not a reader was found. A reader may therefore return early
// or leave bytes unread, and the next header is still found at the right place.
void CLightWaveReader::ReadChunks(std::span<const ChunkReader> readers) {
  CLightWaveCursor& cursor = *cursor_;
  while (cursor.InChunk()) {
    std::uint32_t size = 0;
    const std::uint32_t tag = cursor.ReadChunkHeader(size);
    for (const ChunkReader& reader : readers) {
      if (reader.tag == tag) {
        (this->*reader.read)();
        break;
      }
    }
    cursor.EndChunk(size);
  }
}

void CLightWaveReader::ReadPoints() {
  CLightWaveCursor& cursor = *cursor_;
  // The chunk was cut to the bytes that are there, so the count never outgrows the data.
  const std::size_t count = cursor.GetChunkRemaining() / kBytesPerPoint;
  // Bytes that do not fill a whole point are left to EndChunk: a chunk of 30 bytes gives 2 points.
  // Clearing first means a later PNTS chunk replaces the points of an earlier one.
  mesh_->ClearVertices();
  mesh_->ReserveVertices(count);
  for (std::size_t i = 0; i < count; ++i) {
    const CVector3 p = ReadVector(cursor);
    mesh_->AddVertex(p.x, p.y, p.z);
  }
}

bool CLightWaveReader::AddPolygon(const std::vector<std::int32_t>& points, std::int32_t surface) {
  C3DPolygon* polygon = nullptr;
  if (points.size() == 4) {
    polygon = mesh_->AddQuad(points[0], points[1], points[2], points[3]);
  } else if (points.size() == 3) {
    polygon = mesh_->AddTriangle(points[0], points[1], points[2]);
  } else if (points.size() == 2) {
    polygon = mesh_->AddTriangle(points[0], points[1], points[1]);
  } else {
    return false;
  }
  // A null polygon means the mesh refused a point index. Only this case is counted and reported;
  // an unsupported point count returns false above without either. The polygon has already been
  // read by now, which is why the message says "before offset".
  if (polygon == nullptr) {
    ++droppedPolygons_;
    NoteProblem("a polygon before offset " + std::to_string(cursor_->GetPosition()) + " names a point beyond the " +
                std::to_string(mesh_->GetVertexCount()) + " points");
    return false;
  }
  polygon->surface = surface;
  return true;
}

void CLightWaveReader::ReadLwobPolygons() {
  CLightWaveCursor& cursor = *cursor_;
  mesh_->ClearPolygons();
  mesh_->ReservePolygons(kPolygonReserve);
  polygonOfFileIndex_.clear();
  std::vector<std::int32_t> points;
  while (cursor.InChunk()) {
    const std::uint32_t count = cursor.ReadU2() & kPolygonCountMask;
    if (count < 2 || count > 4) {
      // Passes over the point numbers and the surface number, two bytes each: a polygon of 5
      // points skips 12 bytes. Without this the next count would be read from the middle of the
      // polygon.
      cursor.Skip(count * 2 + 2);
      continue;
    }
    points.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
      points.push_back(static_cast<std::int32_t>(cursor.ReadU2()));
    }
    // Surfaces are numbered from 1; a 0, which names none, is taken as the first.
    const std::int32_t number = cursor.ReadI2();
    // The sign is dropped and the number made zero-based, so 3 and -3 both give surface 2.
    AddPolygon(points, std::max(std::abs(number) - 1, 0));
  }
  mesh_->NormalizeVertexNormals();
}

void CLightWaveReader::ReadLwo2Polygons() {
  CLightWaveCursor& cursor = *cursor_;
  // The type is checked before anything is cleared, so a POLS chunk of another kind leaves the
  // polygons and the index map of an earlier FACE chunk in place.
  if (cursor.ReadId4() != kFace) {
    return;
  }
  mesh_->ClearPolygons();
  mesh_->ReservePolygons(kPolygonReserve);
  polygonOfFileIndex_.clear();
  std::vector<std::int32_t> points;
  while (cursor.InChunk()) {
    const std::uint32_t count = cursor.ReadU2() & kPolygonCountMask;
    points.clear();
    // The points are read even when AddPolygon will refuse the count. Each index takes two or four
    // bytes, so the length of a polygon is known only by reading through it.
    for (std::uint32_t i = 0; i < count; ++i) {
      points.push_back(static_cast<std::int32_t>(cursor.ReadVariableIndex()));
    }
    // The polygon chunk names no surfaces, so each polygon starts on surface 0 until a PTAG chunk
    // assigns another.
    const bool added = AddPolygon(points, 0);
    // One entry is added per polygon in the file, made or not, because tags count the file's
    // polygons. A triangle, a five-point polygon and a quad give 0, -1 and 1.
    polygonOfFileIndex_.push_back(added ? mesh_->GetPolygonCount() - 1 : -1);
  }
  mesh_->NormalizeVertexNormals();
}

// Serves SRFS and TAGS alike. Names are added in file order, and the surface numbers of polygons
// and tags count in that order, so none may be left out or moved.
void CLightWaveReader::ReadSurfaceNames() {
  CLightWaveCursor& cursor = *cursor_;
  while (cursor.InChunk()) {
    mesh_->AddSurface(cursor.ReadS0());
  }
}

void CLightWaveReader::ReadPolygonTags() {
  CLightWaveCursor& cursor = *cursor_;
  // Only tags that assign surfaces are used; other kinds of polygon tag are passed over.
  if (cursor.ReadId4() != kSurf) {
    return;
  }
  while (cursor.InChunk()) {
    const std::uint32_t fileIndex = cursor.ReadVariableIndex();
    const auto tag = static_cast<std::int32_t>(cursor.ReadU2());
    // The file's polygon number is translated to the mesh's. Numbers beyond the last polygon chunk
    // are ignored, and so are polygons that were never made, marked -1.
    if (fileIndex < polygonOfFileIndex_.size()) {
      const std::int32_t index = polygonOfFileIndex_[fileIndex];
      if (index >= 0 && index < mesh_->GetPolygonCount()) {
        mesh_->GetPolygon(index).surface = tag;
      }
    }
  }
}

void CLightWaveReader::ReadVertexMap() {
  CLightWaveCursor& cursor = *cursor_;
  const std::uint32_t type = cursor.ReadId4();
  cursor.ReadU2();  // dimension: the pairs are read whatever it says
  const std::string name = cursor.ReadS0();
  // Leaving here keeps maps of other types from creating a UV map in the mesh.
  if (type != kTxuv) {
    return;
  }
  C3DUvMap& map = mesh_->ReplaceUvMap(name);
  while (cursor.InChunk()) {
    const auto vertex = static_cast<std::int32_t>(cursor.ReadVariableIndex());
    const double u = cursor.ReadF4();
    const double v = cursor.ReadF4();
    // V is flipped, so that a file value of 0.25 is stored as 0.75.
    map[vertex] = {u, 1.0 - v};
  }
}

void CLightWaveReader::ReadClip() {
  CLightWaveCursor& cursor = *cursor_;
  // The clip's index is used directly as the texture slot. An IMAG subchunk stores the same number
  // as the surface's textureIndex, so the two must stay unconverted or change together.
  const std::uint32_t index = cursor.ReadU4();
  while (cursor.InChunk()) {
    std::uint32_t size = 0;
    if (cursor.ReadSubChunkHeader(size) == kStil) {
      LoadTextureSlot(index, cursor.ReadS0());
    }
    cursor.EndChunk(size);
  }
}

void CLightWaveReader::ReadLwobSurface() {
  CLightWaveCursor& cursor = *cursor_;
  C3DSurface unnamed;
  C3DSurface* found = mesh_->FindSurfaceByName(cursor.ReadS0());
  // A mesh without surfaces has no record to fill: the settings are read and dropped.
  C3DSurface& surface = found != nullptr ? *found : unnamed;
  std::uint32_t lastBlock = 0;
  // A lighting level can appear as an integer (DIFF) and as a float (VDIF). These flags make the
  // float win in either order: an integer read earlier is overwritten, and one read later is
  // consumed but not stored.
  bool seenVdif = false;
  bool seenVlum = false;
  bool seenVspc = false;
  bool seenVtrn = false;
  while (cursor.InChunk()) {
    std::uint32_t size = 0;
    const std::uint32_t tag = cursor.ReadSubChunkHeader(size);
    // Texture settings belong to the latest texture block. In the order CTEX, TIMG, DTEX, TIMG
    // only the first TIMG is used.
    const bool afterCtex = lastBlock == kCtex;
    if (tag == kColr) {
      // The file holds no alpha, so the colour is made opaque.
      surface.colour = 0xFF000000u | cursor.ReadColorBytes();
    } else if (tag == kDiff || tag == kLumi || tag == kSpec || tag == kTran) {
      const double value = cursor.ReadI2() / 255.0;
      if (tag == kDiff && !seenVdif) {
        surface.diffuse = value;
      } else if (tag == kLumi && !seenVlum) {
        surface.luminosity = value;
      } else if (tag == kSpec && !seenVspc) {
        surface.specular = value;
      } else if (tag == kTran && !seenVtrn) {
        surface.transparency = value;
      }
    } else if (tag == kVdif) {
      seenVdif = true;
      surface.diffuse = cursor.ReadF4();
    } else if (tag == kVlum) {
      seenVlum = true;
      surface.luminosity = cursor.ReadF4();
    } else if (tag == kVspc) {
      seenVspc = true;
      surface.specular = cursor.ReadF4();
    } else if (tag == kVtrn) {
      seenVtrn = true;
      surface.transparency = cursor.ReadF4();
    } else if (std::find(std::begin(kTextureBlocks), std::end(kTextureBlocks), tag) != std::end(kTextureBlocks)) {
      lastBlock = tag;
      if (tag == kCtex) {
        const std::string projection = cursor.ReadS0();
        // A projection with another name leaves the surface's present one unchanged.
        if (projection == "Planar Image Map") {
          surface.projection = kProjectionPlanar;
        } else if (projection == "Cylindrical Image Map") {
          surface.projection = kProjectionCylindrical;
        } else if (projection == "Spherical Image Map") {
          surface.projection = kProjectionSpherical;
        }
      }
    } else if (tag == kTflg && afterCtex) {
      const std::uint32_t flags = cursor.ReadU2();
      // The lowest set axis bit wins: flags of 6 choose Y. With none of the three set the axis
      // stays as it was.
      if ((flags & 1) != 0) {
        surface.axis = kAxisX;
      } else if ((flags & 2) != 0) {
        surface.axis = kAxisY;
      } else if ((flags & 4) != 0) {
        surface.axis = kAxisZ;
      }
    } else if (tag == kTsiz && afterCtex) {
      surface.textureSize = ReadVector(cursor);
    } else if (tag == kTctr && afterCtex) {
      surface.textureCentre = ReadVector(cursor);
    } else if (tag == kTimg && afterCtex) {
      const std::string name = cursor.ReadS0();
      if (name != "(none)") {
        surface.textured = true;
        // This form refers to images by name, without clip numbers, so the image goes to the slot
        // after those in use. The count is stored before loading, since the load itself may change
        // it.
        surface.textureIndex = mesh_->GetTextureCount();
        LoadTextureSlot(static_cast<std::uint32_t>(surface.textureIndex), name);
      }
    }
    cursor.EndChunk(size);
  }
}

void CLightWaveReader::ReadLwo2Surface() {
  CLightWaveCursor& cursor = *cursor_;
  C3DSurface unnamed;
  C3DSurface* found = mesh_->FindSurfaceByName(cursor.ReadS0());
  // As in the LWOB form, settings without a matching surface go to a temporary record, which keeps
  // the reading code the same for both cases.
  C3DSurface& surface = found != nullptr ? *found : unnamed;
  cursor.ReadS0();  // the source surface
  while (cursor.InChunk()) {
    std::uint32_t size = 0;
    const std::uint32_t tag = cursor.ReadSubChunkHeader(size);
    if (tag == kColr) {
      // Channels are floats here, not bytes, and are read one by one to keep their order. Values
      // of 1.0, 0.5 and 0.0 give 0xFFFF7F00.
      const double r = cursor.ReadF4();
      const double g = cursor.ReadF4();
      const double b = cursor.ReadF4();
      cursor.ReadVariableIndex();  // envelope
      surface.colour = 0xFF000000u | ChannelByte(r) << 16 | ChannelByte(g) << 8 | ChannelByte(b);
    } else if (tag == kDiff || tag == kLumi || tag == kSpec || tag == kTran) {
      // The conditional expression below yields a reference to the chosen field, so the assignment
      // writes into the surface itself.
      const double value = cursor.ReadF4();
      cursor.ReadVariableIndex();  // envelope
      (tag == kDiff   ? surface.diffuse
       : tag == kLumi ? surface.luminosity
       : tag == kSpec ? surface.specular
                      : surface.transparency) = value;
    } else if (tag == kBlok) {
      ReadSurfaceBlock(surface);
    }
    cursor.EndChunk(size);
  }
}

// Runs inside an open BLOK chunk that the caller closes. All blocks of a surface write to the same
// record, so where two set the same field the later one stands.
void CLightWaveReader::ReadSurfaceBlock(C3DSurface& surface) {
  CLightWaveCursor& cursor = *cursor_;
  std::uint32_t headerSize = 0;
  const std::uint32_t kind = cursor.ReadSubChunkHeader(headerSize);
  // The header's ordinal and settings (the channel among them): every image block counts, whatever it feeds.
  cursor.ReadS0();
  // EndChunk on the header would pass these subchunks anyway; walking them has no effect beyond
  // noting a size that does not fit.
  while (cursor.InChunk()) {
    std::uint32_t size = 0;
    cursor.ReadSubChunkHeader(size);
    cursor.EndChunk(size);
  }
  // Closing the header makes the BLOK the current chunk again, so the loop below reads the
  // settings that follow the header.
  cursor.EndChunk(headerSize);
  if (kind != kImap && kind != kProc) {
    return;
  }
  while (cursor.InChunk()) {
    std::uint32_t size = 0;
    const std::uint32_t tag = cursor.ReadSubChunkHeader(size);
    if (kind == kProc) {
      // A procedural block contributes only its texture mapping; its other subchunks are passed
      // over.
      if (tag == kTmap) {
        ReadTextureMapping(surface);
      }
    } else if (tag == kAxis) {
      // The file's number is stored as it is, in the field that the LWOB reader fills with kAxisX,
      // kAxisY or kAxisZ. Those constants therefore have to keep the file's numbering, and the
      // same goes for the projection below.
      surface.axis = static_cast<std::int32_t>(cursor.ReadU2());
    } else if (tag == kImag) {
      const std::uint32_t clip = cursor.ReadVariableIndex();
      // Clip 0 stands for no image and leaves the texture of an earlier block in force.
      if (clip != 0) {
        surface.textured = true;
        surface.textureIndex = static_cast<std::int32_t>(clip);
      }
    } else if (tag == kProj) {
      surface.projection = static_cast<std::int32_t>(cursor.ReadU2());
    } else if (tag == kVmap) {
      surface.uvMapName = cursor.ReadS0();
    }
    cursor.EndChunk(size);
  }
}

// Works inside the TMAP subchunk opened by ReadSurfaceBlock. Centre and size are each followed by
// an envelope index, which is read and dropped.
void CLightWaveReader::ReadTextureMapping(C3DSurface& surface) {
  CLightWaveCursor& cursor = *cursor_;
  while (cursor.InChunk()) {
    std::uint32_t size = 0;
    const std::uint32_t tag = cursor.ReadSubChunkHeader(size);
    if (tag == kCntr) {
      surface.textureCentre = ReadVector(cursor);
      cursor.ReadVariableIndex();
    } else if (tag == kSize) {
      surface.textureSize = ReadVector(cursor);
      cursor.ReadVariableIndex();
    } else if (tag == kOref) {
      surface.referenceObject = cursor.ReadS0();
    }
    cursor.EndChunk(size);
  }
}

void CLightWaveReader::NoteProblem(const std::string& text) {
  // Later problems are often consequences of the first, so only the first is kept.
  if (problem_.empty()) {
    problem_ = text;
  }
}

CPath CLightWaveReader::TexturePath(const std::string& name) const {
  // Any folder stored with the image name is dropped, since it belongs to the machine the model
  // was made on.
  return CPath(modelPath_.GetDirectory() + "\\" + GetFileName(name));
}

void CLightWaveReader::LoadTextureSlot(std::uint32_t slot, const std::string& name) {
  // The slot can be any 32-bit number from the file, so it is compared unsigned before the cast to
  // int. A refused image is only noted, and reading goes on.
  if (slot >= static_cast<std::uint32_t>(CMesh3D::kMaxTextureSlots)) {
    NoteProblem("texture slot " + std::to_string(slot) + " of \"" + name + "\" is beyond the " +
                std::to_string(CMesh3D::kMaxTextureSlots) + " slots a mesh holds");
    return;
  }
  // LoadTexture is virtual, so a derived reader decides here what loading means.
  LoadTexture(*mesh_, static_cast<int>(slot), TexturePath(name));
}

int LoadLightWaveObject(const CPath& path, CLightWaveReader& reader, CMesh3D& mesh) {
  CFile file;
  if (file.Load(path, false) != 0) {
    return 1;
  }
  // The span only borrows the file's bytes. The file object outlives the call, and Read drops its
  // cursor before returning, so no pointer to them remains in the reader.
  return reader.Read(std::span<const std::uint8_t>(file.GetContent(), file.GetSize()), path, mesh);
}
