// Marching-cubes extraction of the level surface of a scalar field over a box, with the surface
// vertices kept per lattice edge so that values can be attached to them in lattice order. The
// extraction runs in slabs along x on several threads and gives what one thread gives.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "vectrix/Functional.h"
#include "vectrix/LatticeEdgeTable.h"
#include "vectrix/LatticeValues.h"
#include "vectrix/Tuple3f.h"

class CMarchingCubes {
public:
    CMarchingCubes();
    virtual ~CMarchingCubes() = default;
    CMarchingCubes(const CMarchingCubes&) = delete;
    CMarchingCubes& operator=(const CMarchingCubes&) = delete;

    // The field; not owned.
    void SetFunctional(CFunctional* functional) { m_pFunctional.store(functional); }
    // Cells along x, y and z; the lattice has one point more along each axis.
    void SetWidth(int w) { m_nWidth = w; }
    void SetHeight(int h) { m_nHeight = h; }
    void SetDepth(int d) { m_nDepth = d; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetDepth() const { return m_nDepth; }
    // corners[0] is the minimum corner, corners[1] the maximum; lattice point (i, j, k) lies at
    // corners[0] + (i |dx|, j |dy|, k |dz|) with |dx| = |max x - min x| / width, and so on.
    void SetBounds(const CPoint3f* corners);
    // Threads of the extraction (the field's GetValues chooses its own); 0, the default, takes the
    // cores this process may use, at most 8. The result does not depend on it.
    void SetThreadCount(int threads) { m_nThreads = threads; }

    // Asks the field for its lattice values and triangulates where they cross the field's level.
    // Returns the number of vertex floats of the triangle list (3 per vertex, 3 vertices per
    // triangle), 0 when nothing crosses, nothing is set up or the computation was stopped.
    // Points below the level are inside; normals point to rising values (outside), and triangles
    // wind clockwise seen from outside. Replaces the edge tables of the previous computation.
    // The lattice (4 bytes a point) and the tables keep their memory for the next computation,
    // so that a rebuild with the same cell counts only recomputes values.
    int Compute();
    // Ends a running Compute (and the field's GetValues) from another thread; Compute then returns
    // 0 and keeps no surface. A Stop before Compute begins is forgotten when it begins.
    void Stop();

    // Copies the triangle list: as many floats as Compute returned into each array (either may be null).
    void Result(float* vertices, float* normals) const;
    // Copies the edge colours of the triangle list's vertices, four floats per vertex: red, green
    // and blue are written, the fourth float (alpha) is left as it is.
    void GetColors(float* colors) const;

    // Surface vertices per lattice edge, indexed [x][y][z] with 0 <= x <= width, 0 <= y <= height,
    // 0 <= z <= depth, for the edge leaving that point along x, y or z. An edge carries a vertex
    // when its normal has a length above 0; its point is then the vertex. Colours (red, green,
    // blue) start white and may be written for edges that carry a vertex.
    CLatticeEdgeTable<const CVector3f> m_NormalsX, m_NormalsY, m_NormalsZ;
    CLatticeEdgeTable<const CPoint3f> m_PointsX, m_PointsY, m_PointsZ;
    CLatticeEdgeTable<CTuple3f> m_ColorsX, m_ColorsY, m_ColorsZ;

    // Number of surface vertices, that is of edges that carry one.
    int GetEdgeVertexCount() const { return static_cast<int>(m_Points.size()); }

private:
    // Empties the surface, keeping the memory for the next computation.
    void Clear();
    // Gives all memory back.
    void Release();
    bool Stopped() const { return m_bStop.load(std::memory_order_relaxed); }
    bool BuildVertices(const float* values, float level, int threads);
    void MarkPlanes(const float* values, float level, int x0, int x1, bool shared);
    bool BuildTriangles(const float* values, float level, int threads);
    void TriangulateLayers(const float* values, float level, int x0, int x1, std::vector<uint32_t>& out) const;
    size_t TriangleIndexCount() const;

    std::atomic<CFunctional*> m_pFunctional{nullptr};
    std::atomic<bool> m_bStop{false};
    int m_nWidth = 0, m_nHeight = 0, m_nDepth = 0;
    int m_nThreads = 0;
    CPoint3f m_Min, m_Max;

    // The lattice values handed to the field, with the pointer tables of its [x][y][z] form.
    CLatticeValues m_Values;
    std::vector<float*> m_Rows;
    std::vector<float**> m_Planes;
    int m_nLattice[3] = {0, 0, 0};  // cell counts the lattice was made for

    CLatticeEdgeIndex m_Index;
    std::vector<CPoint3f> m_Points;    // per crossed edge, in lattice order
    std::vector<CVector3f> m_Normals;  // unit gradient of the field at the vertex
    std::vector<CTuple3f> m_Colors;
    // Vertex numbers, three per triangle, one list per slab of cube layers; the lists one after
    // another are the triangle list in lattice order.
    std::vector<std::vector<uint32_t>> m_Triangles;
};
