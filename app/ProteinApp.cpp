// The application object: construction, start-up, broadcasts and commands.
#include "app/ProteinApp.h"

#include "app/ProteinDoc.h"

CProteinApp::CProteinApp() = default;
CProteinApp::~CProteinApp() = default;

void CProteinApp::OnSceneChanged(const void* sender) {
    if (m_pDocument && sender != m_pDocument)
        m_pDocument->OnSceneChanged(sender);
}

void CProteinApp::OnDisplayPropertiesChanged() {}
