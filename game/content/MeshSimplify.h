#pragma once
#include <cstdint>
#include <vector>

#include "game/content/FigureShape.h"

namespace figure {

// Thins a triangle mesh by collapsing edges onto one of their ends while the quadric error of the
// surface stays under `tolerance` (metres) and no edge grows past `maxEdge`. Open borders and
// non-manifold vertices stay where they are, no triangle flips, and the surface's topology is kept,
// so flat stretches lose vertices and curved ones keep them. Unused vertices are dropped.
void SimplifyMesh(std::vector<V3>& positions, std::vector<uint32_t>& indices, float tolerance, float maxEdge);
// The same thinning with the vertices left as they are: only `indices` changes, naming fewer of
// them (a coarser level of detail over a mesh's own vertices). Indices out of range leave it as it is.
void ThinTriangles(const std::vector<V3>& positions, std::vector<uint32_t>& indices, float tolerance, float maxEdge);

}  // namespace figure
