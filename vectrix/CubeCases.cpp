// Builds the cube triangulation table. On each of the six faces the crossed edges are joined by
// segments: one segment on a face with two crossed edges; on a face with four (corners alternate)
// each corner below the level is cut off on its own, so the side above the level stays connected
// across that face. Neighbouring cubes see a shared face alike, so the surface has no cracks.
// Segments are oriented so that, seen from outside the cube, the corner below the level lies to
// the left; they then chain into closed loops that are cut into fans of triangles. The winding
// that results is clockwise seen from the side above the level.
#include "vectrix/CubeCases.h"

#include <cassert>
#include <vector>

namespace {

struct SPoint {
    float v[3];
};

void OtherAxes(int a, int& b, int& c) {
    b = a == 0 ? 1 : 0;
    c = a == 2 ? 1 : 2;
}

int EdgeIndex(int axis, int startCorner) {
    int b, c;
    OtherAxes(axis, b, c);
    return axis * 4 + (startCorner >> b & 1) + 2 * (startCorner >> c & 1);
}

// The cube edge joining two corners that differ on exactly one axis.
int EdgeBetween(int p, int q) {
    int diff = p ^ q;
    int axis = diff == 1 ? 0 : (diff == 2 ? 1 : 2);
    return EdgeIndex(axis, p & ~diff);
}

SPoint Corner(int c) { return {{float(c & 1), float(c >> 1 & 1), float(c >> 2 & 1)}}; }

SPoint EdgeMidpoint(int e) {
    SPoint p;
    for (int k = 0; k < 3; ++k) p.v[k] = k == CCubeCases::EdgeAxis(e) ? 0.5f : float(CCubeCases::EdgeOffset(e, k));
    return p;
}

// Start corner below the level of a crossed edge.
int InsideEnd(int e, int pattern) {
    int a = CCubeCases::EdgeAxis(e);
    int start = 0;
    for (int k = 0; k < 3; ++k) start |= CCubeCases::EdgeOffset(e, k) << k;
    int end = start | 1 << a;
    return (pattern >> start & 1) ? start : end;
}

// The two faces (2 * axis + side) on which a cube edge lies.
void EdgeFaces(int e, int faces[2]) {
    int a = CCubeCases::EdgeAxis(e), b, c;
    OtherAxes(a, b, c);
    faces[0] = 2 * b + CCubeCases::EdgeOffset(e, b);
    faces[1] = 2 * c + CCubeCases::EdgeOffset(e, c);
}

bool ShareFace(int e1, int e2) {
    int f1[2], f2[2];
    EdgeFaces(e1, f1);
    EdgeFaces(e2, f2);
    return f1[0] == f2[0] || f1[0] == f2[1] || f1[1] == f2[0] || f1[1] == f2[1];
}

}  // namespace

// Cuts a loop into triangles whose inner diagonals never join two edges of one cube face: such a
// diagonal would lie in the face, where the neighbouring cube may put the same triangle. Interval
// search over the loop (loops have at most 12 corners); a plain fan if no such cut exists.
void CCubeCases::Triangulate(const std::vector<int>& loop, SCase& out) {
    const int n = static_cast<int>(loop.size());
    if (n < 3) return;
    auto chordOk = [&](int i, int j) { return j - i == 1 || (i == 0 && j == n - 1) || !ShareFace(loop[i], loop[j]); };
    // apex[i][j]: a vertex m between i and j that closes a valid triangle (i, m, j), or -1.
    std::vector<std::vector<int>> apex(n, std::vector<int>(n, -1));
    std::vector<std::vector<bool>> ok(n, std::vector<bool>(n, false));
    for (int i = 0; i + 1 < n; ++i) ok[i][i + 1] = true;
    for (int len = 2; len < n; ++len)
        for (int i = 0; i + len < n; ++i) {
            int j = i + len;
            if (!chordOk(i, j)) continue;
            for (int m = i + 1; m < j && !ok[i][j]; ++m)
                if (ok[i][m] && ok[m][j]) {
                    ok[i][j] = true;
                    apex[i][j] = m;
                }
        }
    auto add = [&](int a, int b, int c) {
        int t = out.nTriangles++;
        out.edges[3 * t] = static_cast<int8_t>(loop[a]);
        out.edges[3 * t + 1] = static_cast<int8_t>(loop[b]);
        out.edges[3 * t + 2] = static_cast<int8_t>(loop[c]);
    };
    if (!ok[0][n - 1]) {
        for (int k = 1; k + 1 < n; ++k) add(0, k, k + 1);
        return;
    }
    std::vector<std::pair<int, int>> todo{{0, n - 1}};
    while (!todo.empty()) {
        auto [i, j] = todo.back();
        todo.pop_back();
        if (j - i < 2) continue;
        int m = apex[i][j];
        add(i, m, j);
        todo.push_back({i, m});
        todo.push_back({m, j});
    }
}

