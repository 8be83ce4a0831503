// Fixed-function drawing of the 3D view: state, lights, projection, culling, detail, lines,
// spheres and half-bond cylinders.
#include "view/SceneRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "model/Atom.h"
#include "model/Bond.h"
#include "model/Chain.h"
#include "model/Molecule.h"
#include "model/Residue.h"
#include "view/FrameMemory.h"
#include "view/NodeRules.h"
#include "view/RotationCenterMarker.h"

namespace {

// Eye-space positions and spot directions by GL light index (the viewer looks along +z, +x is to
// the screen's left).
const float kLightPosition[6][4] = {{0, 0, -1000, 1},       {1000, 1000, -1000, 1},   {-1000, 1000, -1000, 1},
                                    {-1000, -1000, -1000, 1}, {1000, -1000, -1000, 1}, {0, 0, 1000, 0}};
// Each direction points from its light back towards the origin. InitializeGL sets a 180-degree
// cutoff, and at that cutoff OpenGL ignores the spot direction, so these values do not change the
// shading.
const float kLightDirection[6][3] = {{0, 0, 1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {0, 0, -1}};

// The kinds of display-list template; together with a segment count, each kind forms a key of
// m_Templates.
enum { TEMPLATE_SPHERE, TEMPLATE_CYLINDER, TEMPLATE_DISK };

// True when the style has either bit set; atoms with ball-and-stick or stick style draw halves of
// their bonds.
bool HasBondStyle(int style) {
    return style & (CPropertyManager::ATOM_MODEL_BALL_STICK | CPropertyManager::ATOM_MODEL_STICK);
}

} // namespace

CSceneRenderer::CSceneRenderer() = default;

CSceneRenderer::~CSceneRenderer() = default;

// Maps a light bit to its GL light index in kLightPosition. LIGHT_TOP_LEFT gives 1, at (1000,
// 1000, -1000), which is on the screen's left because +x points left; LIGHT_BOTTOM_LEFT gives 4.
// Any other bit gives -1, and every caller here checks for it.
int CSceneRenderer::LightOfBit(int bit) {
    switch (bit) {
    case LIGHT_FRONT: return 0;
    case LIGHT_BACK: return 5;
    case LIGHT_TOP_LEFT: return 1;
    case LIGHT_TOP_RIGHT: return 2;
    case LIGHT_BOTTOM_LEFT: return 4;
    case LIGHT_BOTTOM_RIGHT: return 3;
    default: return -1;
    }
}

void CSceneRenderer::InitializeGL() {
    FrameMemory::Keep();
    // FrameMemory::Keep runs first on each new context.
    m_Templates.clear();  // a new context has none of the old lists
    m_Backbone.ForgetGL();
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glCullFace(GL_FRONT);
    const float ambient[4] = {0.4f, 0.4f, 0.4f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // Light positions are set while the modelview is the identity, so OpenGL takes them in eye
    // space: the lights stay fixed to the viewer while the model turns.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (int i = 0; i < 6; ++i) {
        GLenum light = GL_LIGHT0 + i;
        glLightfv(light, GL_POSITION, kLightPosition[i]);
        glLightfv(light, GL_SPOT_DIRECTION, kLightDirection[i]);
        // An exponent of 0 and a cutoff of 180 make each light a plain point light; light 5 is
        // directional because its w is 0.
        glLightf(light, GL_SPOT_EXPONENT, 0.0f);
        glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    }
    ApplyLights();
    // Linear fog with the current start and end; DrawFrame sends start and end again on every
    // frame.
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, m_fFogStart);
    glFogf(GL_FOG_END, m_fFogEnd);
    glLineWidth(2.0f);
}

// DrawFrame calls this on every frame, so EnableLight and SetLightColor only change m_Lights and
// need no current context.
void CSceneRenderer::ApplyLights() const {
    for (int i = 0; i < 6; ++i) {
        GLenum light = GL_LIGHT0 + i;
        if (m_Lights[i].m_bEnabled)
            glEnable(light);
        else
            glDisable(light);
        // The same colour drives both the diffuse and the specular term.
        glLightfv(light, GL_DIFFUSE, m_Lights[i].m_Color);
        glLightfv(light, GL_SPECULAR, m_Lights[i].m_Color);
    }
}

// Deleting display lists needs the owning context to be current.
void CSceneRenderer::ReleaseGL() {
    ForgetTemplates();
    m_Backbone.ReleaseGL();
}

