// Trace lines, spheres and cylinders, and their selection test.
#include "view/backbone/TraceModel.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "model/Residue.h"
#include "vectrix/Cylinder.h"
#include "vectrix/PyramidOfView.h"
#include "vectrix/Sphere.h"
#include "view/GLMatrix.h"

namespace {

// The detail value k of a point: the whole-number part of the level times its weight.
int DetailAt(const CViewSettings& settings, const CTraceModel::DetailWeight& weight, const CTuple3f& p) {
    // An empty weight function gives every point full weight, so k equals the level. The cast
    // truncates toward zero: at level 5, a weight of 0.59 gives 2.95, so k is 2.
    const float w = weight ? weight(p) : 1.0f;
    return static_cast<int>(static_cast<float>(settings.m_nDetailLevel) * w);
}

} // namespace

void CTraceModel::BuildLines(const CChainSlice& chain, const CViewSettings& settings, int& offset) {
    const CBackbonePoints& P = chain.m_Points;
    const int count = CountFloats(P.Count());
    // A chain of fewer than two points (count 0), or one whose floats would run past the arrays,
    // writes nothing and leaves offset untouched. For example, 4 points need 18 floats, which is 3
    // segments.
    if (count <= 0 || offset + count > Floats())
        return;
    float rgb[3];
    // The last point has no next CA, so it starts no segment; offset is passed by reference
    // through every PutLine call.
    for (int i = 0; i + 1 < P.Count(); ++i) {
        BackboneRules::ResidueColor(settings, chain.m_pChain, P[i].m_pResidue, rgb);
        m_Lines.PutLine(offset, P[i].m_CA, P[i + 1].m_CA, rgb);
    }
}

