#include "uMesh.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "uReg.h"

namespace tarven {

namespace {

// Levels of detail that divide every grid's Cols-1 and Rows-1.
int MeshLevel() { return (ViewLevel == 2 || ViewLevel == 4) ? ViewLevel : 1; }

// Unit normal of the triangle (a, b, c) by its winding added to its three
// vertices, and the use count of each raised. A triangle without area (the
// pole cells) has no direction: it adds nothing and is not counted.
void AddTriangleNormal(const std::vector<TVector3f>& vertices, std::vector<TVector3f>& normals,
                       std::vector<uint32_t>& uses, const uint32_t* tri) {
  const TVector3f& a = vertices[tri[0]];
  const TVector3f& b = vertices[tri[1]];
  const TVector3f& c = vertices[tri[2]];
  const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
  const double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (!(len > 0.0) || !std::isfinite(len)) return;
  const float fx = float(nx / len), fy = float(ny / len), fz = float(nz / len);
  for (int k = 0; k < 3; ++k) {
    TVector3f& n = normals[tri[k]];
    n.x += fx;
    n.y += fy;
    n.z += fz;
    ++uses[tri[k]];
  }
}

void BuildNormals(TFreeForm& ff) {
  // Reused between builds: the mesh is rebuilt after every edit.
  thread_local std::vector<uint32_t> uses;
  const size_t n = ff.Vertices.size();
  ff.Normals.assign(n, TVector3f{0.0f, 0.0f, 0.0f});
  uses.assign(n, 0);
  for (size_t i = 0; i + 2 < ff.Indices.size(); i += 3)
    AddTriangleNormal(ff.Vertices, ff.Normals, uses, &ff.Indices[i]);
  for (size_t i = 0; i < n; ++i) {
    if (uses[i] == 0) continue;
    const float s = 1.0f / float(uses[i]);
    ff.Normals[i].x *= s;
    ff.Normals[i].y *= s;
    ff.Normals[i].z *= s;
  }
}

void ClearMesh(TFreeForm& ff) {
  ff.Vertices.clear();
  ff.TexCoords.clear();
  ff.Normals.clear();
  ff.Indices.clear();
}

}  // namespace

void AddMeshVertex(int Col, int Row, const TControlPoints& CP, TFreeForm& Mesh) {
  const TVector3f& p = CP[Col][Row];
  // Half turn about y: the view's frame then shows model z upwards.
  Mesh.Vertices.push_back(TVector3f{-p.x, p.y, -p.z});
  // From the full-grid indices, so the texture sits the same at every level.
  Mesh.TexCoords.push_back(TTexCoord{-float(Col) / float(Cols - 1), -float(Row) / float(Rows - 1)});
}

void BuildMesh(const TControlPoints& CP, TFreeForm& FreeForm) {
  try {
    const int level = MeshLevel();
    const int d = (Cols - 1) / level + 1;
    const int m = (Rows - 1) / level + 1;
    ClearMesh(FreeForm);
    FreeForm.Vertices.reserve(size_t(d) * size_t(m));
    FreeForm.TexCoords.reserve(size_t(d) * size_t(m));
    FreeForm.Indices.reserve(size_t(6) * size_t(d - 1) * size_t(m - 1));

    for (int e = 0; e < m; ++e)
      for (int f = 0; f < d; ++f) AddMeshVertex(level * f, level * e, CP, FreeForm);

    const uint32_t ud = uint32_t(d);
    for (int e = 0; e + 1 < m; ++e) {
      for (int f = 0; f + 1 < d; ++f) {
        const uint32_t v = uint32_t(e) * ud + uint32_t(f);
        FreeForm.Indices.insert(FreeForm.Indices.end(), {v, v + ud + 1, v + ud, v, v + 1, v + ud + 1});
      }
    }
    BuildNormals(FreeForm);
  } catch (...) {
    // Never half a mesh: indices must not point past the vertices.
    ClearMesh(FreeForm);
  }
  try {
    FreeForm.StructureChanged();
  } catch (...) {
  }
}

void RefreshMesh(TSPCtrlState& State, TFreeForm& FreeForm) {
  CopyCPToDP(State);
  BuildMesh(State.CP, FreeForm);
}

}  // namespace tarven