// The viewport takes the camera's width and height after its Resize, not w and h directly.
void CSceneRenderer::Resize(int w, int h) {
    m_Camera.Resize(w, h);
    glViewport(0, 0, m_Camera.GetWidth(), m_Camera.GetHeight());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(m_Camera.GetVerticalAngle(), m_Camera.GetAspect(), m_Camera.m_fNearPlane, m_Camera.m_fFarPlane);
    // The eye sits at the origin, looks along +z with y up, so screen-right is -x; this is why the
    // light table's +x is on the left.
    gluLookAt(0, 0, 0, 0, 0, 1, 0, 1, 0);
    // The modelview matrix is left current for the drawing that follows.
    glMatrixMode(GL_MODELVIEW);
}

bool CSceneRenderer::IsLightEnabled(int bit) const {
    int i = LightOfBit(bit);
    return i >= 0 && m_Lights[i].m_bEnabled;
}

void CSceneRenderer::EnableLight(int bit, bool on) {
    int i = LightOfBit(bit);
    if (i >= 0)
        m_Lights[i].m_bEnabled = on;
}

// The intensity is the red channel, so after SetLightColor with unequal channels only red is
// reported.
float CSceneRenderer::GetLightIntensity(int bit) const {
    int i = LightOfBit(bit);
    return i >= 0 ? m_Lights[i].m_Color[0] : 0.0f;
}

void CSceneRenderer::SetLightIntensity(int bit, float v) {
    const float rgb[3] = {v, v, v};
    SetLightColor(bit, rgb);
}

void CSceneRenderer::SetLightColor(int bit, const float* rgb) {
    int i = LightOfBit(bit);
    if (i < 0 || !rgb)
        return;
    for (int k = 0; k < 3; ++k)
        m_Lights[i].m_Color[k] = rgb[k];
    // Alpha is always forced to 1 whatever colour is given.
    m_Lights[i].m_Color[3] = 1.0f;
}

void CSceneRenderer::SetBackgroundColor(float r, float g, float b, float a) {
    m_BackgroundColor[0] = r;
    m_BackgroundColor[1] = g;
    m_BackgroundColor[2] = b;
    m_BackgroundColor[3] = a;
}

// rgba must have room for four floats.
void CSceneRenderer::GetBackgroundColor(float* rgba) const { std::copy(m_BackgroundColor, m_BackgroundColor + 4, rgba); }

void CSceneRenderer::SetFogStart(float v) { m_fFogStart = v; }

void CSceneRenderer::SetFogEnd(float v) { m_fFogEnd = v; }

// Half the diagonal of the node's box: a 6 x 8 x 0 box gives half-sides 3, 4 and 0, so the radius
// is 5. A null node gives 0.
float CSceneRenderer::GetSceneRadius(const CNode* m) {
    if (!m)
        return 0.0f;
    float hx = (m->m_maxX - m->m_minX) / 2, hy = (m->m_maxY - m->m_minY) / 2, hz = (m->m_maxZ - m->m_minZ) / 2;
    return std::sqrt(hx * hx + hy * hy + hz * hz);
}

// Clearing the centre atom makes the marker fall back to the default radius of 0.5 + 0.1.
void CSceneRenderer::ResetRotationCenter() {
    m_Camera.ResetRotationCenter(GetSceneBox());
    m_pCenterAtom = nullptr;
}

// A null atom clears the centre atom but leaves the camera's rotation centre where it was.
void CSceneRenderer::SetCenterAtom(CAtom* atom) {
    m_pCenterAtom = atom;
    if (atom)
        m_Camera.SetRotationCenter(atom->m_x, atom->m_y, atom->m_z);
}

// Fog spans from half the last molecule's radius to the whole radius: a radius of 10 gives 5 to
// 10. A null molecule gives 0 to 0.
void CSceneRenderer::ResetCamera(const CNode* lastMolecule) {
    ResetRotationCenter();
    ResetModelPosition();
    float radius = GetSceneRadius(lastMolecule);
    SetFogStart(radius / 2);
    SetFogEnd(radius);
}

// The selected, plain and hydrogen-bond line arrays are rebuilt from the current molecules and
// settings.
void CSceneRenderer::RebuildLines() {
    m_Lines.BuildSelectedBondLines(m_pMolecules, m_Settings);
    m_Lines.BuildBondLines(m_pMolecules, m_Settings);
    m_Lines.BuildHBondLines(m_pMolecules, m_Settings);
}

