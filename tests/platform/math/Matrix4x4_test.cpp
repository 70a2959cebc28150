/*
 * Checks 4x4 matrices from storage layout up to camera transforms. Matrices are built by the
 * factory functions, then judged by where they send points, or against the same matrix composed
 * from simpler ones. Two conventions meet here: objects face +Z, while view space looks down -Z,
 * and projections map depth to -1 at the near plane and +1 at the far plane. Points go through
 * world-to-camera first and projection second, so the projection stands on the left of the
 * product.
 */
#include "platform/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include "tests/platform/math/MathPrint.h"

namespace bc {
namespace {

// Projects a view-space point to normalised device coordinates.
Vector3 toNdc(const Matrix4x4& projection, const Vector3& view) {
    // multiplyPoint divides by the resulting w, which a perspective projection needs; for an
    // affine matrix w stays 1 and the divide changes nothing.
    return projection.multiplyPoint(view);
}

TEST(Matrix4x4, StorageIsColumnMajorAndReadAsRowColumn) {
    Matrix4x4 t = Matrix4x4::translate({1, 2, 3});
    // Element (row, column) is stored at m[column * 4 + row], so the translation in column 3 fills
    // m[12] to m[14].
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t(2, 3), 3.0f);
    EXPECT_TRUE(approximately(t.column(3), {1, 2, 3, 1}));
    EXPECT_TRUE(approximately(t.row(0), {1, 0, 0, 1}));
    EXPECT_TRUE(approximately(t.transpose().row(3), {1, 2, 3, 1}));

    Matrix4x4 m;
    m.setRow(1, {5, 6, 7, 8});
    m.setColumn(2, {9, 10, 11, 12});
    EXPECT_EQ(m(1, 0), 5.0f);
    EXPECT_EQ(m(1, 2), 10.0f);  // the column write came last
    EXPECT_EQ(m(3, 2), 12.0f);
    EXPECT_TRUE(Matrix4x4() == Matrix4x4::zero());
}

TEST(Matrix4x4, ProductsComposeRightToLeft) {
    Matrix4x4 t = Matrix4x4::translate({10, 0, 0}), s = Matrix4x4::scale({2, 2, 2});
    // The right-hand matrix acts first: t * s takes x from 1 to 2 and then to 12, while s * t
    // takes it from 1 to 11 and then to 22.
    EXPECT_TRUE(approximately((t * s).multiplyPoint3x4({1, 1, 1}), {12, 2, 2}));
    EXPECT_TRUE(approximately((s * t).multiplyPoint3x4({1, 1, 1}), {22, 2, 2}));
    EXPECT_TRUE(approximately(t * Vector4(1, 1, 1, 1), {11, 1, 1, 1}));
    // With w = 0 the vector is a direction, so the translation column is multiplied away;
    // multiplyVector behaves the same.
    EXPECT_TRUE(approximately(t * Vector4(1, 1, 1, 0), {1, 1, 1, 0}));
    EXPECT_TRUE(approximately(t.multiplyVector({1, 1, 1}), {1, 1, 1}));
    EXPECT_TRUE(approximately(Matrix4x4::identity() * t, t));
}

TEST(Matrix4x4, TRSScalesThenRotatesThenTranslates) {
    struct Case {
        Vector3 pos;
        Vector3 euler;
        Vector3 scale;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
        {{-4, 0.5f, 9}, {30, -60, 15}, {2, 3, 0.5f}},
        {{0, 0, 0}, {0, 0, 90}, {-1, 1, 1}},  // a mirror
        {{5, 5, 5}, {0, 0, 0}, {0, 1, 1}},    // flattened
    };
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.3f, -2, 7}};
    for (const Case& c : cases) {
        Quaternion r = Quaternion::euler(c.euler);
        Matrix4x4 trs = Matrix4x4::TRS(c.pos, r, c.scale);
        EXPECT_TRUE(approximately(
            trs, Matrix4x4::translate(c.pos) * Matrix4x4::rotate(r) * Matrix4x4::scale(c.scale)))
            << trs;
        for (const Vector3& p : points) {
            // The expected point is computed without matrices: scale per component, then rotate,
            // then add the position. Any other order would fail in the case that combines uneven
            // scale, rotation and offset.
            Vector3 byHand = c.pos + r * Vector3::scale(c.scale, p);
            EXPECT_TRUE(approximately(trs.multiplyPoint3x4(p), byHand, 1e-5f)) << p;
            EXPECT_TRUE(approximately(trs.multiplyPoint(p), byHand, 1e-5f)) << p;
            EXPECT_TRUE(
                approximately(trs.multiplyVector(p), r * Vector3::scale(c.scale, p), 1e-5f));
        }
    }
    // The rotation part of TRS is the rotation itself.
    Quaternion r = Quaternion::euler(10, 20, 30);
    EXPECT_TRUE(
        approximately(Matrix4x4::rotate(r).multiplyVector({1, 2, 3}), r * Vector3(1, 2, 3)));
}

