// Triangle strips of the lit backbone models, built once per scene rebuild and drawn every frame
// from display lists, with the residue that owns each run of strips (for selection, picking and
// the residues' bounds). The lists hold runs of strips at two levels of detail; each frame draws
// every run at the coarsest level whose pieces stay a pixel or so long on the screen.
#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "vectrix/Tuple3f.h"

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

    // Forgets the strips and lets go of what was kept for them; their display lists are deleted at
    // the next Draw (or ReleaseGL), when the context is current.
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

    // The model length that one pixel of the screen spans at the nearest point of a sphere; 0 when
    // the sphere lies wholly outside the view.
    using PixelSize = std::function<float(const CPoint3f& centre, float radius)>;
    // Levels of detail: every piece of a tube drawn, or two of them as one. Three or four as one
    // saved a few more triangles but moved shading visibly on small, distant models.
    static constexpr int kLevels = 2;
    // Merged tube pieces are at most this many pixels long on the screen: pieces under a pixel and
    // a half go in twos.
    static constexpr float kMaxPiecePixels = 3.0f;

    // With a context current: draws every strip, lit, from display lists. A run's list at a level
    // is compiled by the first draw that needs that level for that run, so the first frame after
    // the strips changed compiles one list per run, not one per level; the run's triangles are laid
    // out for that compile and not kept. Without strips, the lists of earlier strips are deleted.
    // The lists hold the strips' triangles over shared vertices: a
    // tube piece that starts where the previous one ended reuses that ring, so each ring is lit once.
    // With pixel, consecutive tube pieces of a run that starts where the last ended are drawn as
    // one (its first piece's start ring to its last piece's end ring) while together they span at
    // most kMaxPiecePixels: rings closer than a pixel add triangles but no picture. A run of
    // strips wholly outside the view is not sent at all.
    void Draw(const PixelSize& pixel = nullptr);
    // The strips as separate triangles (in the winding a strip gives them) over one copy of every
    // vertex; degenerate triangles are left out.
    // For closed tubes the triangles of flat strips come last, from flatStart on (the end when there
    // are none).
    void BuildTriangles(std::vector<float>& coordinates, std::vector<float>& normals, std::vector<float>& colors,
                        std::vector<unsigned>& indices, size_t& flatStart) const;
    // Of the strips at full detail, as the lists hold them: triangles, and vertices after sharing.
    int CountTriangles() const { return m_nTriangles; }
    int CountSharedVertices() const { return m_nSharedVertices; }
    // Of the last Draw from the lists: triangles and vertices sent.
    int CountDrawnTriangles() const { return m_nDrawnTriangles; }
    int CountDrawnVertices() const { return m_nDrawnVertices; }
    // Same strips, drawn from the arrays without a display list.
    void DrawDirect() const;
    // With the context current: deletes the display lists.
    void ReleaseGL() { ForgetRuns(true); }
    // The context went away with its lists: forget the lists without deleting them.
    void ForgetGL() { ForgetRuns(false); }

    // Calls hit once for every piece with a triangle that is not wholly outside the frustum (each
    // piece at its first such triangle, in strip order). Returns the number of pieces hit.
    int SelectInFrustum(const CPyramidOfView& frustum, const std::function<void(CResidue*)>& hit) const;
    // Grows the residue's bounding sphere over the vertices of its pieces (never shrinks it).
    void RefitResidueBounds() const;

private:
    // Strips per run of lists (a run's pieces are merged within it only).
    static constexpr size_t kRunStrips = 256;
    // Of a run of strips (first .. end - 1): its bounding sphere, its longest piece (the farthest a
    // vertex moves from a piece's start ring to its end ring) and a list per level with its counts.
    struct SRun {
        size_t m_nFirstStrip = 0, m_nEndStrip = 0;
        CPoint3f m_Centre;
        float m_fRadius = 0.0f;
        float m_fPiece = 0.0f;
        unsigned m_Lists[kLevels] = {};
        int m_Triangles[kLevels] = {};
        int m_Vertices[kLevels] = {};
    };
    // A run's shared vertices and its triangles at one level, made for a compile and let go after:
    // the vertices of the strips from m_nFrom (the run's first, or the strip before it), each strip
    // vertex's index among them from m_At[strip - m_nFrom] on, and the joins of those strips.
    struct SLayout {
        std::vector<float> m_Coordinates, m_Normals, m_Colors;
        std::vector<unsigned> m_Shared, m_Merged, m_Indices, m_FlatIndices;
        std::vector<char> m_Joins;
        std::vector<size_t> m_At;
        size_t m_nFrom = 0;
    };
    // Of strips from .. to - 1: every strip vertex's index among the shared vertices (strip s from
    // its place in the list of those strips' vertices, one after another), and per strip whether it
    // starts on the ring where the previous strip ended (never the first of them).
    void ShareVertices(size_t from, size_t to, std::vector<float>& coordinates, std::vector<float>& normals,
                       std::vector<float>& colors, std::vector<unsigned>& shared, std::vector<char>& joins) const;
    // Appends the triangles of one strip given by its shared vertex indices.
    void PutStripTriangles(const unsigned* strip, int count, bool flat, const std::vector<float>& coordinates,
                           const std::vector<float>& normals, std::vector<unsigned>& indices,
                           std::vector<unsigned>& flatIndices) const;
    // The run's shared vertices, then its triangles at a level (no GL).
    void ShareRun(const SRun& run, SLayout& layout) const;
    void PutRunTriangles(const SRun& run, int level, SLayout& layout) const;
    // Splits the strips into runs with their bounds and counts at every level (no GL).
    void PrepareRuns();
    // Sends the laid-out triangles.
    void SendRun(const SLayout& layout) const;
    void ForgetRuns(bool deleteLists);
    // With a context current: deletes the lists of strips cleared since the last draw.
    void DeleteStaleLists();

    const float* m_pCoordinates = nullptr;
    const float* m_pNormals = nullptr;
    const float* m_pColors = nullptr;
    std::vector<int> m_First, m_Count;
    std::vector<bool> m_Flat;
    std::vector<CStripPiece> m_Pieces;
    int m_nVertices = 0;
    std::vector<SRun> m_Runs;
    std::vector<unsigned> m_StaleLists;
    bool m_bDirty = true;
    bool m_bClosed = false;
    int m_nTriangles = 0, m_nSharedVertices = 0;
    int m_nDrawnTriangles = 0, m_nDrawnVertices = 0;
};
