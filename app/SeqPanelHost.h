// What the sequence library's windows ask of the application that hosts them: the two change reports
// every panel makes, and the storing of the viewer settings that config.dat keeps. The application
// implements it and hands it to the library's factories; the library knows nothing else of it.
#pragma once

class CISeqPanel;

class CSeqPanelHost {
public:
    virtual ~CSeqPanelHost() = default;

    // A sequence window committed display-relevant changes (OK while changes were pending).
    virtual void OnDisplayPropertiesChanged() = 0;
    // A sequence window changed the selection, visibility or alignment; the sender is the window.
    virtual void OnSceneChanged(const void* sender) = 0;
    // The window's stored settings (its seven colours) changed: the host writes them to its settings
    // file, reading them back through the window's getters.
    virtual void OnSeqPanelSettingsChanged(CISeqPanel* panel) = 0;
};
