// Three-float tuples: points, vectors and the arithmetic the model and the view do on them.
#pragma once

#include <cmath>

class CTuple3f {
public:
    float x = 0.0f, y = 0.0f, z = 0.0f;

    CTuple3f() = default;
    CTuple3f(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    // Reads v[0], v[1] and v[2], so the array must hold at least three floats.
    explicit CTuple3f(const float* v) : x(v[0]), y(v[1]), z(v[2]) {}

    void Set(float ax, float ay, float az) { x = ax; y = ay; z = az; }
    void Set(const float* v) { x = v[0]; y = v[1]; z = v[2]; }
    void Set(const CTuple3f& t) { x = t.x; y = t.y; z = t.z; }
    void Get(float* v) const { v[0] = x; v[1] = y; v[2] = z; }

    void Add(const CTuple3f& t) { x += t.x; y += t.y; z += t.z; }
    void Sub(const CTuple3f& t) { x -= t.x; y -= t.y; z -= t.z; }
    void Scale(float s) { x *= s; y *= s; z *= s; }
    void Negate() { x = -x; y = -y; z = -z; }

    float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(LengthSquared()); }

    // Scales to length 1. A zero tuple stays zero: there is no direction to keep.
    void Normalize() {
        float l = Length();
        if (l > 0.0f) { x /= l; y /= l; z /= l; }
    }

    // Dot product.
    float operator*(const CTuple3f& t) const { return x * t.x + y * t.y + z * t.z; }

    // Index 0 gives x, 1 gives y and every other value, including 2, -1 or 7, gives z; there is no
    // range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    // Compares components exactly, with no tolerance, so two points a rounding step apart are
    // unequal.
    bool operator==(const CTuple3f& t) const { return x == t.x && y == t.y && z == t.z; }
    bool operator!=(const CTuple3f& t) const { return !(*this == t); }

    CTuple3f operator+(const CTuple3f& t) const { return CTuple3f(x + t.x, y + t.y, z + t.z); }
    CTuple3f operator-(const CTuple3f& t) const { return CTuple3f(x - t.x, y - t.y, z - t.z); }

    CTuple3f& operator+=(const CTuple3f& t) { Add(t); return *this; }
    CTuple3f& operator-=(const CTuple3f& t) { Sub(t); return *this; }
    CTuple3f& operator*=(float s) { Scale(s); return *this; }
};

class CVector3f;

// A point plus any tuple stays a point; a point minus a point gives a vector, and a point minus a
// vector gives a point.
class CPoint3f : public CTuple3f {
public:
    CPoint3f() = default;
    CPoint3f(float ax, float ay, float az) : CTuple3f(ax, ay, az) {}
    explicit CPoint3f(const float* v) : CTuple3f(v) {}
    // Explicit, so turning a vector or bare tuple into a point has to be written out and cannot
    // happen by accident.
    explicit CPoint3f(const CTuple3f& t) : CTuple3f(t) {}

    CPoint3f operator+(const CTuple3f& t) const { return CPoint3f(x + t.x, y + t.y, z + t.z); }
    // Only declared here because CVector3f is still incomplete; both subtractions are defined
    // after it.
    inline CVector3f operator-(const CPoint3f& p) const;
    CPoint3f operator-(const CVector3f& v) const;
    using CTuple3f::operator*;
    CPoint3f operator*(float s) const { return CPoint3f(x * s, y * s, z * s); }

    // Works on the component differences directly, without building a vector; Distance takes the
    // square root of this.
    float DistanceSquared(const CPoint3f& p) const {
        float dx = x - p.x, dy = y - p.y, dz = z - p.z;
        return dx * dx + dy * dy + dz * dz;
    }
    float Distance(const CPoint3f& p) const { return std::sqrt(DistanceSquared(p)); }
};

class CVector3f : public CTuple3f {
public:
    CVector3f() = default;
    CVector3f(float ax, float ay, float az) : CTuple3f(ax, ay, az) {}
    explicit CVector3f(const float* v) : CTuple3f(v) {}
    explicit CVector3f(const CTuple3f& t) : CTuple3f(t) {}

    // Cross product this x v.
    CVector3f operator&(const CTuple3f& v) const {
        return CVector3f(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }

    // Angle between the two vectors in radians, 0 to pi; 0 when either is zero.
    float Angle(const CTuple3f& v) const {
        float l = Length() * v.Length();
        if (l <= 0.0f) return 0.0f;
        float c = (*this * v) / l;
        // Rounding can push the cosine of nearly parallel vectors just past 1 or -1, where acos
        // would return NaN; clamping gives 0 or pi instead.
        if (c > 1.0f) c = 1.0f;
        if (c < -1.0f) c = -1.0f;
        return std::acos(c);
    }

    using CTuple3f::operator*;
    // Scaling returns a vector, not a bare tuple, so chains such as up * h + u keep their type.
    CVector3f operator*(float s) const { return CVector3f(x * s, y * s, z * s); }
    CVector3f operator+(const CTuple3f& t) const { return CVector3f(x + t.x, y + t.y, z + t.z); }
    CVector3f operator-(const CTuple3f& t) const { return CVector3f(x - t.x, y - t.y, z - t.z); }
    CVector3f operator-() const { return CVector3f(-x, -y, -z); }
};

// Defined here, once CVector3f is complete, so the point subtractions can return it by value.
inline CVector3f CPoint3f::operator-(const CPoint3f& p) const { return CVector3f(x - p.x, y - p.y, z - p.z); }
inline CPoint3f CPoint3f::operator-(const CVector3f& v) const { return CPoint3f(x - v.x, y - v.y, z - v.z); }
