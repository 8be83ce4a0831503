// What the surface tests share: a molecule's surface switched on in a style and colour scheme, fake
// potential programs written as small shell scripts, and a listener that records progress and can
// stop the task at a chosen report.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "basekit/ProcessControl.h"
#include "model/Node.h"
#include "model/PropertyManager.h"
#include "model/colour/ColorManager.h"
#include "tests/app/file_helpers.h"

inline const std::string VZK_HOME = ZENTRIO_BIN_DIR "/QV03";
inline const std::string VZK_PROGRAM = VZK_HOME + "/vZKex";

// The molecule's surface group on (or off), in a style and scheme.
inline void ShowSurface(CNode* molecule, bool on = true, int style = CPropertyManager::MOLECULE_SURFACE_SOLID,
                        int scheme = CColorManager::SCHEME_CHARGE) {
    int& flags = molecule->m_property->m_flags;
    flags &= ~(CPropertyManager::ON | CPropertyManager::OFF);
    flags |= on ? CPropertyManager::ON : CPropertyManager::OFF;
    molecule->m_property->m_showMode = on ? CPropertyManager::ON : CPropertyManager::OFF;
    molecule->m_property->m_style = style;
    molecule->m_property->m_scheme = scheme;
}

// A fake potential program: a shell script whose body gets the program's arguments ($2 structure,
// $4 atom file, $6 dot file, $8 potential file).
inline std::string WriteFakeProgram(const std::string& dir, const std::string& body) {
    std::string path = dir + "/fake-vzk.sh";
    WriteFile(path, "#!/bin/sh\n" + body + "\n");
    chmod(path.c_str(), 0755);
    return path;
}

// Records the progress texts and stops the task at the first report for which when(text) holds.
class CRecordingListener : public CProcessListener {
public:
    explicit CRecordingListener(CProcessControl* task = nullptr,
                                std::function<bool(const std::string&)> when = nullptr)
        : m_pTask(task), m_when(std::move(when)) {}
    int OnProgress(const char* text, int percent) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_texts.emplace_back(text ? text : "");
        m_percents.push_back(percent);
        if (m_pTask && m_when && !m_bStopped && m_when(m_texts.back())) {
            m_stoppedAt = std::chrono::steady_clock::now();
            m_bStopped = true;
            m_pTask->Stop();
        }
        return 0;
    }
    std::vector<std::string> Texts() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_texts;
    }
    std::vector<int> Percents() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_percents;
    }
    bool Stopped() const { return m_bStopped; }
    // When the task was asked to stop (read once the task has ended).
    std::chrono::steady_clock::time_point StoppedAt() const { return m_stoppedAt; }

private:
    CProcessControl* m_pTask;
    std::function<bool(const std::string&)> m_when;
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
    std::vector<int> m_percents;
    bool m_bStopped = false;
    std::chrono::steady_clock::time_point m_stoppedAt;
};
