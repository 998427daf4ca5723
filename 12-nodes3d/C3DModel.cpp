#include "12-nodes3d/C3DModel.h"

#include "04-render3d/lightwave/LightWaveReader.h"
#include "04-render3d/mesh/CMesh3D.h"

std::unique_ptr<C3DFrame> C3DModel::CreateFrame() {
  std::unique_ptr<CMesh3D> mesh = MakeMesh();
  CLightWaveReader reader;
  // A file that cannot be read leaves the mesh empty; the reader has reported what it found wrong.
  LoadLightWaveObject(modelPath_, reader, *mesh);
  return mesh;
}
