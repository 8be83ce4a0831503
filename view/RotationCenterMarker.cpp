// The rotation-centre marker's size and drawing.
#include "view/RotationCenterMarker.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "model/Atom.h"
#include "view/NodeRules.h"

// The style radius is asked for only when there is an atom with a property; otherwise 0.5 stands,
// so the marker's radius is 0.6, and a style radius of 1.7 gives 1.8.
float GetRotationCenterMarkerRadius(const CAtom* atom, const CViewSettings& settings) {
    const float radius = atom && atom->m_property ? ViewRules::GetStyleRadius(atom, settings, 0.5f) : 0.5f;
    return radius + 0.1f;
}

// A quadric is made and deleted on each call, and the push and pop keep the translation out of the
// caller's matrix.
void DrawRotationCenterMarker(const CTuple3f& centre, float radius, int slices) {
    GLUquadric* quadric = gluNewQuadric();
    glPushMatrix();
    glTranslatef(centre.x, centre.y, centre.z);
    glColor4f(0.0f, 1.0f, 0.0f, 0.7f);
    gluSphere(quadric, radius, slices, slices);
    glPopMatrix();
    gluDeleteQuadric(quadric);
}