// changed is the caller's flag. It is cleared only after a rebuild, and when it is already false
// nothing is rebuilt.
bool CSceneRenderer::RebuildScene(bool& changed) {
    if (!changed)
        return false;
    RebuildLines();
    RebuildBackbone();
    changed = false;
    return true;
}

void CSceneRenderer::DrawFrame(bool dragging) {
    // The statistics count only this frame's work.
    m_Stats.Clear();
    m_Camera.m_bTransformationMode = m_Settings.m_bTransformationMode;
    ApplyLights();
    glFogf(GL_FOG_START, m_fFogStart);
    glFogf(GL_FOG_END, m_fFogEnd);
    glClearColor(m_BackgroundColor[0], m_BackgroundColor[1], m_BackgroundColor[2], m_BackgroundColor[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Every surface entry starts as unseen; only UpdateVisibility, called in still frames, clears
    // the entries of molecules that have an atom in view.
    if (m_pSurfaceUnseen)
        std::fill(m_pSurfaceUnseen, m_pSurfaceUnseen + m_nSurfaceEntries, 1);

    glMatrixMode(GL_MODELVIEW);
    // The camera's modelview is loaded, and the model translation goes onto a pushed copy; the
    // glPopMatrix after the branches restores it.
    glLoadMatrixf(m_Camera.m_Modelview.Data());
    glPushMatrix();
    const CPoint3f& t = m_Camera.m_ModelTranslation;
    glTranslatef(t.x, t.y, t.z);
    // m_LastFrame keeps this frame's matrix, and m_nFramesDrawn counts the frames.
    m_LastFrame = m_Camera.GetFrameMatrix();
    ++m_nFramesDrawn;

    // A drag frame is unlit and skips culling: it draws only the wire backbone and lines, with no
    // spheres, surfaces or marker.
    if (dragging) {
        glDisable(GL_LIGHTING);
        // The transient frame of a drag: plain lines, several times cheaper than smoothed ones on a
        // software renderer; the still frame that follows draws them smoothed again.
        if (!m_bSmoothDragLines)
            glDisable(GL_LINE_SMOOTH);
        m_Backbone.DrawWire();
        DrawBondLines();
        // In transformation mode the selection lines use the moved part's matrix, which replaces
        // the modelview rather than being multiplied onto it, followed by the part's translation.
        if (m_Settings.m_bTransformationMode) {
            glPushMatrix();
            glLoadMatrixf(m_Camera.m_MovedPartMatrix.Data());
            const CPoint3f& t2 = m_Camera.m_MovedPartTranslation;
            glTranslatef(t2.x, t2.y, t2.z);
            DrawSelectionLines();
            glPopMatrix();
        } else {
            DrawSelectionLines();
        }
        if (!m_bSmoothDragLines)
            glEnable(GL_LINE_SMOOTH);
    } else {
        // Culling runs first, because the backbone and the atom loops read the visibility marks it
        // sets.
        UpdateVisibility();
        glEnable(GL_LIGHTING);
        CStripBatch::PixelSize pixel;
        // Without merging, pixel stays empty and the backbone gets no pixel-size function.
        if (m_bMergeSubpixelPieces)
            pixel = [this](const CPoint3f& centre, float radius) { return GetPixelSize(centre, radius); };
        m_Backbone.Draw(
            m_Settings, [this](const CTuple3f& p) { return GetDetailWeight(p); }, m_pSurfaceUnseen, m_nSurfaceEntries,
            pixel);
        DrawAtomsAndBonds();
        m_Stats.m_nSurfaces = m_SurfaceModel.Draw(m_pMolecules);
        DrawRotationCenter();
    }
    glPopMatrix();
    // Blending leaves alpha below 1 where smoothed lines and translucent parts fell, and the
    // background may clear to alpha 0: the frame is made opaque so that whatever composes or grabs
    // it shows the colours drawn.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // glFinish returns only after the frame's drawing has completed.
    glFinish();
}

void CSceneRenderer::UpdateVisibility() { UpdateVisibility(m_Camera.GetFrameMatrix()); }

// The frustum is given the inverse of the frame's rotation and the negated translation, and nodes
// are then tested by their own centres and sizes.
void CSceneRenderer::UpdateVisibility(const CGLMatrix& frame) {
    CMatrix3f inverse = frame.GetRotation();
    inverse.Invert();
    m_Camera.m_CullingFrustum.SetTransform(inverse, -frame.GetTranslation());
    const CPyramidOfView& frustum = m_Camera.m_CullingFrustum;
    // Marks the node by whether its bounding sphere meets the frustum.
    auto Cull = [&frustum](CNode* node) {
        bool seen = frustum.Intersect(node->m_center, node->m_size) != CMath::OUTSIDE;
        if (seen)
            node->SetVisible();
        else
            node->SetUnvisible();
        return seen;
    };
    // lo and hi gather the box of the seen atoms' bounds; any records whether at least one atom
    // was seen.
    bool any = false;
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (int i = 0; m_pMolecules && i < m_pMolecules->Size(); ++i) {
        auto* molecule = dynamic_cast<CMolecule*>(m_pMolecules->Get(i));
        if (ViewRules::IsHidden(molecule))
            continue;
        if (!Cull(molecule))
            continue;
        for (int c = 0; c < molecule->CountChains(); ++c) {
            CChain* chain = molecule->GetChain(c);
            if (ViewRules::IsHidden(chain))
                continue;
            if (!Cull(chain))
                continue;
            for (int r = 0; r < chain->CountResidues(); ++r) {
                CResidue* residue = chain->GetResidue(r);
                if (ViewRules::IsHidden(residue))
                    continue;
                if (!Cull(residue))
                    continue;
                for (int a = 0; a < residue->CountAtoms(); ++a) {
                    CAtom* atom = residue->GetAtom(a);
                    if (ViewRules::IsHiddenOrOff(atom))
                        continue;
                    if (!Cull(atom))
                        continue;
                    const float alo[3] = {atom->m_minX, atom->m_minY, atom->m_minZ};
                    const float ahi[3] = {atom->m_maxX, atom->m_maxY, atom->m_maxZ};
                    for (int k = 0; k < 3; ++k) {
                        lo[k] = any ? std::min(lo[k], alo[k]) : alo[k];
                        hi[k] = any ? std::max(hi[k], ahi[k]) : ahi[k];
                    }
                    any = true;
                    // A surface entry is indexed by the molecule's position in the list; molecules
                    // past m_nSurfaceEntries have no entry.
                    if (m_pSurfaceUnseen && i < m_nSurfaceEntries)
                        m_pSurfaceUnseen[i] = 0;
                }
            }
        }
    }
    // The focus point is the centre of the seen atoms' box; when no atom is seen, it is (0, 0,
    // near plane).
    if (any)
        m_FocusPoint.Set((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2);
    else
        m_FocusPoint.Set(0, 0, m_Camera.m_fNearPlane);
}

// The weight falls linearly with distance: with a near of 10 and a far of 30, a distance of 20
// gives 0.5. Nearer points get 1 and farther ones 0.
float CSceneRenderer::GetDetailWeight(const CTuple3f& p) const {
    float d = m_Camera.m_CullingFrustum.Distance(p);
    if (d < m_fDetailNear)
        return 1.0f;
    if (d > m_fDetailFar)
        return 0.0f;
    return 1.0f - (d - m_fDetailNear) / (m_fDetailFar - m_fDetailNear);
}

// The size of one pixel in model units at the sphere's nearest point: the view's height at
// distance d is 2 d tan(fov / 2), divided by the pixel height. With fov 90, d 5 and h 500, that is
// 0.02. Spheres outside the frustum give 0; d is clamped to the near plane and h to at least 1.
float CSceneRenderer::GetPixelSize(const CTuple3f& centre, float radius) const {
    if (m_Camera.m_CullingFrustum.Intersect(centre, radius) == CMath::OUTSIDE)
        return 0.0f;
    const float d = std::max(m_Camera.m_CullingFrustum.Distance(centre) - radius, m_Camera.m_fNearPlane);
    const float h = static_cast<float>(std::max(m_Camera.GetHeight(), 1));
    return d * 2.0f * std::tan(m_Camera.GetVerticalAngle() * 3.14159265358979323846f / 360.0f) / h;
}

// The marker is drawn only in rotation-centre mode, and its segment count is lowered with distance
// just as an atom's is.
void CSceneRenderer::DrawRotationCenter() {
    if (!m_Settings.m_bRotationCenterMode)
        return;
    const CPoint3f& c = m_Camera.m_RotationCenter;
    // The product is truncated: a level of 10 at a weight of 0.55 gives 5.
    const int k = static_cast<int>(static_cast<float>(m_Settings.m_nDetailLevel) * GetDetailWeight(c));
    DrawRotationCenterMarker(c, GetRotationCenterMarkerRadius(m_pCenterAtom, m_Settings),
                             CViewSettings::GetSphereSegments(k));
}

// Starts from white, so white is used when the settings give no selected colour.
void CSceneRenderer::SelectionColor(float* rgb) const {
    rgb[0] = rgb[1] = rgb[2] = 1.0f;
    m_Settings.GetColor(CPropertyManager::SELECTED_NODE, 0, nullptr, rgb);
}

// The selection lines take one colour and need no colour array.
void CSceneRenderer::DrawSelectionLines() {
    const std::vector<float>& v = m_Lines.m_SelectedLineVertices;
    if (!v.empty()) {
        float rgb[3];
        SelectionColor(rgb);
        glColor3fv(rgb);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, v.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(v.size() / 3));
        glDisableClientState(GL_VERTEX_ARRAY);
        m_Stats.m_nLineVertices += static_cast<int>(v.size() / 3);
    }
    // The whole selected hydrogen-bond array is drawn, starting at 0.
    if (m_Settings.m_bHBondsShown)
        DrawSelectedHBondLines(0, static_cast<int>(m_Lines.m_SelectedHBondVertices.size()));
}

void CSceneRenderer::DrawBondLines() {
    const std::vector<float>& v = m_Lines.m_BondLineVertices;
    const std::vector<float>& c = m_Lines.m_BondLineColors;
    // The arrays are drawn only when they have one colour per vertex; on a size mismatch the bond
    // lines are skipped.
    if (!v.empty() && c.size() == v.size()) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, v.data());
        glColorPointer(3, GL_FLOAT, 0, c.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(v.size() / 3));
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        m_Stats.m_nLineVertices += static_cast<int>(v.size() / 3);
    }
    if (m_Settings.m_bHBondsShown)
        DrawHBondLines(0, static_cast<int>(m_Lines.m_HBondVertices.size()));
}

