// A stand-in for the application in the option dialog tests: it records, in order, every call the
// dialogs make on it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "app/document/DisplayPropertiesListener.h"
#include "app/document/OptionsHost.h"

class CRecordingHost : public COptionsHost, public CDisplayPropertiesListener {
public:
    std::vector<std::string> calls;

    void UpdateScene() override { calls.push_back("UpdateScene"); }
    void ApplyElementColors() override { calls.push_back("ApplyElementColors"); }
    void ResetElementColors() override { calls.push_back("ResetElementColors"); }
    void SetLightIntensity(int bit, float intensity) override {
        char text[64];
        std::snprintf(text, sizeof text, "SetLightIntensity %d %.2f", bit, intensity);
        calls.push_back(text);
    }
    void EnableLight(int bit, bool on) override {
        calls.push_back("EnableLight " + std::to_string(bit) + (on ? " on" : " off"));
    }
    void ApplyViewOptions() override { calls.push_back("ApplyViewOptions"); }
    void OnDisplayPropertiesChanged() override { calls.push_back("OnDisplayPropertiesChanged"); }
};
