// Smoke test of the 3D view widget in a real window (needs a display: run under xvfb-run): a real
// entry drawn from the document, and a left-button drag that turns the scene.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "ViewTestScene.h"
#include "app/document/ProteinDoc.h"
#include "view/ProteinView.h"

TEST(ProteinViewWidget, DrawsTheDocumentsMoleculesAndTurnsOnADrag) {
    // Without a DISPLAY variable the QApplication below could not open a window, so the test is
    // skipped rather than failed.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    int argc = 1;
    char name[] = "test_gl_view";
    char* argv[] = {name, nullptr};
    // The QApplication has to exist before any widget is created, and it lives to the end of the
    // test, so it outlasts the view.
    QApplication app(argc, argv);

    viewtest::CTestScene scene;
    scene.Load("1ubq.pdb");
    scene.SetStyle(CPropertyManager::ATOM_MODEL_CPK);
    CProteinDoc document;
    document.AddMolecules(scene.List());
    CProteinView view(&document);
    view.resize(320, 240);
    view.show();
    view.SetBackgroundColor(0, 0, 0.5f, 0);
    // Setting the flag by hand makes RebuildScene take the document's molecules, and the check
    // after it expects the rebuild to clear the flag again.
    document.m_bChanged = true;
    view.RebuildScene();
    EXPECT_FALSE(document.m_bChanged);
    view.ResetCamera();

    QImage picture = view.grabFramebuffer();
    ASSERT_EQ(picture.width(), 320);
    // The background blue of 0.5 reads back as 128 in a corner where no atom lies. The centre must
    // differ, because ResetCamera has just fitted the protein into the view.
    EXPECT_EQ(QColor(picture.pixel(2, 2)), QColor(0, 0, 128));
    EXPECT_NE(QColor(picture.pixel(160, 120)), QColor(0, 0, 128));

    // A copy taken before the drag. The press, move and release, sent straight to the widget, form
    // a 40-pixel drag to the right with the left button held, which must change the matrix.
    const CGLMatrix before = view.Renderer().Camera().m_Modelview;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100), QPointF(100, 100), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(140, 100), QPointF(140, 100), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(140, 100), QPointF(140, 100), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    QApplication::sendEvent(&view, &move);
    QApplication::sendEvent(&view, &release);
    EXPECT_NE(view.Renderer().Camera().m_Modelview.m, before.m);
    EXPECT_FALSE(view.grabFramebuffer().isNull());
}