// A residue's last point starts no piece, so it is not refitted here.
void CTraceModel::RefitResidueBounds(const CChainSlice& chain, float radius) {
    const CBackbonePoints& P = chain.m_Points;
    for (int i = 0; i + 1 < P.Count(); ++i) {
        CResidue* residue = P[i].m_pResidue;
        if (!residue)
            continue;
        float lo[3], hi[3];
        for (int k = 0; k < 3; ++k) {
            // Box of the piece: both CAs widened by the radius on every axis.
            lo[k] = std::min(P[i].m_CA[k], P[i + 1].m_CA[k]) - radius;
            hi[k] = std::max(P[i].m_CA[k], P[i + 1].m_CA[k]) + radius;
            // A residue with no size yet is boxed by its piece alone. Otherwise its old sphere
            // joins the box as a cube of half-extent size/√3, the cube whose half-diagonal is
            // size.
            if (residue->m_size > 0.0f) {
                const float h = residue->m_size / std::sqrt(3.0f);
                lo[k] = std::min(lo[k], residue->m_center[k] - h);
                hi[k] = std::max(hi[k], residue->m_center[k] + h);
            }
        }
        // The new sphere is the box's centre and half its diagonal. For CAs at (0,0,0) and
        // (3.8,0,0) with radius 0.5 and no old size, the box is (-0.5,-0.5,-0.5)..(4.3,0.5,0.5),
        // giving centre (1.9,0,0) and size √25.04/2 ≈ 2.50.
        residue->m_center.Set((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2);
        const float dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
        residue->m_size = std::sqrt(dx * dx + dy * dy + dz * dz) / 2;
    }
}

int CTraceModel::DrawSolid(const CChainSlice& chain, const CViewSettings& settings, const DetailWeight& weight,
                           GLUquadric* quadric, std::map<int, int>* sphereSegments) const {
    const CBackbonePoints& P = chain.m_Points;
    // The slice must lie inside the line arrays, because the colours are read from them.
    if (!quadric || chain.m_nCount <= 0 || chain.m_nStart + chain.m_nCount > Floats())
        return 0;
    const float r = settings.m_fTraceRadius;
    int spheres = 0;
    for (int i = 0; i + 1 < P.Count(); ++i) {
        const CPoint3f& p = P[i].m_CA;
        const int k = DetailAt(settings, weight, p);
        // Push and pop keep each piece's translate and rotate from leaking into the next piece or
        // into the caller's frame transform.
        glPushMatrix();
        glTranslatef(p.x, p.y, p.z);
        // Segment i's first colour triple in the line arrays sits at m_nStart + 6i, so BuildLines
        // must already have filled this chain's slice.
        glColor3fv(&m_Lines.m_Colors[static_cast<size_t>(chain.m_nStart + 6 * i)]);
        const int slices = CViewSettings::GetSphereSegments(k);
        gluSphere(quadric, r, slices, slices);
        ++spheres;
        if (sphereSegments)
            ++(*sphereSegments)[slices];
        float angle = 0.0f;
        CVector3f axis;
        const CVector3f d = P[i + 1].m_CA - p;
        // When TurnFromZ fails, no cylinder is drawn; the sphere is still drawn and counted.
        // glRotatef takes its angle in degrees.
        if (CGLMatrix::TurnFromZ(d, angle, axis)) {
            if (angle != 0.0f)
                glRotatef(angle, axis.x, axis.y, axis.z);
            gluCylinder(quadric, r, r, d.Length(), CViewSettings::GetCylinderSegments(k), 1);
        }
        glPopMatrix();
    }
    return spheres;
}

CTraceSolidPiece CTraceModel::GetSolidPiece(const CChainSlice& chain, int i, const CViewSettings& settings,
                                            const DetailWeight& weight) {
    const CBackbonePoints& P = chain.m_Points;
    CTraceSolidPiece piece;
    piece.m_pResidue = P[i].m_pResidue;
    piece.m_Centre = P[i].m_CA;
    piece.m_fRadius = settings.m_fTraceRadius;
    // Detail is computed exactly as in DrawSolid, so selection tests the same tessellation the
    // frame draws.
    const int k = DetailAt(settings, weight, piece.m_Centre);
    piece.m_nSlices = CViewSettings::GetSphereSegments(k);
    piece.m_nSides = CViewSettings::GetCylinderSegments(k);
    const CVector3f d = P[i + 1].m_CA - piece.m_Centre;
    float angle = 0.0f;
    CVector3f axis;
    if (CGLMatrix::TurnFromZ(d, angle, axis)) {
        piece.m_bCylinder = true;
        // The turn angle comes in degrees, as glRotatef uses it, and is converted to radians here.
        piece.m_Turn.SetAxisAngle(axis, angle * CMath::PI / 180.0f);
        piece.m_fLength = d.Length();
    }
    return piece;
}

int CTraceModel::SelectInFrustum(const CChainSlice& chain, const CViewSettings& settings, const DetailWeight& weight,
                                 const CPyramidOfView& frustum, const std::function<void(CResidue*)>& hit) const {
    const CBackbonePoints& P = chain.m_Points;
    CSphere sphere;
    CCylinder cylinder;
    int hits = 0;
    // True when a triangle of the list, moved by place, is not wholly outside.
    auto AnyInside = [&frustum](const CPoint3f* v, int count, const auto& place) {
        // Vertices are taken three at a time; a trailing one or two are ignored.
        for (int t = 0; t + 2 < count; t += 3)
            if (frustum.Intersect(place(v[t]), place(v[t + 1]), place(v[t + 2])) != CMath::OUTSIDE)
                return true;
        return false;
    };
    for (int i = 0; i + 1 < P.Count(); ++i) {
        const CTraceSolidPiece piece = GetSolidPiece(chain, i, settings, weight);
        const CPoint3f& p = piece.m_Centre;
        const float r = piece.m_fRadius;
        const CPoint3f* sv = sphere.GetVertices(piece.m_nSlices, piece.m_nSlices);
        // Sphere vertices are scaled by the radius and moved to the CA.
        bool found = AnyInside(sv, sphere.GetVertexCount(), [&](const CPoint3f& v) { return p + v * r; });
        // The cylinder is only tested when the sphere missed, and only when the piece has one.
        if (!found && piece.m_bCylinder) {
            const CPoint3f* cv = cylinder.GetVertices(piece.m_nSides, 1);
            found = AnyInside(cv, cylinder.GetVertexCount(), [&](const CPoint3f& v) {
                // x and y scale by the radius and z by the length, and then m_Turn aims local z at
                // the next CA. This mirrors DrawSolid's glRotatef and gluCylinder pair.
                return p + piece.m_Turn * CVector3f(v.x * r, v.y * r, v.z * piece.m_fLength);
            });
        }
        // hit is called once per piece found; repeated residues are not filtered here, and hits
        // counts pieces.
        if (found && piece.m_pResidue) {
            ++hits;
            if (hit)
                hit(piece.m_pResidue);
        }
    }
    return hits;
}
