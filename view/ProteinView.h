// The 3D view widget: hosts the scene renderer in a QOpenGLWidget, reads the document's molecules
// and display values for every frame, and turns left-button drags into camera moves.
#pragma once
#include <QOpenGLWidget>

#include "app/DocumentView.h"
#include "view/MouseNavigator.h"
#include "view/SceneRenderer.h"

class CProteinDoc;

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

    CSceneRenderer& Renderer() { return m_Renderer; }

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The document's display values and molecule list into the renderer.
    void SyncWithDocument();

    CProteinDoc* m_pDocument;  // not owned
    CSceneRenderer m_Renderer;
    CMouseNavigator m_Navigator;
};
