// Bernstein, B-spline and TCB spline curves: partition of unity, end points and key passage.
#include <gtest/gtest.h>

#include <vector>

#include "vectrix/BSplineCurve.h"
#include "vectrix/BezierCurve.h"
#include "vectrix/SplinePathInterpolator.h"

// GetBasis(t, i, n) gives the Bernstein value C(n,i) t^i (1-t)^(n-i). For example, t = 0.25, i =
// 0, n = 2 gives 0.75² = 0.5625. An index above n gives 0.
TEST(BezierCurve, BernsteinValues) {
    EXPECT_FLOAT_EQ(CBezierCurve::GetBasis(0.5f, 1, 2), 0.5f);
    EXPECT_FLOAT_EQ(CBezierCurve::GetBasis(0.25f, 0, 2), 0.5625f);
    EXPECT_FLOAT_EQ(CBezierCurve::GetBasis(0.0f, 0, 2), 1.0f);
    EXPECT_FLOAT_EQ(CBezierCurve::GetBasis(1.0f, 2, 2), 1.0f);
    EXPECT_FLOAT_EQ(CBezierCurve::GetBasis(0.3f, 3, 2), 0.0f);
    // For every t, the n + 1 values must add up to 1. This is checked for degrees 1 to 7,
    // including both ends.
    for (int n : {1, 2, 3, 7})
        for (float t : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f}) {
            float sum = 0;
            for (int i = 0; i <= n; ++i) sum += CBezierCurve::GetBasis(t, i, n);
            EXPECT_NEAR(sum, 1.0f, 1e-5f) << n << " " << t;
        }
}

namespace {

// The ribbon's clamped uniform knot vector for n CA atoms: n + 3 knots for n - 1 control points.
std::vector<float> RibbonKnots(int n) {
    std::vector<float> k(n + 3);
    // The first three knots are 0, knots after index n - 2 are 1, and the rest are (j - 3)/(n -
    // 4). For n = 6 that gives {0,0,0,0,0.5,1,1,1,1}.
    for (int j = 0; j <= n + 2; ++j) k[j] = j < 3 ? 0.0f : (j > n - 2 ? 1.0f : float(j - 3) / float(n - 4));
    return k;
}

}  // namespace

// Sampled the way the ribbon does it: span = integer part of t (n - 4), five values read.
TEST(BSplineCurve, BasisValuesSumToOneOnEverySpan) {
    for (int n : {5, 6, 12, 40}) {
        SCOPED_TRACE(n);
        std::vector<float> knots = RibbonKnots(n);
        std::vector<CVector3f> controls(n - 1);
        for (int i = 0; i < n - 1; ++i) controls[i].Set(float(i), float(i * i), 1.0f);
        CBSplineCurve curve;
        curve.SetValues(knots.data(), controls.data(), n + 2, n - 1, 3);
        const int samples = (n - 2) * 15;
        for (int s = 0; s < samples; ++s) {
            float t = float(s) / float(samples - 1);
            // The span is the integer part of t(n - 4). For n = 6 and t = 0.6 the span is int(1.2)
            // = 1, and t = 1 gives span n - 4. b[k] belongs to control point span + k.
            int span = int(t * (n - 4));
            float b[5];
            curve.GetBasis(t, span, b);
            float sum = 0;
            CVector3f point;
            // Reads stop at the last control point, n - 2, even where fewer than five functions
            // remain.
            for (int j = span; j < std::min(span + 5, n - 1); ++j) {
                ASSERT_GE(b[j - span], 0.0f);
                sum += b[j - span];
                point += controls[j] * b[j - span];
            }
            ASSERT_NEAR(sum, 1.0f, 1e-5f) << "t " << t;
            // The y tolerance is looser than the x one because y reaches (n - 2)², which is 1444
            // for n = 40.
            if (s == 0 || s == samples - 1) {
                // A clamped curve starts at its first control point and ends at its last.
                const CVector3f& end = s == 0 ? controls.front() : controls.back();
                EXPECT_NEAR(point.x, end.x, 1e-4f);
                EXPECT_NEAR(point.y, end.y, 1e-3f);
            }
            // The curve's own evaluation must agree with the sum built from its basis values.
            CVector3f direct = curve.GetValue(t);
            EXPECT_NEAR(direct.y, point.y, 1e-3f);
        }
    }
}

