// Camera arithmetic of the 3D view: fitting, rotating about the rotation centre, translating, and
// writing moved atoms back.
#include "view/ViewCamera.h"

#include <algorithm>
#include <cmath>

#include "model/Atom.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "model/SSManager.h"
#include "view/NodeRules.h"
#include "view/SceneFit.h"

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

CSceneBox CSceneBox::FromMolecules(const CVector_CNode* molecules) {
    CSceneBox box;
    bool first = true;
    // A null list or null entries are skipped; with no molecule the box keeps its all-zero
    // defaults.
    for (int i = 0; molecules && i < molecules->Size(); ++i) {
        const CNode* m = molecules->Get(i);
        if (!m)
            continue;
        const float lo[3] = {m->m_minX, m->m_minY, m->m_minZ};
        const float hi[3] = {m->m_maxX, m->m_maxY, m->m_maxZ};
        for (int k = 0; k < 3; ++k) {
            // The first molecule seeds the box, so the zero defaults never widen it; boxes [0,2]
            // and [-1,1] on x give [-1,2].
            box.m_min[k] = first ? lo[k] : std::min(box.m_min[k], lo[k]);
            box.m_max[k] = first ? hi[k] : std::max(box.m_max[k], hi[k]);
        }
        first = false;
    }
    return box;
}

CPoint3f CSceneBox::GetCenter() const {
    return CPoint3f((m_min[0] + m_max[0]) / 2, (m_min[1] + m_max[1]) / 2, (m_min[2] + m_max[2]) / 2);
}

CViewCamera::CViewCamera() { Resize(1, 1); }

void CViewCamera::Resize(int w, int h) {
    m_nWidth = std::max(w, 1);
    m_nHeight = std::max(h, 1);
    m_fAspect = static_cast<float>(m_nWidth) / static_cast<float>(m_nHeight);
    // In a wide window the field of view is the vertical angle; in a tall one the vertical angle
    // is widened so the horizontal angle equals it: 30° at aspect 0.5 gives tan 15° = 0.268, / 0.5
    // = 0.536, atan = 28.2°, doubled to 56.4°.
    if (m_fAspect > 1.0f)
        m_fVerticalAngle = m_fFieldOfView;
    else
        m_fVerticalAngle = 2.0f * std::atan(std::tan(m_fFieldOfView * kDegToRad / 2) / m_fAspect) / kDegToRad;
    // This is the distance at which half the window height in pixels spans half the vertical
    // angle; a height of 1 gives 1 / 2 = 0 in integer division, so the fallback below uses half a
    // pixel instead.
    float distance = static_cast<float>(m_nHeight / 2) / std::tan(m_fVerticalAngle * kDegToRad / 2);
    if (!(distance > 0.0f))
        distance = 0.5f / std::tan(m_fVerticalAngle * kDegToRad / 2);
    // Both frusta share the eye at the origin looking along +z with y up; only their far planes
    // differ.
    for (CPyramidOfView* f : {&m_CullingFrustum, &m_SelectionFrustum}) {
        f->m_fAspect = m_fAspect;
        f->m_fAngle = m_fVerticalAngle;
        f->m_fNear = m_fNearPlane;
        f->m_Eye.Set(0, 0, 0);
        f->m_Direction.Set(0, 0, 1);
        f->m_Up.Set(0, 1, 0);
    }
    // The culling frustum reaches twice as far as the selection frustum.
    m_CullingFrustum.m_fFar = 2 * m_fFarPlane;
    m_SelectionFrustum.m_fFar = m_fFarPlane;
    // The window is centred on the view axis: 801 pixels wide gives a left edge of -400 and a
    // width of 801.
    for (CPyramidOfView* f : {&m_CullingFrustum, &m_SelectionFrustum})
        f->SetWindow(static_cast<float>(-(m_nWidth / 2)), static_cast<float>(-(m_nHeight / 2)),
                     static_cast<float>(m_nWidth), static_cast<float>(m_nHeight), distance);
}

