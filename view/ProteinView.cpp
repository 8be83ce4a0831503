// The 3D view widget: document values in, frames out, mouse drags to the camera, picks and rubber
// bands to the application and the selection, spin steps and the saved picture.
#include "view/ProteinView.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QRubberBand>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "app/document/PickListener.h"
#include "app/document/ProteinDoc.h"
#include "app/surface/SurfaceSet.h"
#include "model/Atom.h"
#include "model/Molecule.h"
#include "view/OutlineRubberBand.h"
#include "view/SceneImage.h"
#include "view/surface/SurfaceColoring.h"

namespace {
// Qt shows a QOpenGLWidget's picture under its window's backing store, through a hole of
// transparent pixels it makes there. Its backing store has alpha only where the screen's pixels
// leave room for it: at depth 24 and more. At depth 15 or 16 (Xvnc or xrdp at 16 bits) the hole is
// opaque black and hides the picture.
bool ScreenHoldsNoAlpha(const QScreen* screen) { return screen && screen->depth() < 24; }
} // namespace

CProteinView::CProteinView(CProteinDoc* document, QWidget* parent)
    : QOpenGLWidget(parent), m_pDocument(document), m_SpinPacer([this] { OnSpinStep(); }) {
    setMouseTracking(true);
    // A widget of its own over the GL picture: no drawing by inversion into the frame.
    if (ScreenHoldsNoAlpha(screen())) {
        // The picture is laid over the window's other widgets instead, which needs no hole (the
        // renderer leaves every frame opaque). A child rubber band would lie under it: the band is
        // a window of its own there, over the view.
        setAttribute(Qt::WA_AlwaysStackOnTop);
        m_pRubberBand = new COutlineRubberBand;
    } else {
        m_pRubberBand = new QRubberBand(QRubberBand::Rectangle, this);
    }
    m_pRubberBand->hide();
    SyncWithDocument();
}

CProteinView::~CProteinView() {
    // No step may arrive for a view that is going away.
    m_SpinPacer.Stop();
    if (m_pRubberBand->isWindow())
        delete m_pRubberBand;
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
    s.m_bRotationCenterMode = m_pDocument->m_bRotationCenterMode;
    s.SetColorManager(m_pDocument->m_pColorManager);
    m_Renderer.SetMolecules(m_pDocument->GetMolecules());
    m_Renderer.Camera().m_bTransformationMode = s.m_bTransformationMode;
}

void CProteinView::RebuildScene() {
    SyncWithDocument();
    if (m_pDocument && m_Renderer.RebuildScene(m_pDocument->m_bChanged)) {
        ColorSurfaces();
        m_Picker.Invalidate();
        update();
    }
}

