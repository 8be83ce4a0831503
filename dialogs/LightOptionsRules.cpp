// The light table, track-bar positions and the calls of Cancel.
#include "dialogs/LightOptionsRules.h"

// Holds the six-light table and pure functions over it: lookup by a single bit, counting the
// lights in a mask, mapping an intensity to a track-bar position, and the fixed call list that
// Cancel replays on the application.
const CLightOptionsRules::CLight CLightOptionsRules::LIGHTS[LIGHT_COUNT] = {
    {4, 1060, 1066, "Top-Left", 0, 0},     {16, 1061, 1068, "Bottom-Left", 0, 1},
    {8, 1062, 1067, "Top-Right", 1, 0},    {32, 1063, 1069, "Bottom-Right", 1, 1},
    {1, 1064, 1070, "Front", 2, 0},        {2, 1065, 1071, "Back", 2, 1},
};

const int CLightOptionsRules::INTENSITY_ORDER[LIGHT_COUNT] = {4, 16, 8, 32, 1, 2};
// Enabling switches Top-Left, Top-Right, Front and Back before the two bottom lights; intensities
// go in table order.
const int CLightOptionsRules::ENABLE_ORDER[LIGHT_COUNT] = {4, 8, 1, 2, 16, 32};

const CLightOptionsRules::CLight* CLightOptionsRules::FindLight(int bit) {
    int i = IndexOf(bit);
    return i < 0 ? nullptr : &LIGHTS[i];
}

int CLightOptionsRules::IndexOf(int bit) {
    for (int i = 0; i < LIGHT_COUNT; ++i)
        if (LIGHTS[i].bit == bit)
            return i;
    return -1;
}

int CLightOptionsRules::CountLights(int bits) {
    int count = 0;
    for (const CLight& light : LIGHTS)
        if (bits & light.bit)
            ++count;
    return count;
}

int CLightOptionsRules::SliderPosition(float intensity) {
    // Truncation as the dialog always showed it; the small allowance keeps 0.29f (0.28999...) at 29.
    double scaled = static_cast<double>(intensity) * SLIDER_MAX + 1e-4;
    // The negated test also maps NaN to 0, because every comparison with NaN is false; -0.2 gives
    // 0 as well.
    if (!(scaled > 0.0))
        return 0;
    if (scaled >= SLIDER_MAX)
        return SLIDER_MAX;
    return static_cast<int>(scaled);
}

std::vector<CLightOptionsRules::CCall> CLightOptionsRules::CancelCalls(const float stored[LIGHT_COUNT],
                                                                      int acceptedMask) {
    std::vector<CCall> calls;
    for (int bit : INTENSITY_ORDER)
        calls.push_back({CCall::SET_INTENSITY, bit, stored[IndexOf(bit)], false});
    for (int bit : ENABLE_ORDER)
        calls.push_back({CCall::ENABLE, bit, 0.0f, (acceptedMask & bit) != 0});
    return calls;
}
