// The per-molecule surface tables: growing, replacing and freeing entries, and the dots of a grid.
#include "app/surface/SurfaceSet.h"

#include <algorithm>

#include "vectrix/MarchingCubes.h"

CSurfaceSet::CSurfaceSet() = default;

// The destructor frees every entry and grid through Free.
CSurfaceSet::~CSurfaceSet() { Free(); }

void CSurfaceSet::SetVoxelCount(int n) {
    // An out-of-range count is clamped to the nearest limit rather than refused.
    m_nVoxelCount = std::clamp(n, MIN_VOXEL_COUNT, MAX_VOXEL_COUNT);
}

CSurfaceTables CSurfaceSet::GetTables() {
    CSurfaceTables t;
    // With no entries the returned table is left as default-constructed. Otherwise its pointers
    // point into the vectors and become invalid at the next Resize, Reset or Free.
    if (m_Vertices.empty())
        return t;
    t.m_nGrids = static_cast<int>(m_Grids.size());
    t.m_ppGrids = m_Grids.data();
    t.m_ppVertices = m_Vertices.data();
    t.m_ppNormals = m_Normals.data();
    t.m_ppColors = m_Colors.data();
    t.m_pVertexCounts = m_Counts.data();
    t.m_pNewFlags = m_NewFlags.data();
    t.m_pViewFlags = m_ViewFlags.data();
    t.m_nEntries = GetSize();
    return t;
}

std::vector<CPoint3f> CSurfaceSet::GetGridDots(const CMarchingCubes& grid) {
    std::vector<CPoint3f> dots;
    dots.reserve(static_cast<size_t>(grid.GetEdgeVertexCount()));
    const int W = grid.GetWidth(), H = grid.GetHeight(), D = grid.GetDepth();
    // The bounds are inclusive, since the edge arrays extend one past the cell counts. The order
    // (x, then y, then z; for each point the X, Y and Z edges) is the dot order that the dot file
    // and the potential file share.
    for (int x = 0; x <= W; ++x)
        for (int y = 0; y <= H; ++y)
            for (int z = 0; z <= D; ++z) {
                // An edge counts as a dot only when it has a non-zero normal.
                if (grid.m_NormalsX[x][y][z].Length() > 0.0f)
                    dots.push_back(grid.m_PointsX[x][y][z]);
                if (grid.m_NormalsY[x][y][z].Length() > 0.0f)
                    dots.push_back(grid.m_PointsY[x][y][z]);
                if (grid.m_NormalsZ[x][y][z].Length() > 0.0f)
                    dots.push_back(grid.m_PointsZ[x][y][z]);
            }
    return dots;
}

std::unique_ptr<float[]> CSurfaceSet::GetSurfaceDots(int* count, int index) const {
    return GetGridDots(GetGrid(index), count);
}

std::unique_ptr<float[]> CSurfaceSet::GetGridDots(const CMarchingCubes* grid, int* count) {
    if (!grid)
        return nullptr;
    std::vector<CPoint3f> dots = GetGridDots(*grid);
    // One spare float means even a surface with no dots gets an allocated array. Callers check the
    // count, which is set only when a pointer is given.
    auto result = std::make_unique<float[]>(dots.size() * 3 + 1);
    for (size_t i = 0; i < dots.size(); ++i)
        dots[i].Get(result.get() + 3 * i);
    if (count)
        *count = static_cast<int>(dots.size());
    return result;
}

void CSurfaceSet::SetActiveGrid(CMarchingCubes* grid) {
    // Shares its mutex with Stop, so the active grid cannot be replaced while Stop is calling it.
    std::lock_guard<std::mutex> lock(m_StopMutex);
    m_pActiveGrid = grid;
}

void CSurfaceSet::Stop() {
    // The flag is set first, so work that checks it stops even before the functional and the
    // active grid are told.
    m_bStop.store(true);
    m_Functional.Stop();
    std::lock_guard<std::mutex> lock(m_StopMutex);
    if (m_pActiveGrid)
        m_pActiveGrid->Stop();
}

