// What the spin-delay dialog asks of the application: take the accepted delay (into the document,
// then config.dat).
#pragma once

class CSpinDelayHost {
public:
    virtual ~CSpinDelayHost() = default;
    virtual void SetSpinDelay(int milliseconds) = 0;
};