TEST(Matrix4x4, InverseRoundTripsAndSingularGivesZero) {
    Matrix4x4 general;  // not affine, no structure to lean on
    // The values go in by storage index, so the first four are column 0, not row 0.
    const float values[16] = {2, 1, 0, 0.5f, -1, 3, 1, 0, 0, 2, 4, 1, 1, 0, -2, 3};
    for (int i = 0; i < 16; ++i) general.m[i] = values[i];

    const Matrix4x4 cases[] = {
        Matrix4x4::identity(),
        Matrix4x4::TRS({1, 2, 3}, Quaternion::euler(30, 40, 50), {2, 0.5f, 4}),
        Matrix4x4::TRS({-7, 0, 1}, Quaternion::euler(0, 180, 0), {-1, 1, 1}),
        Matrix4x4::perspective(60, 16.0f / 9.0f, 0.3f, 1000),
        Matrix4x4::ortho(-5, 5, -3, 3, 0.1f, 50),
        general,
        general.transpose(),
    };
    for (const Matrix4x4& m : cases) {
        Matrix4x4 inv = m.inverse();
        // Both products are checked, which confirms the inverse from the left and from the right.
        EXPECT_TRUE(approximately(m * inv, Matrix4x4::identity(), 1e-4f)) << m;
        EXPECT_TRUE(approximately(inv * m, Matrix4x4::identity(), 1e-4f)) << m;
        EXPECT_NEAR(m.determinant() * inv.determinant(), 1.0f, 1e-3f) << m;
    }
    Vector3 p(3, -1, 2);
    // Index 1 is the first TRS entry in the table above, so reordering the cases changes what this
    // checks.
    Matrix4x4 trs = cases[1];
    EXPECT_TRUE(approximately(trs.inverse().multiplyPoint3x4(trs.multiplyPoint3x4(p)), p, 1e-5f));

    EXPECT_FLOAT_EQ(Matrix4x4::scale({2, 3, 4}).determinant(), 24.0f);
    EXPECT_FLOAT_EQ(general.determinant(), general.transpose().determinant());
    // Zero scale on Y collapses the matrix onto a plane. Its determinant is exactly 0, and
    // inverse() answers with the zero matrix instead of dividing by it.
    Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, Quaternion::identity(), {1, 0, 1});
    EXPECT_EQ(flat.determinant(), 0.0f);
    EXPECT_TRUE(flat.inverse() == Matrix4x4::zero());
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumOntoTheClipCube) {
    const float fov = 60, aspect = 2, near = 0.5f, far = 100;
    Matrix4x4 p = Matrix4x4::perspective(fov, aspect, near, far);
    float h = std::tan(deg2rad(fov / 2));  // half height at distance 1
    struct Case {
        Vector3 view, ndc;
    };
    // The corners check each side of the frustum. The last case sits halfway to the right edge at
    // depth 5 and shows that depth is not linear: 100.5/99.5 - 100/99.5/5 is about 0.809, though 5
    // is close to the near plane.
    const Case cases[] = {
        {{0, 0, -near}, {0, 0, -1}},
        {{0, 0, -far}, {0, 0, 1}},
        {{0, near * h, -near}, {0, 1, -1}},
        {{near * h * aspect, 0, -near}, {1, 0, -1}},
        {{-far * h * aspect, -far * h, -far}, {-1, -1, 1}},
        {{5 * h * aspect * 0.5f, 0, -5},
         {0.5f, 0, (far + near) / (far - near) - 2 * far * near / (far - near) / 5}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(approximately(toNdc(p, c.view), c.ndc, 1e-4f))
            << c.view << " gives " << toNdc(p, c.view);
    }
    // w carries the view depth for the divide.
    EXPECT_FLOAT_EQ((p * Vector4(0, 0, -7, 1)).w, 7.0f);
}

TEST(Matrix4x4, OrthoMapsTheBoxOntoTheClipCube) {
    Matrix4x4 o = Matrix4x4::ortho(-4, 6, -1, 3, 0.5f, 10.5f);
    struct Case {
        Vector3 view, ndc;
    };
    // The box is off centre, so its middle is x = (-4 + 6) / 2 = 1 and y = (-1 + 3) / 2 = 1. Depth
    // is linear here: 5.5, midway between 0.5 and 10.5, maps to 0.
    const Case cases[] = {
        {{1, 1, -0.5f}, {0, 0, -1}},
        {{-4, -1, -0.5f}, {-1, -1, -1}},
        {{6, 3, -10.5f}, {1, 1, 1}},
        {{1, 1, -5.5f}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(approximately(toNdc(o, c.view), c.ndc, 1e-5f))
            << c.view << " gives " << toNdc(o, c.view);
    }
    EXPECT_FLOAT_EQ((o * Vector4(2, 2, -3, 1)).w, 1.0f);
}

TEST(Matrix4x4, WorldToCameraPutsWhatTheCameraFacesDownNegativeZ) {
    struct Case {
        Vector3 cameraPos;
        Vector3 cameraEuler;
        Vector3 world, view;
    };
    // In the first case the origin is 10 ahead of the camera, giving z = -10. In the last, a pitch
    // of 90 looks straight down, so a point 4 below the camera gets z = -4.
    const Case cases[] = {
        {{0, 0, -10}, {0, 0, 0}, {0, 0, 0}, {0, 0, -10}},
        {{0, 0, -10}, {0, 0, 0}, {2, 3, -10}, {2, 3, 0}},
        {{0, 0, 0}, {0, 90, 0}, {5, 0, 0}, {0, 0, -5}},
        {{0, 0, 0},
         {0, 90, 0},
         {0, 0, -5},
         {5, 0, 0}},  // behind-left of the turned camera is its right
        {{1, 2, 3}, {90, 0, 0}, {1, -2, 3}, {0, 0, -4}},
    };
    for (const Case& c : cases) {
        Matrix4x4 view = Matrix4x4::worldToCamera(c.cameraPos, Quaternion::euler(c.cameraEuler));
        EXPECT_TRUE(approximately(view.multiplyPoint3x4(c.world), c.view, 1e-5f))
            << c.world << " gives " << view.multiplyPoint3x4(c.world);
    }
    // It is the camera's placement inverted with Z flipped.
    Vector3 pos(3, -2, 8);
    Quaternion rot = Quaternion::euler(20, 130, -10);
    // The flip is on the left, so it acts after the world point has been brought into the camera's
    // own space.
    EXPECT_TRUE(approximately(
        Matrix4x4::worldToCamera(pos, rot),
        Matrix4x4::scale({1, 1, -1}) * Matrix4x4::TRS(pos, rot, Vector3::one()).inverse(), 1e-5f));
    // A point straight ahead on the near plane lands on the near plane's centre.
    Matrix4x4 clip = Matrix4x4::perspective(60, 1, 0.3f, 1000) * Matrix4x4::worldToCamera(pos, rot);
    EXPECT_TRUE(
        approximately(clip.multiplyPoint(pos + rot * Vector3(0, 0, 0.3f)), {0, 0, -1}, 1e-4f));
}

TEST(Matrix4x4, LookAtPlacesAnObjectFacingItsTarget) {
    // The second argument is a point to look at, not a direction: the target is 10 further along
    // +Z, so no turn is needed and just the translation remains.
    Matrix4x4 m = Matrix4x4::lookAt({1, 2, 3}, {1, 2, 13});
    EXPECT_TRUE(approximately(m, Matrix4x4::translate({1, 2, 3})));
    m = Matrix4x4::lookAt({0, 0, 0}, {4, 0, 0});
    EXPECT_TRUE(approximately(m.multiplyVector(Vector3::forward()), Vector3::right(), 1e-6f));
    EXPECT_TRUE(approximately(m.multiplyVector(Vector3::up()), Vector3::up(), 1e-6f));
}

}  // namespace
}  // namespace bc