void CSurfaceSet::Resize(int n) {
    n = std::max(n, 0);
    // Entries beyond the new size are freed, and their grids deleted, before the vectors shrink.
    // Otherwise those arrays would be lost without being freed.
    for (int i = n; i < GetSize(); ++i) {
        FreeEntry(i);
        delete m_Grids[i];
    }
    const size_t size = static_cast<size_t>(n);
    m_Grids.resize(size, nullptr);
    m_Vertices.resize(size, nullptr);
    m_Normals.resize(size, nullptr);
    m_Colors.resize(size, nullptr);
    m_Counts.resize(size, 0);
    m_BuiltFrom.resize(size);
    // Unlike the other vectors, the flags are reset for every entry, including the ones that are
    // kept.
    m_NewFlags.assign(size, 0);
    m_ViewFlags.assign(size, 0);
}

void CSurfaceSet::FreeEntry(int i) {
    delete[] m_Vertices[i];
    delete[] m_Normals[i];
    delete[] m_Colors[i];
    m_Vertices[i] = m_Normals[i] = m_Colors[i] = nullptr;
    m_Counts[i] = 0;
    // Resetting the build record makes IsCurrent false for a freed entry.
    m_BuiltFrom[i] = CBuiltFrom();
}

void CSurfaceSet::Free() {
    for (int i = 0; i < GetSize(); ++i) {
        FreeEntry(i);
        delete m_Grids[i];
    }
    // Swapping with empty vectors gives back their capacity as well, not just their contents.
    std::vector<CMarchingCubes*>().swap(m_Grids);
    std::vector<float*>().swap(m_Vertices);
    std::vector<float*>().swap(m_Normals);
    std::vector<float*>().swap(m_Colors);
    std::vector<int>().swap(m_Counts);
    std::vector<unsigned char>().swap(m_NewFlags);
    std::vector<unsigned char>().swap(m_ViewFlags);
    std::vector<CBuiltFrom>().swap(m_BuiltFrom);
    m_pSpareGrid.reset();
}

// Unlike Resize, which keeps the first n entries, Reset drops every surface and leaves n empty
// entries.
void CSurfaceSet::Reset(int n) {
    Free();
    Resize(n);
}

void CSurfaceSet::ReplaceSurface(int i, CMarchingCubes** grid, std::unique_ptr<float[]> vertices,
                                 std::unique_ptr<float[]> normals, std::unique_ptr<float[]> colors, int count,
                                 const CNode* molecule) {
    if (!Valid(i))
        return;
    FreeEntry(i);
    // The grids are swapped: *grid receives the entry's old grid, possibly null, and the caller
    // then owns it.
    if (grid)
        std::swap(m_Grids[i], *grid);
    m_Vertices[i] = vertices.release();
    m_Normals[i] = normals.release();
    m_Colors[i] = colors.release();
    // Without vertices the count is 0, whatever count was passed in.
    m_Counts[i] = m_Vertices[i] ? count : 0;
    // Records the molecule and the current parameters, which IsCurrent later compares against.
    m_BuiltFrom[i] = {molecule, m_fSolventRadius, m_fSmoothFactor, m_nVoxelCount};
}

void CSurfaceSet::ClearSurface(int i) {
    if (!Valid(i))
        return;
    FreeEntry(i);
    // Unlike ReplaceSurface, clearing also resets the entry's flags.
    m_NewFlags[i] = 0;
    m_ViewFlags[i] = 0;
}

void CSurfaceSet::SetFlags(int i, unsigned char newFlag, unsigned char viewFlag) {
    if (!Valid(i))
        return;
    m_NewFlags[i] = newFlag;
    m_ViewFlags[i] = viewFlag;
}

bool CSurfaceSet::IsCurrent(int i, const CNode* molecule) const {
    // An entry built for the molecule counts even when the surface came out empty: building it
    // again with the same parameters gives the same nothing.
    if (!Valid(i) || !molecule)
        return false;
    const CBuiltFrom& b = m_BuiltFrom[i];
    // The floats are compared exactly, against the values stored when the entry was built.
    return b.molecule == molecule && b.solvent == m_fSolventRadius && b.smooth == m_fSmoothFactor &&
           b.voxels == m_nVoxelCount;
}

std::unique_ptr<CMarchingCubes> CSurfaceSet::TakeSpareGrid() {
    // Returns the kept grid when there is one, and a new grid otherwise. KeepSpareGrid replaces
    // any grid still kept, which deletes it.
    if (!m_pSpareGrid)
        return std::make_unique<CMarchingCubes>();
    return std::move(m_pSpareGrid);
}

void CSurfaceSet::KeepSpareGrid(std::unique_ptr<CMarchingCubes> grid) { m_pSpareGrid = std::move(grid); }
