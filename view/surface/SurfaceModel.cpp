// Surface drawing: per molecule the first surface style bit chooses points, lines or filled triangles,
// with blending and face culling for the solid styles.
#include "view/surface/SurfaceModel.h"

#include <GL/gl.h>

#include "model/Node.h"
#include "model/PropertyManager.h"
#include "view/NodeRules.h"

// The first bit found in the order vertex, wire, solid, transparent solid decides the state. For
// example, a style with both the wire and solid bits draws as lines. It returns false, with s
// reset, when no surface bit is set.
bool CSurfaceModel::StyleState(int style, CStyleState& s) {
    s = CStyleState();
    if (style & CPropertyManager::MOLECULE_SURFACE_VERTEX) {
        s.polygonMode = GL_POINT;
    } else if (style & CPropertyManager::MOLECULE_SURFACE_WIRE) {
        s.polygonMode = GL_LINE;
    } else if (style & CPropertyManager::MOLECULE_SURFACE_SOLID) {
        s.polygonMode = GL_FILL;
        s.cullFront = true;
    } else if (style & CPropertyManager::MOLECULE_SURFACE_TRANSPARENT_SOLID) {
        s.polygonMode = GL_FILL;
        s.cullFront = true;
        s.blend = true;
        s.transparent = true;
    } else {
        return false;
    }
    return true;
}

// Returns how many molecules had their triangles issued. Molecules are matched to table entries by
// index, up to the table's entry count.
int CSurfaceModel::Draw(const CVector_CNode* molecules) const {
    if (!molecules || molecules->Size() == 0 || m_Tables.m_nEntries <= 0)
        return 0;
    glEnable(GL_LIGHTING);
    GLint polygonModes[2] = {GL_FILL, GL_FILL};
    GLfloat pointSize = 1.0f, lineWidth = 1.0f;
    // The polygon modes, point size and line width are saved here and restored after the loop.
    glGetIntegerv(GL_POLYGON_MODE, polygonModes);
    glGetFloatv(GL_POINT_SIZE, &pointSize);
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    glPointSize(2.0f);
    glLineWidth(1.0f);
    // The lines of wire surfaces are dotted.
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 3);

    int drawn = 0;
    for (int i = 0; i < m_Tables.m_nEntries; ++i) {
        CNode* molecule = molecules->Get(i);
        if (!molecule || ViewRules::IsHiddenOrOff(molecule))
            continue;
        CStyleState s;
        if (!StyleState(ViewRules::Style(molecule), s))
            continue;
        if (s.blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        // The source-alpha and zero blend applies only where blending is on; transparent styles
        // blend with one minus source alpha.
        glBlendFunc(GL_SRC_ALPHA, s.transparent ? GL_ONE_MINUS_SRC_ALPHA : GL_ZERO);
        glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(s.polygonMode));
        if (s.cullFront)
            glEnable(GL_CULL_FACE);  // the renderer culls front faces: the inside of the surface
        const float* colors = m_Tables.m_ppColors ? m_Tables.m_ppColors[i] : nullptr;
        const float* normals = m_Tables.m_ppNormals ? m_Tables.m_ppNormals[i] : nullptr;
        const float* vertices = m_Tables.m_ppVertices ? m_Tables.m_ppVertices[i] : nullptr;
        const int count = m_Tables.m_pVertexCounts ? m_Tables.m_pVertexCounts[i] : 0;
        // The style's GL state is already set when an entry without data is skipped.
        if (!colors || !normals || !vertices || count <= 0)
            continue;
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, colors);
        glNormalPointer(GL_FLOAT, 0, normals);
        glVertexPointer(3, GL_FLOAT, 0, vertices);
        // count is in floats, so count / 3 is the number of vertices, drawn three to a triangle.
        glDrawArrays(GL_TRIANGLES, 0, count / 3);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        ++drawn;
    }

    // GL_POLYGON_MODE reports front then back, so each face gets its own saved mode back.
    glPolygonMode(GL_FRONT, static_cast<GLenum>(polygonModes[0]));
    glPolygonMode(GL_BACK, static_cast<GLenum>(polygonModes[1]));
    glPointSize(pointSize);
    glLineWidth(lineWidth);
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_CULL_FACE);
    // The exit state is fixed rather than restored: blending on with the usual alpha function,
    // depth writes on, and culling and stipple off.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    return drawn;
}
