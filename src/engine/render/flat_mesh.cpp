/*
 * Gives each triangle a last corner of its own to hold the facet's normal, claiming an unclaimed
 * corner where there is one and appending a copy otherwise.
 */
#include "engine/render/flat_mesh.h"

namespace engine {

FlatMesh BuildFlatMesh(const MeshData& mesh) {
  FlatMesh out;
  out.vertices.reserve(mesh.vertices.size() * 2);
  for (const MeshVertex& v : mesh.vertices) out.vertices.push_back({v.position, v.normal, {}});
  std::vector<bool> provoking(mesh.vertices.size(), false);
  out.indices.reserve(mesh.indices.size());
  // An incomplete triangle at the end of the indices is dropped.
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    std::uint32_t c[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
    const Vector3 &a = mesh.vertices[c[0]].position, &b = mesh.vertices[c[1]].position,
                  &d = mesh.vertices[c[2]].position;
    Vector3 n = Vector3::Cross(b - a, d - a).normalized();
    int free = -1;
    // The first unclaimed corner is taken: for 4, 7, 9 with 4 free, the output is 7, 9, 4.
    for (int k = 0; k < 3 && free < 0; ++k)
      if (!provoking[c[k]]) free = k;
    std::uint32_t last;
    if (free >= 0) {
      last = c[free];
      provoking[last] = true;
    } else {
      // The copy needs no entry in `provoking`: the mesh's indices reach only the original
      // corners.
      free = 2;
      last = static_cast<std::uint32_t>(out.vertices.size());
      out.vertices.push_back(out.vertices[c[2]]);
    }
    out.vertices[last].faceNormal = n;
    // Rotating keeps the winding: the chosen corner goes last.
    out.indices.push_back(c[(free + 1) % 3]);
    out.indices.push_back(c[(free + 2) % 3]);
    out.indices.push_back(last);
  }
  return out;
}

}  // namespace engine