float CViewCamera::GetFocalLength() const {
    // The max keeps the numerator at least 1 for a one-pixel-high window; the angle is the one
    // Resize gave the culling frustum.
    return static_cast<float>(std::max(m_nHeight / 2, 1)) /
           std::tan(m_CullingFrustum.m_fAngle * kDegToRad / 2);
}

CVector3f CViewCamera::FitTranslation(const float* min, const float* max) const {
    // The near face of the box goes to the fit distance: at that depth the larger half extent just
    // fills the field of view, and everything behind it appears smaller.
    return CSceneFit::NearFaceFit(min, max, std::tan(m_fFieldOfView * kDegToRad / 2));
}

void CViewCamera::ResetModelPosition(const CSceneBox& box) {
    m_Modelview.SetIdentity();
    CVector3f t = FitTranslation(box.m_min, box.m_max);
    m_ModelTranslation.Set(t);
    // The zoom offset restarts at 0, so GetCameraDistance reads 0 at the fitted position.
    m_fZoomOffset = 0.0f;
    // The moved part is reset too, so a later transformation drag starts from this view.
    SyncMovedPart();
}

void CViewCamera::FitToWindow(const CSceneBox& box, const CVector_CNode* molecules) {
    // The reset is run only to learn the unturned fit translation; the orientation is then
    // restored.
    CGLMatrix saved = m_Modelview;
    ResetModelPosition(box);
    const CVector3f unturned(m_ModelTranslation.x, m_ModelTranslation.y, m_ModelTranslation.z);
    m_Modelview = saved;

    // The box of a turned scene is a poor measure of it (up to 1.7 times the atoms' extent per axis,
    // and its near face far in front of them), so the atoms themselves are fitted: turned, they fill
    // the view as the reset makes them fill it unturned.
    std::vector<CFitBall> balls = CSceneFit::FromMolecules(molecules);
    if (balls.empty())
        balls = CSceneFit::FromBox(box.m_min, box.m_max);
    CMatrix3f r = m_Modelview.GetRotation();
    CVector3f v = CSceneFit(std::move(balls), std::tan(m_fFieldOfView * kDegToRad / 2)).Fit(r, unturned);
    // The zoom offset records how far the fitted depth lies from the reset's depth, so the camera
    // distance stays relative to the reset.
    m_fZoomOffset = v.z - unturned.z;
    // A point p is drawn at R(p + t) + T: the matrix's own translation (left by turns about the
    // rotation centre) is taken out, so the fitted scene sits where v puts it.
    CVector3f target = v - m_Modelview.GetTranslation();
    CMatrix3f inverse = r;
    inverse.Invert();
    // From R(p + t) + T = R p + v it follows that t = R⁻¹(v - T).
    m_ModelTranslation.Set(inverse * target);
    SyncMovedPart();
}

void CViewCamera::ResetRotationCenter(const CSceneBox& box) { m_RotationCenter = box.GetCenter(); }

void CViewCamera::SetRotationCenter(float x, float y, float z) { m_RotationCenter.Set(x, y, z); }

// TranslateZ adds its step to the zoom offset, so the offset becomes -d: offset -5 and d = 8 give
// a step of -3 and an offset of -8. In transformation mode the offset is left unchanged.
void CViewCamera::SetCameraDistance(float d) { TranslateZ(-d - m_fZoomOffset); }

void CViewCamera::Rotate(const CVector3f& a, float angle) {
    if (angle == 0.0f)
        return;
    CGLMatrix& target = m_bTransformationMode ? m_MovedPartMatrix : m_Modelview;
    CMatrix3f inverse = target.GetRotation();
    inverse.Invert();
    // The screen axis is taken into the model frame by the inverse of the current rotation, so the
    // turn looks like a turn about that axis on screen.
    CVector3f axis = inverse * a;
    CPoint3f q = m_RotationCenter + (m_bTransformationMode ? m_MovedPartTranslation : m_ModelTranslation);
    // Translating to q, rotating and translating back turns about q, the rotation centre moved by
    // whichever translation is in use.
    target.Translate(q.x, q.y, q.z);
    target.Rotate(angle, axis.x, axis.y, axis.z);
    target.Translate(-q.x, -q.y, -q.z);
    // Outside transformation mode the moved part keeps following the camera.
    if (!m_bTransformationMode)
        m_MovedPartMatrix = m_Modelview;
}

