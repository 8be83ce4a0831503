// The 3D view widget: hosts the scene renderer in a QOpenGLWidget, reads the document's molecules
// and display values for every frame, and turns left-button drags into camera moves.
#pragma once
#include <QOpenGLWidget>

#include "view/MouseNavigator.h"
#include "view/SceneRenderer.h"

class CProteinDoc;

class CProteinView : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit CProteinView(CProteinDoc* document, QWidget* parent = nullptr);
    ~CProteinView() override;

    // Requests of the document.
    void RebuildScene();
    void ResetScene();
    void ResetCamera();
    void ResetModelPosition();
    void FitToWindow();
    void ResetRotationCenter();
    void SetRotationCenter(float x, float y, float z);
    void SetCameraDistance(float d);
    float GetCameraDistance() const;
    bool IsLightEnabled(int bit) const;
    void EnableLight(int bit, int enable);
    float GetLightIntensity(int bit) const;
    void SetLightIntensity(int bit, float v);
    void SetLightColor(int bit, const float* rgb);
    void SetBackgroundColor(float r, float g, float b, float a);
    // A new array of four floats that the caller frees with delete[].
    float* GetBackgroundColor() const;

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
