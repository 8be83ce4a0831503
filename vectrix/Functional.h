// Scalar field sampled on a regular lattice, the input of the marching-cubes extractor.
#pragma once

class CProcessListener;

class CFunctional {
public:
    virtual ~CFunctional() = default;
    // Fills values[x][y][z] for 0 <= x <= W, 0 <= y <= H, 0 <= z <= D; the array belongs to the caller.
    virtual void GetValues(int W, int H, int D, float*** values) = 0;
    // The level whose crossing is the surface.
    virtual float GetLevelValue() = 0;
    // Receives progress of GetValues; not owned; null for none.
    virtual void SetProcessListener(CProcessListener* listener) = 0;
    // Asks a running GetValues to end; called from another thread.
    virtual void Stop() = 0;
};