// start and count are in floats, three per vertex: a count of 12 draws 4 vertices, which is 2
// lines. A range outside the arrays draws nothing.
void CSceneRenderer::DrawHBondLines(int start, int count) {
    const std::vector<float>& v = m_Lines.m_HBondVertices;
    const std::vector<float>& c = m_Lines.m_HBondColors;
    const int total = static_cast<int>(v.size());
    if (total <= 0 || c.size() != v.size() || start < 0 || count <= 0 || start + count > total)
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v.data() + start);
    glColorPointer(3, GL_FLOAT, 0, c.data() + start);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xF0F0);
    glDrawArrays(GL_LINES, 0, count / 3);
    glDisable(GL_LINE_STIPPLE);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // Each drawn range is recorded in the statistics.
    m_Stats.m_HBondRanges.emplace_back(start, count);
    m_Stats.m_nLineVertices += count / 3;
}

void CSceneRenderer::DrawSelectedHBondLines(int start, int count) {
    const std::vector<float>& v = m_Lines.m_SelectedHBondVertices;
    const int total = static_cast<int>(v.size());
    if (total <= 0 || start < 0 || count <= 0 || start + count > total)
        return;
    float rgb[3];
    SelectionColor(rgb);
    glColor3fv(rgb);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v.data() + start);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xF0F0);
    glDrawArrays(GL_LINES, 0, count / 3);
    glDisable(GL_LINE_STIPPLE);
    glDisableClientState(GL_VERTEX_ARRAY);
    m_Stats.m_SelectedHBondRanges.emplace_back(start, count);
    m_Stats.m_nLineVertices += count / 3;
}

