// The 3D view widget: document values in, frames out, mouse drags to the camera.
#include "view/ProteinView.h"

#include <QMouseEvent>

#include "app/ProteinDoc.h"
#include "model/Molecule.h"

CProteinView::CProteinView(CProteinDoc* document, QWidget* parent)
    : QOpenGLWidget(parent), m_pDocument(document) {
    setMouseTracking(true);
    SyncWithDocument();
}

CProteinView::~CProteinView() {
    makeCurrent();
    m_Renderer.ReleaseGL();
    doneCurrent();
}

void CProteinView::SyncWithDocument() {
    if (!m_pDocument)
        return;
    CViewSettings& s = m_Renderer.Settings();
    s.m_nDetailLevel = m_pDocument->m_nDetailLevel;
    s.m_fStickSize = m_pDocument->m_fStickSize;
    s.m_fBallSize = m_pDocument->m_fBallSize;
    s.m_fCPKScale = m_pDocument->m_fCPKScale;
    s.m_fStarSize = m_pDocument->m_fStarSize;
    s.m_fRibbonWidth = m_pDocument->m_fRibbonWidth;
    s.m_fStrandWidth = m_pDocument->m_fStrandWidth;
    s.m_fHelixRadius = m_pDocument->m_fHelixRadius;
    s.m_fTraceRadius = m_pDocument->m_fTraceRadius;
    s.m_fWormRadius = m_pDocument->m_fWormRadius;
    s.m_fRotationSpeed = m_pDocument->m_fRotationSpeed;
    s.m_fScalingSpeed = m_pDocument->m_fScalingSpeed;
    s.m_bHBondsShown = m_pDocument->IsHBondsShown();
    s.m_bTransformationMode = m_pDocument->m_bTransformationMode;
    s.SetColorManager(m_pDocument->m_pColorManager);
    m_Renderer.SetMolecules(m_pDocument->GetMolecules());
    m_Renderer.Camera().m_bTransformationMode = s.m_bTransformationMode;
}

void CProteinView::RebuildScene() {
    SyncWithDocument();
    if (m_pDocument && m_Renderer.RebuildScene(m_pDocument->m_bChanged))
        update();
}

void CProteinView::ResetScene() {
    SyncWithDocument();
    if (m_pDocument && m_pDocument->m_pColorManager)
        m_pDocument->m_pColorManager->SetData(m_pDocument->GetMolecules());
    ResetCamera();
}

void CProteinView::ResetCamera() {
    SyncWithDocument();
    m_Renderer.ResetCamera(m_pDocument ? m_pDocument->GetLastMolecule() : nullptr);
    update();
}

void CProteinView::ResetModelPosition() {
    SyncWithDocument();
    m_Renderer.ResetModelPosition();
    update();
}

void CProteinView::FitToWindow() {
    SyncWithDocument();
    m_Renderer.FitToWindow();
    update();
}

void CProteinView::ResetRotationCenter() {
    SyncWithDocument();
    m_Renderer.ResetRotationCenter();
}

void CProteinView::SetRotationCenter(float x, float y, float z) { m_Renderer.SetRotationCenter(x, y, z); }

void CProteinView::SetCameraDistance(float d) {
    SyncWithDocument();
    m_Renderer.Camera().SetCameraDistance(d);
    update();
}

float CProteinView::GetCameraDistance() const { return m_Renderer.Camera().GetCameraDistance(); }

bool CProteinView::IsLightEnabled(int bit) const { return m_Renderer.IsLightEnabled(bit); }

void CProteinView::EnableLight(int bit, int enable) {
    m_Renderer.EnableLight(bit, enable != 0);
    update();
}

float CProteinView::GetLightIntensity(int bit) const { return m_Renderer.GetLightIntensity(bit); }

void CProteinView::SetLightIntensity(int bit, float v) {
    m_Renderer.SetLightIntensity(bit, v);
    update();
}

void CProteinView::SetLightColor(int bit, const float* rgb) {
    if (!rgb)
        return;
    m_Renderer.SetLightColor(bit, rgb);
    update();
}

void CProteinView::SetBackgroundColor(float r, float g, float b, float a) { m_Renderer.SetBackgroundColor(r, g, b, a); }

float* CProteinView::GetBackgroundColor() const {
    auto* rgba = new float[4];
    m_Renderer.GetBackgroundColor(rgba);
    return rgba;
}

void CProteinView::initializeGL() { m_Renderer.InitializeGL(); }

void CProteinView::resizeGL(int w, int h) {
    const qreal ratio = devicePixelRatio();
    m_Renderer.Resize(static_cast<int>(w * ratio), static_cast<int>(h * ratio));
}

void CProteinView::paintGL() {
    SyncWithDocument();
    m_Renderer.DrawFrame(m_Navigator.IsDragging());
}

void CProteinView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    m_Navigator.Press(p.x(), p.y());
}

void CProteinView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton)) {
        m_Navigator.Hover();
        return;
    }
    if (!m_pDocument)
        return;
    SyncWithDocument();
    const Qt::KeyboardModifiers keys = event->modifiers();
    if (m_Navigator.Drag(m_Renderer.Camera(), p.x(), p.y(), keys & Qt::ControlModifier, keys & Qt::ShiftModifier,
                         m_pDocument->m_fRotationSpeed, m_pDocument->m_fScalingSpeed, m_Renderer.GetFocusPoint(),
                         m_pDocument->m_bRotationCenterMode, m_pDocument->IsSelectionMode()))
        update();
}

void CProteinView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    SyncWithDocument();
    if (m_pDocument && m_pDocument->m_bTransformationMode) {
        // The selected atoms stay where the drag left them.
        m_Renderer.Camera().WriteBackMovedAtoms(m_pDocument->GetMolecules());
        m_pDocument->m_bChanged = true;
        RebuildScene();
    }
    m_Renderer.Camera().SyncMovedPart();
    m_Navigator.Release();
    update();
}
