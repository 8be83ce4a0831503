// The application object: owns the scene (molecules and alignments), the tasks, the colour and
// display-style tables and the long-lived dialogs; starts and stops the program, runs the commands
// and keeps the windows consistent through the change broadcasts.
#pragma once

#include <QObject>

#include "app/DisplayPropertiesListener.h"

class CProteinDoc;

class CProteinApp : public QObject, public CDisplayPropertiesListener {
    Q_OBJECT
public:
    CProteinApp();
    ~CProteinApp() override;

    // The report of changed selection, visibility or alignment; sender is the reporting object.
    virtual void OnSceneChanged(const void* sender);
    void OnDisplayPropertiesChanged() override;

    CProteinDoc* GetDocument() const { return m_pDocument; }

private:
    CProteinDoc* m_pDocument = nullptr;
};
