// The one operation by which the network settings dialog hands its values to the application when
// it closes (OK or Cancel); the application implements it.
#pragma once

class CNetworkSettingsListener {
public:
    virtual ~CNetworkSettingsListener() = default;
    virtual void ApplyNetworkSettings() = 0;
};