// Display lists are cached per kind and segment count and compiled at unit size on first use: a
// sphere of radius 1, a cylinder of radius 1 and height 1 along +z, and a disk of radius 1.
// InitializeGL empties the cache, because a new context does not have the old lists.
unsigned CSceneRenderer::TemplateList(int kind, int segments) {
    auto key = std::make_pair(kind, segments);
    auto found = m_Templates.find(key);
    if (found != m_Templates.end())
        return found->second;
    GLuint list = glGenLists(1);
    GLUquadric* q = gluNewQuadric();
    glNewList(list, GL_COMPILE);
    if (kind == TEMPLATE_SPHERE)
        gluSphere(q, 1.0, segments, segments);
    else if (kind == TEMPLATE_CYLINDER)
        gluCylinder(q, 1.0, 1.0, 1.0, segments, segments);
    else
        gluDisk(q, 0.0, 1.0, segments, 1);
    glEndList();
    gluDeleteQuadric(q);
    m_Templates[key] = list;
    return list;
}

// Needs the context that made the lists to be current.
void CSceneRenderer::ForgetTemplates() {
    for (auto& entry : m_Templates)
        glDeleteLists(entry.second, 1);
    m_Templates.clear();
}

// The template is scaled to the radius; otherwise m_pQuadric is used, which DrawAtomsAndBonds
// creates before drawing.
void CSceneRenderer::DrawSphere(float radius, int segments) {
    if (m_bUseTemplates) {
        glPushMatrix();
        glScalef(radius, radius, radius);
        glCallList(TemplateList(TEMPLATE_SPHERE, segments));
        glPopMatrix();
    } else {
        gluSphere(m_pQuadric, radius, segments, segments);
    }
    ++m_Stats.m_nSpheres;
    ++m_Stats.m_SphereSegments[segments];
    // Two fans round the poles and segments - 2 quad strips between them.
    m_Stats.m_nAtomVertices += 2 * (segments + 2) + (segments - 2) * 2 * (segments + 1);
    // With 8 segments this counts 20 + 108 = 128 vertices and 2 * 8 * 7 = 112 triangles.
    m_Stats.m_nAtomTriangles += 2 * segments * (segments - 1);
}

