// The one-operation interface by which panels report display properties they have applied.
#pragma once

class CDisplayPropertiesListener {
public:
    virtual ~CDisplayPropertiesListener() = default;
    virtual void OnDisplayPropertiesChanged() = 0;
};
