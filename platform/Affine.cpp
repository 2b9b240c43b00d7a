/*
 * Builds, applies, multiplies and inverts the 3 × 4 matrices that place elements. In a product the
 * right-hand map is applied first, so a child's map goes to the right of its parent's. A flag
 * travels with each matrix to say that its linear part is diagonal, and the product takes a
 * shorter path when both sides carry it. A cleared flag on a diagonal matrix costs only time, but
 * a set flag on a rotated one would give wrong products.
 */
#include "platform/Affine.hpp"

#include <cmath>

namespace sevenfold {

Affine Affine::Translation(Float3 offset) {
    Affine a;
    a.m_[0][3] = offset.x;
    a.m_[1][3] = offset.y;
    a.m_[2][3] = offset.z;
    return a;
}

Affine Affine::Compose(Float3 position, Quat rotation, Float3 scale) {
    if (rotation.x == 0 && rotation.y == 0 && rotation.z == 0 && rotation.w == 1) {
        // The same values as below with the identity's matrix, without working it out.
        const float s[3] = {scale.x, scale.y, scale.z};
        const float t[3] = {position.x, position.y, position.z};
        // The diagonal flag keeps its default of true, which holds here because the loop writes
        // zeros off the diagonal.
        Affine a;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                a.m_[row][col] = (row == col ? 1.0f : 0.0f) * s[col];
            }
            a.m_[row][3] = t[row];
        }
        return a;
    }
    // Rotations are kept unit length; normalise only when they drift.
    float norm = Quat::Dot(rotation, rotation);
    Quat q = std::abs(norm - 1.0f) < 1e-5f ? rotation : rotation.Normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // A quarter turn about z has z = w = 0.7071, so zz = wz = 0.5: the first two rows become (0,
    // -1, 0) and (1, 0, 0), taking the x axis onto y.
    float r[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                     {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                     {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
    float s[3] = {scale.x, scale.y, scale.z};
    float t[3] = {position.x, position.y, position.z};
    Affine a;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Scaling the columns, not the rows, stretches along the element's own axes before the
            // rotation turns them.
            a.m_[row][col] = r[row][col] * s[col];
        }
        a.m_[row][3] = t[row];
    }
    a.diagonal_ = false;
    return a;
}

Float3 Affine::TransformPoint(Float3 p) const {
    return {m_[0][0] * p.x + m_[0][1] * p.y + m_[0][2] * p.z + m_[0][3],
            m_[1][0] * p.x + m_[1][1] * p.y + m_[1][2] * p.z + m_[1][3],
            m_[2][0] * p.x + m_[2][1] * p.y + m_[2][2] * p.z + m_[2][3]};
}

std::optional<Affine> Affine::Inverse() const {
    const auto& m = m_;
    float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    float c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    float c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    float det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    // One zero scale is enough to end here, z included, even for a flat element.
    if (std::abs(det) < 1e-12f) {
        return std::nullopt;
    }
    float inv = 1.0f / det;
    Affine r;
    // The inverse of a diagonal linear part is diagonal: its other cofactors are zero.
    r.diagonal_ = diagonal_;
    r.m_[0][0] = c00 * inv;
    r.m_[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
    r.m_[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
    r.m_[1][0] = c01 * inv;
    r.m_[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
    r.m_[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
    r.m_[2][0] = c02 * inv;
    r.m_[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
    r.m_[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
    for (int row = 0; row < 3; ++row) {
        // Needs the finished linear part of r. Scale 2 with offset 10 inverts to scale 0.5 with
        // offset -(0.5 * 10) = -5.
        r.m_[row][3] = -(r.m_[row][0] * m[0][3] + r.m_[row][1] * m[1][3] + r.m_[row][2] * m[2][3]);
    }
    return r;
}

Affine operator*(const Affine& a, const Affine& b) {
    Affine r;
    if (a.diagonal_ && b.diagonal_) {
        // The general sums below with their zero terms left out.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                r.m_[row][col] = row == col ? a.m_[row][row] * b.m_[row][row] : 0.0f;
            }
            // With a at offset 10 and scale 2 and b at offset 3, the result is 10 + 2 * 3 = 16.
            r.m_[row][3] = a.m_[row][3] + a.m_[row][row] * b.m_[row][3];
        }
        return r;
    }
    r.diagonal_ = false;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            // The unstored bottom row is (0, 0, 0, 1), so a's own offset enters the last column
            // alone.
            float sum = col == 3 ? a.m_[row][3] : 0.0f;
            for (int k = 0; k < 3; ++k) {
                sum += a.m_[row][k] * b.m_[k][col];
            }
            r.m_[row][col] = sum;
        }
    }
    return r;
}

}  // namespace sevenfold