void CProteinView::ResetScene() {
    SetSurfaces(nullptr);
    SyncWithDocument();
    m_Picker.Invalidate();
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

void CProteinView::SetSurfaces(CSurfaceSet* surfaces) {
    CSurfaceTables tables = surfaces ? surfaces->GetTables() : CSurfaceTables();
    m_Renderer.Surfaces().SetTables(tables);
    m_Renderer.SetSurfaceUnseen(tables.m_pViewFlags, tables.m_nEntries);
    update();
}

void CProteinView::ColorSurfaces() {
    if (!m_pDocument)
        return;
    SyncWithDocument();
    SurfaceColoring::ColorSurfaces(m_Renderer.Surfaces().GetTables(), m_pDocument->GetMolecules(),
                                   m_Renderer.Settings(), m_pDocument->m_pColorManager, m_pDocument->m_fSurfaceAlpha);
    update();
}

std::unique_ptr<float[]> CProteinView::GetSurfaceDots(int* count, int index) const {
    const CSurfaceTables& t = m_Renderer.Surfaces().GetTables();
    if (!t.m_ppGrids || index < 0 || index >= t.m_nGrids)
        return nullptr;
    return CSurfaceSet::GetGridDots(t.m_ppGrids[index], count);
}

void CProteinView::initializeGL() { m_Renderer.InitializeGL(); }

void CProteinView::resizeGL(int w, int h) {
    const qreal ratio = devicePixelRatio();
    m_Renderer.Resize(static_cast<int>(w * ratio), static_cast<int>(h * ratio));
}

void CProteinView::resizeEvent(QResizeEvent* event) {
    // QOpenGLWidget (Qt 6.4) makes a new framebuffer on every resize to a non-empty size, but points
    // the texture that the window composes on the screen at the new one only when the size differs
    // from the size that texture has. A view that loses its area (a very low window) and gets back
    // the size it had would draw into the new framebuffer while the window went on composing the
    // texture of the deleted one: black until the next change of size. So an empty size is not
    // passed on (nothing can be drawn into it anyway), and a return to the size of the framebuffer
    // the widget still has keeps that framebuffer and its texture, and only asks for a frame.
    if (event->size().isEmpty()) {
        m_bEmptySinceFramebuffer = true;
        return;
    }
    const QSize deviceSize = event->size() * devicePixelRatio();
    const bool back = m_bEmptySinceFramebuffer && deviceSize == m_FramebufferSize;
    m_bEmptySinceFramebuffer = false;
    if (back) {
        update();
        return;
    }
    m_FramebufferSize = deviceSize;
    QOpenGLWidget::resizeEvent(event);
}

void CProteinView::paintGL() {
    SyncWithDocument();
    RunPendingSelection();
    m_Renderer.DrawFrame(m_Navigator.IsDragging());
    if (!m_bSelectionReported) {
        // Reported once, after the frame: the document's rebuild and the panels' refresh do not
        // run inside the drawing.
        m_bSelectionReported = true;
        QMetaObject::invokeMethod(this, [this] { ReportSelection(); }, Qt::QueuedConnection);
    }
    RequestSpinStep();
}

void CProteinView::RunPendingSelection() {
    if (m_bRectSelectionDone && m_bSelectionReported)
        return;
    if (!m_pDocument) {
        m_bRectSelectionDone = m_bSelectionReported = true;
        return;
    }
    const int operation = m_pDocument->GetSelectionOperation();
    if (operation == CRectangleSelector::NORMAL) {
        CVector_CNode* molecules = m_pDocument->GetMolecules();
        for (int i = 0; molecules && i < molecules->Size(); ++i)
            if (CNode* molecule = molecules->Get(i))
                molecule->Deselect();
    }
    if (!m_bRectSelectionDone) {
        const QPointF a = DevicePoint(m_RubberBandStart), b = DevicePoint(m_RubberBandEnd);
        // Pixel edges: the corners' pixels are rounded to the boundaries they start at.
        const CSelectionRect rect(static_cast<int>(std::floor(a.x())), static_cast<int>(std::floor(a.y())),
                                  static_cast<int>(std::floor(b.x())), static_cast<int>(std::floor(b.y())));
        m_Selector.SelectInRectangle(m_Renderer, rect, operation);
        m_bRectSelectionDone = true;
    }
}

void CProteinView::ReportSelection() {
    if (m_pDocument)
        m_pDocument->OnSceneChanged(nullptr);
}

void CProteinView::RequestSpinStep() {
    if (!m_pDocument || !m_pDocument->IsSpinOn() || !m_bSpinRequestAllowed || m_Navigator.IsDragging() ||
        m_pDocument->IsSelectionMode() || m_pDocument->m_bRotationCenterMode)
        return;
    const CVector_CNode* molecules = m_pDocument->GetMolecules();
    if (!molecules || molecules->Size() == 0)
        return;
    m_SpinPacer.OnFrameDone(m_pDocument->GetSpinDelay());
    m_bSpinRequestAllowed = false;
}

void CProteinView::OnSpinStep() {
    m_bSpinRequestAllowed = true;
    // A step that was waiting when the spin was switched off turns nothing.
    if (!m_pDocument || !m_pDocument->IsSpinOn())
        return;
    SyncWithDocument();
    m_Renderer.Camera().RotateY(m_fSpinStep);
    update();
}

QPointF CProteinView::DevicePoint(const QPointF& point) const {
    const qreal ratio = devicePixelRatio();
    return QPointF(point.x() * ratio, point.y() * ratio);
}

CNode* CProteinView::PickNode(const QPoint& point) {
    SyncWithDocument();
    const QPointF p = DevicePoint(point);
    // The ray through the centre of the pixel the pointer is on, as the rasteriser samples it.
    return m_Picker.PickNode(m_Renderer, static_cast<float>(std::floor(p.x()) + 0.5),
                             static_cast<float>(std::floor(p.y()) + 0.5));
}

QImage CProteinView::GrabSceneImage() {
    if (!isValid())
        return QImage();
    // The widget's framebuffer holds the last frame: read as it is, with no new frame (which could
    // run a pending selection or ask for a spin step).
    makeCurrent();
    QImage image = SceneImage::ReadFrame(m_Renderer.Camera().GetWidth(), m_Renderer.Camera().GetHeight());
    doneCurrent();
    return image;
}

bool CProteinView::SaveSceneImage(const QString& path, QString* error, const SFileState* expected, bool* changed) {
    return SceneImage::Save(GrabSceneImage(), path, error, expected, changed);
}

void CProteinView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pDocument)
        return;
    SyncWithDocument();
    const QPoint p = event->position().toPoint();
    m_Navigator.Press(p.x(), p.y());
    if (m_pDocument->m_bRotationCenterMode) {
        // Only an atom becomes the rotation centre; a click elsewhere leaves it where it was.
        if (auto* atom = dynamic_cast<CAtom*>(PickNode(p))) {
            m_Renderer.SetCenterAtom(atom);
            update();
        }
    } else if (m_pDocument->IsSelectionMode()) {
        m_bRubberBand = true;
        m_RubberBandStart = m_RubberBandEnd = p;
        PlaceRubberBand(QRect(p, QSize()));
        m_pRubberBand->show();
    }
}