// The half of the bond atom-partner that belongs to atom: a cylinder from the atom to the bond's
// middle, closed there by a disk. The local frame is already at the atom.
void CSceneRenderer::DrawHalfBond(const CAtom* atom, const CAtom* partner, float radius, int segments) {
    // d runs from the atom to the partner, in the local frame that is already at the atom.
    CVector3f d(partner->m_x - atom->m_x, partner->m_y - atom->m_y, partner->m_z - atom->m_z);
    float l = d.Length();
    if (!(l > 0.0f))
        return;  // coincident atoms: no direction to draw along
    glPushMatrix();
    float angle = 0.0f;
    CVector3f axis;
    // The rotation that takes +z onto d is applied only when TurnFromZ succeeds with a non-zero
    // angle.
    if (CGLMatrix::TurnFromZ(d, angle, axis) && angle != 0.0f)
        glRotatef(angle, axis.x, axis.y, axis.z);
    // The cylinder is half the bond long, so it ends at the middle: a bond of 1.5 gives 0.75.
    float h = l / 2;
    if (m_bUseTemplates) {
        glPushMatrix();
        // Scaling z by h stretches the unit-height template to h. After the move to the middle,
        // the disk is scaled in x and y only.
        glScalef(radius, radius, h);
        glCallList(TemplateList(TEMPLATE_CYLINDER, segments));
        glPopMatrix();
        glTranslatef(0, 0, h);
        glScalef(radius, radius, 1.0f);
        glCallList(TemplateList(TEMPLATE_DISK, segments));
    } else {
        gluCylinder(m_pQuadric, radius, radius, h, segments, segments);
        glTranslatef(0, 0, h);
        gluDisk(m_pQuadric, 0.0, radius, segments, 1);
    }
    glPopMatrix();
    ++m_Stats.m_nCylinders;
    ++m_Stats.m_CylinderSegments[segments];
    // segments quad strips along the cylinder, and the disk's fan.
    m_Stats.m_nAtomVertices += segments * 2 * (segments + 1) + segments + 2;
    m_Stats.m_nAtomTriangles += 2 * segments * segments + segments;
}

// Only chains, residues and atoms that are neither hidden nor off and are marked visible reach
// draw; the caller checks the molecule itself.
template <class F> void CSceneRenderer::ForEachDrawnAtom(CMolecule* molecule, F draw) const {
    for (int c = 0; c < molecule->CountChains(); ++c) {
        CChain* chain = molecule->GetChain(c);
        if (ViewRules::IsHidden(chain) || !chain->IsVisible())
            continue;
        for (int r = 0; r < chain->CountResidues(); ++r) {
            CResidue* residue = chain->GetResidue(r);
            if (ViewRules::IsHidden(residue) || !residue->IsVisible())
                continue;
            for (int a = 0; a < residue->CountAtoms(); ++a) {
                CAtom* atom = residue->GetAtom(a);
                if (!ViewRules::IsHiddenOrOff(atom) && atom->IsVisible())
                    draw(atom);
            }
        }
    }
}

