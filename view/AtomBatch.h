// The lit spheres and half-bond cylinders of a frame, gathered into shared vertex arrays and sent in
// a few calls: each sphere over one copy of each of its vertices, each half bond as one ring of quads.
#pragma once
#include <cstddef>
#include <map>
#include <vector>

#include "vectrix/Tuple3f.h"

class CAtomBatch {
public:
    // Forgets the shapes of the last frame (the memory stays for the next one).
    void Clear();
    // After a frame's last batch is drawn: forgets it and gives back the arrays' memory when the
    // largest batch since the last call needed less than half of it (fewer shapes than before, or
    // none, as after the molecule's delete). True when the memory went.
    bool Trim();
    // A sphere with the vertices gluSphere gives it (segments slices and stacks, poles on model z),
    // each vertex once.
    void AddSphere(const CPoint3f& centre, float radius, int segments, const float* rgb);
    // The cylinder from a to the middle of a-b with the vertices gluCylinder gives it after the turn
    // from +z onto a-b, as one ring of quads: its normals do not change along its length, so more
    // rings would only repeat the same lighting. With cap, closed at the middle by the disk gluDisk
    // gives it; without, the partner's half hides that end. Closed: the end at a lies inside a's
    // sphere, so the inside is never seen; otherwise its faces are drawn both ways. False when a
    // and b coincide.
    bool AddHalfBond(const CPoint3f& a, const CPoint3f& b, float radius, int segments, bool cap, bool closed,
                     const float* rgb);
    // With the context current and lighting on: every triangle, the faces of closed shapes turned
    // away from the eye culled.
    void Draw() const;

    int CountVertices() const { return static_cast<int>(m_Vertices.size() / kFloats); }
    int CountTriangles() const { return m_nTriangles; }
    // Bytes the vertex, index and chunk arrays hold, used or not.
    size_t GetCapacityBytes() const;

private:
    // Per vertex: position, normal, colour.
    static constexpr int kFloats = 9;
    // A unit shape: directions (= normals) and its triangles, wound clockwise seen from outside.
    struct STemplate {
        std::vector<float> m_Points;  // 3 per vertex
        std::vector<unsigned short> m_Triangles;
    };
    const STemplate& Sphere(int segments);
    const STemplate& Ring(int segments);
    // Appends count vertices to the open chunk, or to a new one when the chunk's 16-bit indices
    // would not reach them; returns the first one's index within the chunk.
    unsigned short Reserve(int count);
    // Writes one vertex at at; returns where the next one goes.
    static float* PutVertex(float* at, const CTuple3f& p, const CTuple3f& n, const float* rgb);
    void PutTriangles(const std::vector<unsigned short>& triangles, size_t from, size_t to, unsigned short base,
                      bool closed);

    struct SChunk {
        size_t m_nFirstVertex = 0;
        size_t m_nFirstIndex[2] = {0, 0};  // of closed and open shapes
    };
    std::vector<float> m_Vertices;
    std::vector<unsigned short> m_Indices[2];  // triangles of closed shapes, of open ones
    std::vector<SChunk> m_Chunks;
    int m_nTriangles = 0;
    size_t m_nLargestFloats = 0;  // of the vertices of a batch since the last Trim
    std::map<int, STemplate> m_Spheres, m_Rings;
};
