/*
 * Runs the document update on the user-interface thread: from the worker it is queued and waited
 * for, and without an application it runs in place; Process returns 1 in every case.
 */
#include "app/tasks/UpdateProperties.h"

#include <QCoreApplication>
#include <QThread>

#include "app/document/ProteinDoc.h"

int CUpdateProperties::Process() {
    if (!m_pDocument)
        return 1;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        Update();
    else
        QMetaObject::invokeMethod(app, [this] { Update(); }, Qt::BlockingQueuedConnection);
    return 1;
}

void CUpdateProperties::Update() {
    if (m_pContext)
        m_pDocument->ApplyRenderingContextAndUpdate(m_pContext);
    else
        m_pDocument->UpdateScene();
}