// Returns false when the style gives no sphere (the -1 default stands) and there are no bonds to
// draw, so nothing is drawn for the atom.
bool CSceneRenderer::GetAtomLook(CAtom* atom, SAtomLook& look) const {
    look.m_fRadius = ViewRules::GetStyleRadius(atom, m_Settings, -1.0f);
    look.m_bBonds = HasBondStyle(ViewRules::Style(atom)) && atom->CountBonds() > 0;
    if (!(look.m_fRadius > 0.0f) && !look.m_bBonds)
        return false;
    look.m_Position.Set(atom->m_x, atom->m_y, atom->m_z);
    // The detail level scales with the weight: full detail near the eye, level 0 beyond
    // m_fDetailFar.
    const int k = static_cast<int>(static_cast<float>(m_Settings.m_nDetailLevel) * GetDetailWeight(look.m_Position));
    look.m_nSphereSegments = CViewSettings::GetSphereSegments(k);
    look.m_nCylinderSegments = CViewSettings::GetCylinderSegments(k);
    look.m_Color[0] = look.m_Color[1] = 1.0f;  // yellow when the scheme gives no colour
    look.m_Color[2] = 0.0f;
    // The colour stays yellow when GetColor leaves it unchanged.
    m_Settings.GetColor(ViewRules::Flags(atom), ViewRules::Scheme(atom), atom, look.m_Color);
    return true;
}

template <class F> void CSceneRenderer::ForEachBondPartner(const CAtom* atom, F draw) {
    // Every atom draws its own half of each of its bonds, decided by its own style and visibility;
    // the partner's half is the partner's turn.
    for (int b = 0; b < atom->CountBonds(); ++b) {
        CBond* bond = atom->GetBond(b);
        // Hydrogen bonds are skipped here; they are drawn as lines.
        if (!bond || (bond->m_type & CBond::HYDROGEN))
            continue;
        // The partner is the bond's other end. Bonds to the atom itself, and partners that are
        // hidden or off, get no half.
        CAtom* partner = bond->m_atom1 == atom ? bond->m_atom2 : bond->m_atom1;
        if (partner && partner != atom && !ViewRules::IsHiddenOrOff(partner))
            draw(partner);
    }
}

// The immediate path: each atom is moved to its position, its sphere is drawn, and its half-bonds
// are drawn in that same frame.
void CSceneRenderer::DrawMoleculeAtoms(CMolecule* molecule) {
    ForEachDrawnAtom(molecule, [this](CAtom* atom) {
        SAtomLook look;
        if (!GetAtomLook(atom, look))
            return;
        glColor3fv(look.m_Color);
        glPushMatrix();
        glTranslatef(look.m_Position.x, look.m_Position.y, look.m_Position.z);
        if (look.m_fRadius > 0.0f)
            DrawSphere(look.m_fRadius, look.m_nSphereSegments);
        if (look.m_bBonds)
            ForEachBondPartner(atom, [&](const CAtom* partner) {
                DrawHalfBond(atom, partner, m_Settings.m_fStickSize, look.m_nCylinderSegments);
            });
        glPopMatrix();
    });
}

