// The molecular surfaces of the scene, one entry per index of the molecule list: the marching-cubes
// grid that made each surface, its triangle list (vertices, normals, colours) and two flags, plus the
// surface parameters of the next build and the shared surface field. The 3D view draws from copies
// of the table pointers (CSurfaceTables); the set alone frees what the tables hold.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "model/Vector.h"
#include "model/colour/MarchingCubesFunc.h"
#include "vectrix/Tuple3f.h"

class CMarchingCubes;

// What the 3D view copies from the set: the grid table and the seven per-molecule tables. The
// pointers stay valid until the set's tables are resized or freed; the application then hands the
// view the new ones.
struct CSurfaceTables {
    int m_nGrids = 0;
    CMarchingCubes** m_ppGrids = nullptr;
    float** m_ppVertices = nullptr;       // 3 floats per vertex, 3 vertices per triangle
    float** m_ppNormals = nullptr;        // 3 floats per vertex
    float** m_ppColors = nullptr;         // 4 floats per vertex: red, green, blue, alpha
    int* m_pVertexCounts = nullptr;       // floats of the vertex table, 0 without surface
    unsigned char* m_pNewFlags = nullptr;  // 1 when the last run built the surface
    unsigned char* m_pViewFlags = nullptr; // written by the view for its own redrawing
    int m_nEntries = 0;
};

class CSurfaceSet {
public:
    // Cells per axis of a surface grid: fewer gives no usable surface, more a grid the memory
    // of a desktop cannot hold (the lattice alone is (n + 1)^3 floats).
    static constexpr int MIN_VOXEL_COUNT = 5;
    static constexpr int MAX_VOXEL_COUNT = 256;

    CSurfaceSet();
    ~CSurfaceSet();
    CSurfaceSet(const CSurfaceSet&) = delete;
    CSurfaceSet& operator=(const CSurfaceSet&) = delete;

    // The scene's molecule list (not owned) and the parameters of the next build.
    void SetMolecules(CVector_CNode* molecules) { m_pMolecules = molecules; }
    CVector_CNode* GetMolecules() const { return m_pMolecules; }
    void SetSolventRadius(float r) { m_fSolventRadius = r; }
    void SetSmoothFactor(float s) { m_fSmoothFactor = s; }
    // Kept within MIN_VOXEL_COUNT .. MAX_VOXEL_COUNT.
    void SetVoxelCount(int n);
    void SetAlpha(float a) { m_fAlpha = a; }
    float GetSolventRadius() const { return m_fSolventRadius; }
    float GetSmoothFactor() const { return m_fSmoothFactor; }
    int GetVoxelCount() const { return m_nVoxelCount; }
    float GetAlpha() const { return m_fAlpha; }
    CMarchingCubesFunc& GetFunctional() { return m_Functional; }

    // The table pointers as they are now (for the view); all null and 0 before the first build.
    CSurfaceTables GetTables();
    int GetSize() const { return static_cast<int>(m_Vertices.size()); }

    // The surface dots of molecule index in dot order (see GetGridDots), three floats each; null
    // (count unchanged) when the molecule has no grid.
    std::unique_ptr<float[]> GetSurfaceDots(int* count, int index) const;
    // The dots of a grid in dot order: lattice points x outermost, then y, then z, and at each point
    // its x, y and z edge when the edge carries a surface vertex (a normal longer than 0). This is the
    // order of the dot file, of the potentials read back and of the value colours.
    static std::vector<CPoint3f> GetGridDots(const CMarchingCubes& grid);
    // The same as one array of three floats per dot, with the count; null for a null grid.
    static std::unique_ptr<float[]> GetGridDots(const CMarchingCubes* grid, int* count);

    // Asks a running build to end: the stop flag, and a stop to the field and to the grid that is
    // computing. Safe from any thread.
    void Stop();
    // The grid the build computes now (null when none), so that Stop reaches it.
    void SetActiveGrid(CMarchingCubes* grid);
    bool IsStopped() const { return m_bStop.load(); }
    void ResetStop() { m_bStop.store(false); }

    // Brings every per-molecule table to n entries, keeping the first ones that fit; new entries are
    // empty. The two flag tables start all 0.
    void Resize(int n);
    // Deletes every grid and frees every table; sizes 0.
    void Free();
    // Free, then Resize.
    void Reset(int n);

    // Per-entry access for the surface task.
    CMarchingCubes* GetGrid(int i) const { return Valid(i) ? m_Grids[i] : nullptr; }
    bool HasSurface(int i) const { return Valid(i) && m_Vertices[i] != nullptr; }
    int GetVertexCount(int i) const { return Valid(i) ? m_Counts[i] : 0; }
    // The surface of entry i is replaced: its grid by *grid (the old grid is handed back through
    // *grid), its tables by the new ones (owned from now on; null for none), its count and flags.
    // molecule and the parameters record what the surface was built from.
    void ReplaceSurface(int i, CMarchingCubes** grid, std::unique_ptr<float[]> vertices,
                        std::unique_ptr<float[]> normals, std::unique_ptr<float[]> colors, int count,
                        const CNode* molecule);
    // Entry i loses its tables (the grid stays); count and both flags 0.
    void ClearSurface(int i);
    void SetFlags(int i, unsigned char newFlag, unsigned char viewFlag);
    unsigned char GetNewFlag(int i) const { return Valid(i) ? m_NewFlags[i] : 0; }
    // Whether entry i was built for that molecule with the current parameters (its surface may be
    // empty).
    bool IsCurrent(int i, const CNode* molecule) const;

    // A grid kept for the next build, so that a rebuild reuses the memory of the grid it replaces.
    std::unique_ptr<CMarchingCubes> TakeSpareGrid();
    void KeepSpareGrid(std::unique_ptr<CMarchingCubes> grid);

private:
    bool Valid(int i) const { return i >= 0 && i < GetSize(); }
    void FreeEntry(int i);

    struct CBuiltFrom {
        const CNode* molecule = nullptr;
        float solvent = 0.0f, smooth = 0.0f;
        int voxels = 0;
    };

    CVector_CNode* m_pMolecules = nullptr;
    std::vector<CMarchingCubes*> m_Grids;  // owned
    CMarchingCubesFunc m_Functional;
    std::vector<float*> m_Vertices, m_Normals, m_Colors;  // owned (delete[])
    std::vector<int> m_Counts;
    std::vector<unsigned char> m_NewFlags, m_ViewFlags;
    std::vector<CBuiltFrom> m_BuiltFrom;
    std::unique_ptr<CMarchingCubes> m_pSpareGrid;
    float m_fSolventRadius = 0.5f;
    float m_fSmoothFactor = 0.5f;
    int m_nVoxelCount = 40;
    std::atomic<bool> m_bStop{false};
    std::mutex m_StopMutex;  // orders Stop against a change of the active grid
    CMarchingCubes* m_pActiveGrid = nullptr;
    float m_fAlpha = 1.0f;
};