void CProteinView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (!(event->buttons() & Qt::LeftButton)) {
        m_Navigator.Hover();
        if (!m_pDocument)
            return;
        // While selecting or spinning the pointer shows nothing, except when choosing the centre.
        if ((m_pDocument->IsSelectionMode() || m_pDocument->IsSpinOn()) && !m_pDocument->m_bRotationCenterMode)
            return;
        CNode* picked = PickNode(p);
        if (m_pPickListener)
            m_pPickListener->ShowPickedObjectInfo(picked);
        return;
    }
    if (!m_pDocument)
        return;
    SyncWithDocument();
    if (m_pDocument->IsSelectionMode() && !m_pDocument->m_bRotationCenterMode) {
        m_Navigator.Drag(m_Renderer.Camera(), p.x(), p.y(), false, false, 0.0f, 0.0f, m_Renderer.GetFocusPoint(),
                         false, true);
        if (m_bRubberBand) {
            m_RubberBandEnd = p;
            // The pixels between the two corners, whichever corner the drag started from.
            const QPoint& s = m_RubberBandStart;
            PlaceRubberBand(QRect(QPoint(std::min(s.x(), p.x()), std::min(s.y(), p.y())),
                                  QPoint(std::max(s.x(), p.x()), std::max(s.y(), p.y()))));
        }
        return;
    }
    const Qt::KeyboardModifiers keys = event->modifiers();
    if (m_Navigator.Drag(m_Renderer.Camera(), p.x(), p.y(), keys & Qt::ControlModifier, keys & Qt::ShiftModifier,
                         m_pDocument->m_fRotationSpeed, m_pDocument->m_fScalingSpeed, m_Renderer.GetFocusPoint(),
                         m_pDocument->m_bRotationCenterMode, m_pDocument->IsSelectionMode()))
        update();
}

void CProteinView::PlaceRubberBand(const QRect& rect) {
    m_pRubberBand->setGeometry(m_pRubberBand->isWindow() ? QRect(mapToGlobal(rect.topLeft()), rect.size()) : rect);
}

void CProteinView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        CNode* picked = PickNode(event->position().toPoint());
        if (m_pPickListener)
            m_pPickListener->ShowContextMenu(picked);
        update();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    SyncWithDocument();
    if (m_pDocument && m_pDocument->IsSelectionMode()) {
        // The next frame selects inside the rectangle and reports it; a release without a band
        // still schedules one (an empty rectangle, which selects nothing).
        if (!m_bRubberBand)
            m_RubberBandStart = m_RubberBandEnd = event->position().toPoint();
        m_bRubberBand = false;
        m_bRectSelectionDone = false;
        m_bSelectionReported = false;
        m_pRubberBand->hide();
    }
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
