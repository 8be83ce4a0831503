// Line arrays of the backbone families and the residue rules they share.
#include "view/backbone/BackboneArrays.h"

#include <GL/gl.h>

#include "model/Chain.h"
#include "model/Feature.h"
#include "model/Residue.h"
#include "view/NodeRules.h"
#include "view/backbone/StripBatch.h"

void CLineArrays::Resize(int floats) {
    // A negative count leaves both arrays empty.
    const size_t n = floats > 0 ? static_cast<size_t>(floats) : 0;
    BackboneRules::Refill(m_Vertices, n, 0.0f);
    BackboneRules::Refill(m_Colors, n, 0.0f);
}

void CLineArrays::PutLine(int& offset, const CTuple3f& a, const CTuple3f& b, const float* rgb) {
    // The caller must have sized both arrays to hold at least offset + 6 floats.
    float* v = m_Vertices.data() + offset;
    float* c = m_Colors.data() + offset;
    a.Get(v);
    b.Get(v + 3);
    for (int k = 0; k < 3; ++k)
        c[k] = c[k + 3] = rgb[k];
    offset += 6;
}

int CLineArrays::DrawLines(int start, int count) const {
    const int total = Floats();
    // The range is checked in floats: start 12 and count 18 pass for a total of 30 and draw 6
    // vertices, that is three lines. Arrays of different lengths draw nothing.
    if (total <= 0 || m_Colors.size() != m_Vertices.size() || start < 0 || count <= 0 || start + count > total)
        return 0;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_Vertices.data() + start);
    glColorPointer(3, GL_FLOAT, 0, m_Colors.data() + start);
    // The first index is 0 because both pointers are already offset by start.
    glDrawArrays(GL_LINES, 0, count / 3);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    return count / 3;
}

namespace BackboneRules {

void SizeTubes(CTriangleStripArray& tubes, int vertices, CStripBatch& batch) {
    // The arrays keep their memory when sized: a new one holds exactly what is asked.
    if (tubes.GetVertexCount() != vertices)
        tubes = CTriangleStripArray();
    tubes.SetVertexCount(vertices);
    // The arrays are handed over only after sizing, so the batch sees them at their final size.
    batch.SetArrays(tubes.GetCoordinates(), tubes.GetNormals(), tubes.GetColors());
    batch.SetClosed(true);
}

void ResidueColor(const CViewSettings& settings, const CChain* chain, CResidue* residue, float* rgb) {
    // The white preset stays when the source has no colour, since GetColor then leaves rgb
    // untouched.
    rgb[0] = rgb[1] = rgb[2] = 1.0f;
    if (residue)
        settings.GetColor(ViewRules::Flags(residue), ViewRules::Scheme(chain), residue, rgb);
}

float GetRibbonHalfWidth(const CViewSettings& settings, const CResidue* residue) {
    const bool wide = residue && (residue->m_feature & (CFeature::HELIX_FEATURE | CFeature::SHEET_FEATURE));
    return settings.m_fRibbonWidth * (wide ? 1.52f : 0.4f);
}

float GetSchematicHeightFactor(const CResidue* residue) {
    return residue && (residue->m_feature & CFeature::HELIX_FEATURE) ? 1.52f : 0.4f;
}

float SignedAngle(const CVector3f& a, const CVector3f& b, const CVector3f& axis) {
    const float angle = a.Angle(b);
    // Here & is the cross product and * the dot product: the sign is negative when a × b points
    // against the axis.
    return (a & b) * axis < 0.0f ? -angle : angle;
}

float TwistBetween(const CMatrix3f& start, const CMatrix3f& end) {
    const CVector3f a0 = start.GetColumn(0), a1 = end.GetColumn(0);
    // The sum of both rings' normals gives one axis between the two frames to measure the turn
    // about.
    const CVector3f normal = (a0 & start.GetColumn(1)) + (a1 & end.GetColumn(1));
    return -SignedAngle(a0, a1, normal);
}

} // namespace BackboneRules
