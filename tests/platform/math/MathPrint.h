/*
 * Stream operators that let a failed expectation show the numbers inside vectors, quaternions and
 * matrices. They live in namespace bc so that argument-dependent lookup finds them from inside
 * GoogleTest. The matrix printer reuses the Vector4 one for its rows.
 */
#pragma once
// Readable failure messages for the math types in these tests.

#include <ostream>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace bc {

inline std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return os << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << "q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Matrix4x4& m) {
    os << "[";
    // Rows are joined by "; ", which hides the column-major storage order.
    for (int r = 0; r < 4; ++r) os << (r ? "; " : "") << m.row(r);
    return os << "]";
}

}  // namespace bc
