// The display values the renderer reads each frame: the document's detail level, sizes and flags,
// and where node colours come from. The widget fills it from the document; tests fill it directly.
#pragma once
#include <functional>

#include "model/colour/ColorManager.h"

class CNode;

// Colour of a node under a scheme, as the colour manager gives it: 1 and rgb (0 to 1) when the
// scheme has a colour for the node, 0 with rgb untouched otherwise. The flags carry the selection bit.
using ViewColorSource = std::function<int(int flags, int scheme, CNode* node, float rgb[3])>;

struct CViewSettings {
    int m_nDetailLevel = 15;
    float m_fStickSize = 0.25f;
    float m_fBallSize = 0.5f;
    float m_fCPKScale = 1.0f;
    float m_fStarSize = 0.3f;
    // Backbone models: ribbon and strand width factors, helix radius factor, trace and worm radii (Å).
    float m_fRibbonWidth = 1.0f;
    float m_fStrandWidth = 1.0f;
    float m_fHelixRadius = 1.0f;
    float m_fTraceRadius = 0.5f;
    float m_fWormRadius = 0.3f;
    float m_fRotationSpeed = 0.4f;
    float m_fScalingSpeed = 0.4f;
    bool m_bHBondsShown = true;
    bool m_bTransformationMode = false;
    bool m_bRotationCenterMode = false;  // the frame shows the rotation-centre marker
    ViewColorSource m_ColorSource;

    // Slices and stacks of a sphere, sides of a cylinder, for a detail value k.
    static int GetSphereSegments(int k) { return k + 3; }
    static int GetCylinderSegments(int k) { return (k / 2) * 2 + 3; }
    // Sides of every backbone tube: the cylinder segments of the full detail level.
    int GetTubeSides() const { return GetCylinderSegments(m_nDetailLevel > 0 ? m_nDetailLevel : 1); }
    // Samples per residue of the backbone curves (the detail level, at least 1).
    int GetCurveSamples() const { return m_nDetailLevel > 0 ? m_nDetailLevel : 1; }

    // Colours from the application's colour manager (not owned; null: no colours).
    void SetColorManager(CColorManager* manager) {
        m_ColorSource = nullptr;
        if (manager)
            m_ColorSource = [manager](int flags, int scheme, CNode* node, float rgb[3]) {
                return manager->GetColor(flags, scheme, node, rgb);
            };
    }

    // The node's colour; false (rgb untouched) when there is no source or no colour.
    bool GetColor(int flags, int scheme, CNode* node, float* rgb) const {
        return m_ColorSource && m_ColorSource(flags, scheme, node, rgb) != 0;
    }
};