int CCubeCases::EdgeOffset(int e, int axis) {
    int a = EdgeAxis(e);
    if (axis == a) return 0;
    int b, c;
    OtherAxes(a, b, c);
    return axis == b ? (e & 1) : (e >> 1 & 1);
}

const CCubeCases& CCubeCases::Get() {
    static const CCubeCases table;
    return table;
}

CCubeCases::CCubeCases() {
    for (int pattern = 0; pattern < 256; ++pattern) {
        auto inside = [pattern](int c) { return (pattern >> c & 1) != 0; };
        int next[12];
        for (int& n : next) n = -1;

        for (int a = 0; a < 3; ++a) {
            for (int side = 0; side < 2; ++side) {
                int b, c;
                OtherAxes(a, b, c);
                // Face corners in cyclic order in the (b, c) plane, and the face's outward normal.
                int q[4];
                const int ob[4] = {0, 1, 1, 0}, oc[4] = {0, 0, 1, 1};
                for (int k = 0; k < 4; ++k) q[k] = side << a | ob[k] << b | oc[k] << c;
                float normal[3] = {0, 0, 0};
                normal[a] = side ? 1.0f : -1.0f;
                int fe[4];  // face edge k joins q[k] and q[k + 1]
                bool crossed[4];
                int nCrossed = 0;
                for (int k = 0; k < 4; ++k) {
                    fe[k] = EdgeBetween(q[k], q[(k + 1) % 4]);
                    crossed[k] = inside(q[k]) != inside(q[(k + 1) % 4]);
                    nCrossed += crossed[k];
                }
                std::vector<std::pair<int, int>> segments;
                if (nCrossed == 2) {
                    int first = -1, second = -1;
                    for (int k = 0; k < 4; ++k)
                        if (crossed[k]) (first < 0 ? first : second) = fe[k];
                    segments.push_back({first, second});
                } else if (nCrossed == 4) {
                    for (int k = 0; k < 4; ++k)
                        if (inside(q[k])) segments.push_back({fe[(k + 3) % 4], fe[k]});
                }
                for (auto& s : segments) {
                    // Orient so that ((q - p) x (inside corner - p)) . normal > 0.
                    SPoint p = EdgeMidpoint(s.first), r = EdgeMidpoint(s.second), in = Corner(InsideEnd(s.first, pattern));
                    float u[3], w[3];
                    for (int k = 0; k < 3; ++k) {
                        u[k] = r.v[k] - p.v[k];
                        w[k] = in.v[k] - p.v[k];
                    }
                    float cross[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
                    float dot = cross[0] * normal[0] + cross[1] * normal[1] + cross[2] * normal[2];
                    int from = dot > 0 ? s.first : s.second, to = dot > 0 ? s.second : s.first;
                    assert(next[from] < 0);
                    next[from] = to;
                }
            }
        }

        // Chain the segments into loops and cut each loop into triangles.
        SCase& out = m_Cases[pattern];
        bool used[12] = {};
        for (int start = 0; start < 12; ++start) {
            if (next[start] < 0 || used[start]) continue;
            std::vector<int> loop;
            for (int e = start; !used[e]; e = next[e]) {
                used[e] = true;
                loop.push_back(e);
            }
            Triangulate(loop, out);
        }
    }
}