TEST(BSplineCurve, UniformCubicBasisMatchesKnownValues) {
    // Uniform knots 0..7, degree 3: on [3, 4) the four non-zero functions at the interval's start
    // are 1/6, 4/6, 1/6, 0 and in its middle 1/48, 23/48, 23/48, 1/48.
    const float knots[] = {0, 1, 2, 3, 4, 5, 6, 7};
    CVector3f values[4];
    CBSplineCurve curve;
    curve.SetValues(knots, values, 7, 4, 3);
    float b[5];
    // With span 0, b[0..3] are the four cubic functions. b[4] lies beyond degree + 1 and must be
    // exactly 0.
    curve.GetBasis(3.0f, 0, b);
    EXPECT_NEAR(b[0], 1.0f / 6, 1e-6f);
    EXPECT_NEAR(b[1], 4.0f / 6, 1e-6f);
    EXPECT_NEAR(b[2], 1.0f / 6, 1e-6f);
    EXPECT_NEAR(b[3], 0.0f, 1e-6f);
    EXPECT_EQ(b[4], 0.0f);
    curve.GetBasis(3.5f, 0, b);
    EXPECT_NEAR(b[0], 1.0f / 48, 1e-6f);
    EXPECT_NEAR(b[1], 23.0f / 48, 1e-6f);
    EXPECT_NEAR(b[2], 23.0f / 48, 1e-6f);
    EXPECT_NEAR(b[3], 1.0f / 48, 1e-6f);
}

namespace {

// Tension, continuity and bias default to 0, the plain TCB case.
CKeyFrameTCB Key(float x, float y, float z, float time, float tension = 0, float continuity = 0, float bias = 0) {
    CKeyFrameTCB k;
    k.m_Position.Set(x, y, z);
    k.m_fTime = time;
    k.m_fTension = tension;
    k.m_fContinuity = continuity;
    k.m_fBias = bias;
    return k;
}

}  // namespace

TEST(SplinePathInterpolator, PassesThroughItsKeysAtTheirTimes) {
    // The first set has evenly timed keys and zero parameters. The second has uneven times and
    // non-zero tension, continuity and bias, up to 1 and down to -0.6.
    std::vector<CKeyFrameTCB> sets[] = {
        {Key(0, 0, 0, 0), Key(1, 2, 0, 0.25f), Key(3, 1, 1, 0.5f), Key(4, -1, 2, 0.75f), Key(6, 0, 0, 1)},
        {Key(0, 0, 0, 0, 0.5f, -0.3f, 0.2f), Key(2, 5, 1, 0.1f, -0.5f, 0.4f, -0.6f), Key(3, 1, -2, 0.7f, 1, 1, 1),
         Key(1, 1, 1, 1.0f)},
    };
    for (const auto& keys : sets) {
        CSplinePathInterpolator path;
        std::vector<CKeyFrameTCB> copy = keys;
        path.SetKeys(copy.data(), int(copy.size()));
        copy.clear();  // the interpolator keeps its own keys
        // The path must reach each key's position at that key's time, within 1e-5.
        for (const CKeyFrameTCB& k : keys) {
            CPoint3f p = path.GetInterpolatedPosition(k.m_fTime);
            EXPECT_NEAR(p.Distance(k.m_Position), 0.0f, 1e-5f) << "time " << k.m_fTime;
        }
        // Between keys the path moves on smoothly: no jumps between close samples.
        for (int s = 0; s < 1000; ++s) {
            // Samples are 0.001 apart in time. Two neighbouring samples more than 0.1 apart would
            // be a jump.
            CPoint3f a = path.GetInterpolatedPosition(s / 1000.0f), b = path.GetInterpolatedPosition((s + 1) / 1000.0f);
            EXPECT_LT(a.Distance(b), 0.1f) << s;
        }
    }
}

TEST(SplinePathInterpolator, EvenKeysOnALineGiveTheLineAtEvenSpeed) {
    std::vector<CKeyFrameTCB> keys;
    // The keys are x = 0, 2, 4, 6, 8 at times 0 to 1 in quarters, so the position must be 8t. For
    // example, t = 0.25 gives x = 2.
    for (int k = 0; k <= 4; ++k) keys.push_back(Key(2.0f * k, 0, 0, k / 4.0f));
    CSplinePathInterpolator path;
    path.SetKeys(keys.data(), int(keys.size()));
    for (int s = 0; s <= 40; ++s) {
        CPoint3f p = path.GetInterpolatedPosition(s / 40.0f);
        EXPECT_NEAR(p.x, 8.0f * s / 40.0f, 1e-4f);
        EXPECT_NEAR(p.y, 0.0f, 1e-6f);
    }
    // Times before the first key or after the last are held at the end keys.
    EXPECT_FLOAT_EQ(path.GetInterpolatedPosition(-1).x, 0.0f);
    EXPECT_FLOAT_EQ(path.GetInterpolatedPosition(2).x, 8.0f);
    // An interpolator with no keys returns the zero vector.
    CSplinePathInterpolator empty;
    EXPECT_FLOAT_EQ(empty.GetInterpolatedPosition(0.5f).Length(), 0.0f);
}
