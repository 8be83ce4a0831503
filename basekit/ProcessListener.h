// Receives the progress of a background task; tasks call it on their worker thread.
#pragma once

class CProcessListener {
public:
    virtual ~CProcessListener() = default;
    virtual int OnStart() { return 0; }
    virtual int OnFinish() { return 0; }
    // text: what the task is doing now (may be null: keep the previous text); percent: 0..100.
    virtual int OnProgress(const char* text, int percent) = 0;
};
