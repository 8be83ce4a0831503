// The report of changed selection, visibility or alignment, with the reporting object as sender.
// The application implements it; the document and the panels reach the application only through it.
#pragma once

class CSceneChangedListener {
public:
    virtual ~CSceneChangedListener() = default;
    virtual void OnSceneChanged(const void* sender) = 0;
};
