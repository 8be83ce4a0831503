// A small task that applies a rendering context to the scene and rebuilds the view's geometry
// while the wait dialog shows, so a long rebuild of a big scene has a progress window.
#pragma once

#include "basekit/ProcessControl.h"

class CProteinDoc;
class CRenderingContext;

class CUpdateProperties : public CProcessControl {
public:
    CUpdateProperties() = default;

    // document: the scene to update; context: the display choices to apply first, or null to
    // rebuild only. Neither is owned.
    void Init(CProteinDoc* document, CRenderingContext* context) {
        m_pDocument = document;
        m_pContext = context;
    }

    // The document's work touches the 3D view, a widget, so it runs on the user-interface thread:
    // called from the worker, Process hands it over and waits until it is done. Sets no status.
    int Process() override;
    // The rebuild cannot be interrupted half-way; there is nothing to stop.
    void Stop() override {}

private:
    void Update();

    CProteinDoc* m_pDocument = nullptr;
    CRenderingContext* m_pContext = nullptr;
};
