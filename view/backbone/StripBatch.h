// Triangle strips of the lit backbone models, built once per scene rebuild and drawn every frame
// from one display list, with the residue that owns each run of strips (for selection, picking and
// the residues' bounds).
#pragma once
#include <functional>
#include <vector>

class CPyramidOfView;
class CResidue;

// The strips that one residue owns: strips first .. first + count - 1 of the batch.
struct CStripPiece {
    CResidue* m_pResidue = nullptr;
    int m_nFirstStrip = 0;
    int m_nStrips = 0;
};

class CStripBatch {
public:
    CStripBatch() = default;
    ~CStripBatch() = default;
    CStripBatch(const CStripBatch&) = delete;
    CStripBatch& operator=(const CStripBatch&) = delete;

    // Forgets the strips (the display list is replaced at the next draw).
    void Clear();
    // Strips that form closed tubes: their faces turned away from the eye are culled.
    void SetClosed(bool closed) { m_bClosed = closed; m_bDirty = true; }
    // The arrays the strips index: three floats per vertex each, owned by the caller and kept
    // unchanged until the next Clear. A null colour array draws in the current colour.
    void SetArrays(const float* coordinates, const float* normals, const float* colors);
    // Appends a strip of count vertices from vertex first; it belongs to the open piece. A flat
    // strip (a tube's end cap) is never culled, whichever way it faces.
    void AddStrip(int first, int count, bool flat = false);
    // Opens a piece for the residue; the strips added until the next BeginPiece are its own.
    void BeginPiece(CResidue* residue);

    int CountStrips() const { return static_cast<int>(m_First.size()); }
    int CountVertices() const { return m_nVertices; }
    int GetStripFirst(int strip) const { return m_First[static_cast<size_t>(strip)]; }
    int GetStripCount(int strip) const { return m_Count[static_cast<size_t>(strip)]; }
    const std::vector<CStripPiece>& Pieces() const { return m_Pieces; }
    const float* Coordinates() const { return m_pCoordinates; }

    // With a context current: draws every strip, lit, from a display list compiled at the first
    // draw after the strips changed. The list holds the strips' triangles over shared vertices: a
    // tube piece that starts where the previous one ended reuses that ring, so each ring is lit once.
    void Draw();
    // The strips as separate triangles (in the winding a strip gives them) over one copy of every
    // vertex; degenerate triangles are left out.
    // For closed tubes the triangles of flat strips come last, from flatStart on (the end when there
    // are none).
    void BuildTriangles(std::vector<float>& coordinates, std::vector<float>& normals, std::vector<float>& colors,
                        std::vector<unsigned>& indices, size_t& flatStart) const;
    // Of the last compiled list: triangles, and vertices after sharing.
    int CountTriangles() const { return m_nTriangles; }
    int CountSharedVertices() const { return m_nSharedVertices; }
    // Same strips, drawn from the arrays without a display list (the list's contents).
    void DrawDirect() const;
    // With the context current: deletes the display list.
    void ReleaseGL();
    // The context went away with its lists: forget the list without deleting it.
    void ForgetGL() { m_nList = 0; m_bDirty = true; }

    // Calls hit once for every piece with a triangle that is not wholly outside the frustum (each
    // piece at its first such triangle, in strip order). Returns the number of pieces hit.
    int SelectInFrustum(const CPyramidOfView& frustum, const std::function<void(CResidue*)>& hit) const;
    // Grows the residue's bounding sphere over the vertices of its pieces (never shrinks it).
    void RefitResidueBounds() const;

private:
    const float* m_pCoordinates = nullptr;
    const float* m_pNormals = nullptr;
    const float* m_pColors = nullptr;
    std::vector<int> m_First, m_Count;
    std::vector<bool> m_Flat;
    std::vector<CStripPiece> m_Pieces;
    int m_nVertices = 0;
    unsigned m_nList = 0;
    bool m_bDirty = true;
    bool m_bClosed = false;
    int m_nTriangles = 0, m_nSharedVertices = 0;
};
