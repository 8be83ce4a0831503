// The rules of the light options dialog without its widgets: the six lights with their bits, control
// ids and places, how an intensity shows on a track bar, and the calls by which Cancel puts the lights
// of the view back.
#pragma once

#include <vector>

class CLightOptionsRules {
public:
    static constexpr int LIGHT_COUNT = 6;
    static constexpr int SLIDER_MAX = 100;

    struct CLight {
        int bit;
        int checkId;
        int sliderId;
        const char* caption;
        int row;     // place in the dialog: rows 0..2, columns 0..1
        int column;
    };
    // The lights in the order of their check-box ids (Top-Left 1060 .. Back 1065).
    static const CLight LIGHTS[LIGHT_COUNT];
    // Null for a bit that names no light.
    static const CLight* FindLight(int bit);
    // The index in LIGHTS of the light with exactly this bit; -1 for none.
    static int IndexOf(int bit);
    // How many lights the bits name.
    static int CountLights(int bits);

    // The track-bar position of an intensity (0..1): intensity x 100, truncated (0.856 shows as 85),
    // with the float's last-digit error forgiven so that 0.29 shows as 29; kept within 0..100.
    static int SliderPosition(float intensity);
    // The intensity of a track-bar position.
    static float Intensity(int position) { return static_cast<float>(position) / SLIDER_MAX; }

    // One call on the application.
    struct CCall {
        enum Kind { SET_INTENSITY, ENABLE } kind;
        int bit;
        float intensity;  // SET_INTENSITY
        bool on;          // ENABLE
        bool operator==(const CCall& o) const {
            return kind == o.kind && bit == o.bit && (kind == ENABLE ? on == o.on : intensity == o.intensity);
        }
    };
    // The order in which Cancel gives the stored intensities back (dialog and application alike) and
    // the order in which it switches the lights.
    static const int INTENSITY_ORDER[LIGHT_COUNT];
    static const int ENABLE_ORDER[LIGHT_COUNT];
    // What Cancel asks of the application: every light's stored intensity, then its switch from the
    // accepted mask. stored[i] is the intensity of LIGHTS[i].
    static std::vector<CCall> CancelCalls(const float stored[LIGHT_COUNT], int acceptedMask);
};