void CViewCamera::Translate(const CVector3f& a, float s) {
    const CGLMatrix& source = m_bTransformationMode ? m_MovedPartMatrix : m_Modelview;
    CMatrix3f inverse = source.GetRotation();
    inverse.Invert();
    CVector3f axis = inverse * a;
    // Only the direction of a counts; s alone sets the length of the move.
    axis.Normalize();
    axis.Scale(s);
    if (m_bTransformationMode) {
        m_MovedPartTranslation.Add(axis);
    } else {
        m_ModelTranslation.Add(axis);
        // The moved part's translation follows the camera's outside transformation mode.
        m_MovedPartTranslation = m_ModelTranslation;
    }
}

void CViewCamera::TranslateZ(float s) {
    Translate(CVector3f(0, 0, 1), s);
    // Only camera moves count toward the zoom; moves of the moved part do not.
    if (!m_bTransformationMode)
        m_fZoomOffset += s;
}

void CViewCamera::SyncMovedPart() {
    m_MovedPartTranslation = m_ModelTranslation;
    m_MovedPartMatrix = m_Modelview;
}

CGLMatrix CViewCamera::GetFrameMatrix() const {
    CGLMatrix f = m_Modelview;
    // The translation is applied after the modelview, so points get t added before the rotation,
    // as in R(p + t) + T.
    f.Translate(m_ModelTranslation.x, m_ModelTranslation.y, m_ModelTranslation.z);
    return f;
}

int CViewCamera::WriteBackMovedAtoms(const CVector_CNode* molecules) const {
    CMatrix3f rInv = m_Modelview.GetRotation();
    rInv.Invert();
    CVector3f T = m_Modelview.GetTranslation();
    CMatrix3f M = m_MovedPartMatrix.GetRotation();
    CVector3f U = m_MovedPartMatrix.GetTranslation();
    int written = 0;
    for (int i = 0; molecules && i < molecules->Size(); ++i) {
        auto* molecule = dynamic_cast<CMolecule*>(molecules->Get(i));
        if (!molecule || ViewRules::IsHidden(molecule))
            continue;
        for (int c = 0; c < molecule->CountChains(); ++c) {
            CChain* chain = molecule->GetChain(c);
            if (!chain || ViewRules::IsHidden(chain))
                continue;
            for (int r = 0; r < chain->CountResidues(); ++r) {
                CResidue* residue = chain->GetResidue(r);
                if (!residue || ViewRules::IsHidden(residue))
                    continue;
                for (int a = 0; a < residue->CountAtoms(); ++a) {
                    CAtom* atom = residue->GetAtom(a);
                    // Only atoms that are selected, not hidden and not off are moved.
                    if (!atom || ViewRules::IsHiddenOrOff(atom) || !atom->IsSelected())
                        continue;
                    CVector3f p(atom->m_x, atom->m_y, atom->m_z);
                    // An atom was drawn at M(p + u) + U; subtracting T and undoing the camera's
                    // rotation and translation gives model coordinates that R(moved + t) + T draws
                    // at the same spot.
                    CVector3f drawn = M * (p + m_MovedPartTranslation) + U - T;
                    CVector3f moved = rInv * drawn - m_ModelTranslation;
                    atom->m_x = moved.x;
                    atom->m_y = moved.y;
                    atom->m_z = moved.z;
                    ++written;
                }
            }
        }
        // Bounds and axes are recomputed for every visible molecule walked, even if none of its
        // atoms was written.
        molecule->CalculateBounds();
        CSSManager::CalculateAxes(molecule);
    }
    return written;
}