void CSceneRenderer::BatchMoleculeAtoms(CMolecule* molecule) {
    // The atoms that draw their halves of bonds: a half's middle disk is hidden by the partner's
    // half when the partner draws one.
    m_BondDrawers.clear();
    ForEachDrawnAtom(molecule, [this](CAtom* atom) {
        if (HasBondStyle(ViewRules::Style(atom)) && atom->CountBonds() > 0)
            m_BondDrawers.push_back(atom);
    });
    // Sorted by pointer so that each half-bond can find its partner with binary_search.
    std::sort(m_BondDrawers.begin(), m_BondDrawers.end());
    m_AtomBatch.Clear();
    ForEachDrawnAtom(molecule, [this](CAtom* atom) {
        SAtomLook look;
        if (!GetAtomLook(atom, look))
            return;
        // A stick no thicker than its atom's sphere starts inside it: its inside is never seen.
        const bool closed = look.m_fRadius >= m_Settings.m_fStickSize;
        if (look.m_fRadius > 0.0f) {
            m_AtomBatch.AddSphere(look.m_Position, look.m_fRadius, look.m_nSphereSegments, look.m_Color);
            ++m_Stats.m_nSpheres;
            ++m_Stats.m_SphereSegments[look.m_nSphereSegments];
        }
        if (look.m_bBonds)
            ForEachBondPartner(atom, [&](const CAtom* partner) {
                // A half is capped when its partner draws no half of its own, which includes any
                // partner from another molecule, since the list holds only this molecule's atoms.
                const bool cap = !std::binary_search(m_BondDrawers.begin(), m_BondDrawers.end(), partner);
                // A half the batch does not take is left out of the counts.
                if (!m_AtomBatch.AddHalfBond(look.m_Position, CPoint3f(partner->m_x, partner->m_y, partner->m_z),
                                             m_Settings.m_fStickSize, look.m_nCylinderSegments, cap, closed,
                                             look.m_Color))
                    return;
                ++m_Stats.m_nCylinders;
                ++m_Stats.m_CylinderSegments[look.m_nCylinderSegments];
            });
    });
    // The batch is drawn once per molecule, and the vertex and triangle counts come from it.
    m_AtomBatch.Draw();
    m_Stats.m_nAtomVertices += m_AtomBatch.CountVertices();
    m_Stats.m_nAtomTriangles += m_AtomBatch.CountTriangles();
}

void CSceneRenderer::DrawAtomsAndBonds() {
    // The selection and bond lines are drawn unlit first; the spheres and cylinders are lit.
    glDisable(GL_LIGHTING);
    DrawSelectionLines();
    DrawBondLines();
    glEnable(GL_LIGHTING);

    CGLMatrix frame = m_Camera.GetFrameMatrix();
    CMatrix3f inverse = frame.GetRotation();
    inverse.Invert();
    // The frustum is set again here from the frame matrix; GetDetailWeight measures its distances
    // with it.
    m_Camera.m_CullingFrustum.SetTransform(inverse, -frame.GetTranslation());
    // The quadric lasts for the loop and is used by DrawSphere and DrawHalfBond when templates are
    // off.
    m_pQuadric = gluNewQuadric();
    // Templates are scaled: normals need renormalising (exact for spheres, cylinders and disks).
    if (m_bUseTemplates)
        glEnable(GL_NORMALIZE);

    // Offsets into the two hydrogen-bond arrays, in floats.
    int offset = 0, selectedOffset = 0;
    for (int i = 0; m_pMolecules && i < m_pMolecules->Size(); ++i) {
        auto* molecule = dynamic_cast<CMolecule*>(m_pMolecules->Get(i));
        if (ViewRules::IsHidden(molecule))
            continue;
        // The hydrogen-bond arrays hold every non-hidden molecule's halves: the offsets advance for
        // each of them, drawn or culled, so the next molecule's range stays its own.
        int count = 0, selectedCount = 0;
        if (m_Settings.m_bHBondsShown)
            CBondLineArrays::CountHBondHalves(molecule, count, selectedCount);
        // For example, a culled molecule with 12 floats of halves moves the offset from 0 to 12,
        // so the next molecule draws from 12.
        if (!molecule->IsVisible()) {
            offset += count;
            selectedOffset += selectedCount;
            continue;
        }
        glPushMatrix();
        if (m_Settings.m_bHBondsShown) {
            glDisable(GL_LIGHTING);
            DrawHBondLines(offset, count);
            DrawSelectedHBondLines(selectedOffset, selectedCount);
            glEnable(GL_LIGHTING);
            offset += count;
            selectedOffset += selectedCount;
        }
        // The batched and immediate paths draw the same atoms; batching also caps or closes the
        // bond halves.
        if (m_bBatchAtoms)
            BatchMoleculeAtoms(molecule);
        else
            DrawMoleculeAtoms(molecule);
        glPopMatrix();
    }
    if (m_bUseTemplates)
        glDisable(GL_NORMALIZE);
    // The batch's arrays follow what the frames draw: after fewer atoms, or none, they shrink.
    if (m_AtomBatch.Trim())
        std::vector<const CAtom*>().swap(m_BondDrawers);
    // The quadric is deleted and the pointer reset, so no drawing outside this loop uses a deleted
    // quadric.
    gluDeleteQuadric(m_pQuadric);
    m_pQuadric = nullptr;
}
