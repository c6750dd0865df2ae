// What the 3-D view draws: one indexed triangle mesh and its RGBA texture.
// core fills it; the view in the shell reads it and redraws when a revision changes.
#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <vector>

#include "uSculptedPrim.h"

namespace tarven {

struct TTexCoord {
  float s;
  float t;
};

class TFreeForm {
 public:
  std::vector<TVector3f> Vertices;   // mesh positions
  std::vector<TTexCoord> TexCoords;  // one per vertex
  std::vector<TVector3f> Normals;    // one per vertex
  std::vector<uint32_t> Indices;     // three per triangle

  // TexWidth x TexHeight, bytes red, green, blue, alpha per pixel; row 0 is the
  // bottom row of the picture (as OpenGL expects).
  QImage Texture;
  // Texture is the grid texture (not a picture).
  bool GridTexture = false;

  uint64_t MeshRevision = 0;
  uint64_t TextureRevision = 0;
  // Called after the mesh or the texture changed (the view schedules a redraw).
  std::function<void()> OnChanged;

  void StructureChanged() {
    ++MeshRevision;
    if (OnChanged) OnChanged();
  }
  void TextureChanged() {
    ++TextureRevision;
    if (OnChanged) OnChanged();
  }
};

}  // namespace tarven
