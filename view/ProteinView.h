// The 3D view widget: hosts the scene renderer in a QOpenGLWidget, reads the document's molecules
// and display values for every frame, and turns the mouse into camera moves, picks (hover
// information, popup menu, rotation centre) and rubber-band selections; paces the spin and saves
// the picture on the screen.
#pragma once
#include <QImage>
#include <QOpenGLWidget>

#include "app/document/DocumentView.h"
#include "view/MouseNavigator.h"
#include "view/SceneRenderer.h"
#include "view/SpinUpdate.h"
#include "view/picking/RectangleSelector.h"
#include "view/picking/ScenePicker.h"

class CPickListener;
class CProteinDoc;
class QRubberBand;
struct SFileState;

class CProteinView : public QOpenGLWidget, public CDocumentView {
    Q_OBJECT
public:
    explicit CProteinView(CProteinDoc* document, QWidget* parent = nullptr);
    ~CProteinView() override;

    // Requests of the document.
    void RebuildScene() override;
    void ResetScene() override;
    void ResetCamera();
    void ResetModelPosition() override;
    void FitToWindow() override;
    void ResetRotationCenter() override;
    void SetRotationCenter(float x, float y, float z);
    void SetCameraDistance(float d) override;
    float GetCameraDistance() const override;
    bool IsLightEnabled(int bit) const override;
    void EnableLight(int bit, int enable) override;
    float GetLightIntensity(int bit) const override;
    void SetLightIntensity(int bit, float v) override;
    void SetLightColor(int bit, const float* rgb);
    void SetBackgroundColor(float r, float g, float b, float a) override;
    float* GetBackgroundColor() const override;
    void SetSurfaces(CSurfaceSet* surfaces) override;
    void ColorSurfaces() override;
    std::unique_ptr<float[]> GetSurfaceDots(int* count, int index) const override;

    CSceneRenderer& Renderer() { return m_Renderer; }

    // Where hover and right-button picks go (the application; not owned, may be null).
    void SetPickListener(CPickListener* listener) { m_pPickListener = listener; }
    // The node under a point of the widget (logical pixels): an atom, a backbone residue or null.
    CNode* PickNode(const QPoint& point);

    // The picture now on the screen, as the last frame left it (no frame is drawn for it); null
    // before the first frame.
    QImage GrabSceneImage();
    // Saves that picture in the format of the path's extension; false with the reason in error
    // (nothing is left at the path then). expected and changed as SceneImage::Save takes them.
    bool SaveSceneImage(const QString& path, QString* error, const SFileState* expected = nullptr,
                        bool* changed = nullptr);

    // One spin step: the scene turns by the spin step about the screen's vertical axis.
    void OnSpinStep();
    CUpdate& SpinPacer() { return m_SpinPacer; }
    // The rubber band on the screen (shown while a selection-mode drag runs): a child of the view,
    // or a window of its own where the view is drawn over its siblings (see the constructor).
    const QRubberBand* GetRubberBand() const { return m_pRubberBand; }
    bool IsSelectionPending() const { return !m_bRectSelectionDone || !m_bSelectionReported; }

    float m_fSpinStep = 1.0f;  // degrees

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The document's display values and molecule list into the renderer.
    void SyncWithDocument();
    // A widget point in the renderer's device pixels, at the pixel's centre.
    QPointF DevicePoint(const QPointF& point) const;
    // The finished rubber band of this frame: in normal mode everything is deselected first.
    void RunPendingSelection();
    // After the frame that selected: the change goes to the document (once).
    void ReportSelection();
    // After a frame: the next spin step is asked for when the scene spins freely.
    void RequestSpinStep();
    // Shows the rubber band over a rectangle of the view (widget pixels).
    void PlaceRubberBand(const QRect& rect);

    CProteinDoc* m_pDocument;  // not owned
    CSceneRenderer m_Renderer;
    CMouseNavigator m_Navigator;
    CScenePicker m_Picker;
    CRectangleSelector m_Selector;
    CPickListener* m_pPickListener = nullptr;
    CUpdate m_SpinPacer;
    bool m_bSpinRequestAllowed = true;
    // Rubber band: its corners (press point, then the pointer), its widget and the pending work.
    QPoint m_RubberBandStart, m_RubberBandEnd;
    QRubberBand* m_pRubberBand = nullptr;
    bool m_bRubberBand = false;
    bool m_bRectSelectionDone = true;
    bool m_bSelectionReported = true;
    // The device size of the framebuffer QOpenGLWidget last made, and whether the widget has had no
    // area since (see resizeEvent).
    QSize m_FramebufferSize;
    bool m_bEmptySinceFramebuffer = false;
};
