// Our D3DX maths against Wine's own d3dx9_43.dll, case by case, within float tolerance.
#include "tests/support/test_device.h"

#include <d3dx9math.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

void expectNear(const float* ours, const float* theirs, int count)
{
    for (int i = 0; i < count; ++i)
        EXPECT_NEAR(ours[i], theirs[i], 2e-5f * std::max(1.0f, std::fabs(theirs[i]))) << "element " << i;
}

void expectSameMatrix(const D3DXMATRIX& ours, const D3DXMATRIX& theirs)
{
    expectNear(&ours._11, &theirs._11, 16);
}

struct LookAt {
    D3DXVECTOR3 eye, at, up;
};

TEST(D3dxMath, LookAtLHMatchesWine)
{
    auto wine = wineD3dxFunction(D3DXMatrixLookAtLH, "D3DXMatrixLookAtLH");
    ASSERT_NE(wine, nullptr);
    const LookAt cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},            // the loading screen's view
        {{0, 5, 0}, {0, 0, 5}, {0, 1, 0}},            // the camera's first placement
        {{-99, 0, 0}, {0, 0, 0}, {0, 1, 0}},          // the sky seen from near its edge
        {{3.2f, -1.5f, 2.7f}, {0, 0, 0}, {0.2f, 1, -0.1f}},
        {{1, 2, 3}, {-4, 5, -6}, {0, 0, 1}},
    };
    for (const LookAt& c : cases) {
        SCOPED_TRACE(testing::Message() << "eye " << c.eye.x << "," << c.eye.y << "," << c.eye.z);
        D3DXMATRIX ours, theirs;
        EXPECT_EQ(D3DXMatrixLookAtLH(&ours, &c.eye, &c.at, &c.up), &ours);
        wine(&theirs, &c.eye, &c.at, &c.up);
        expectSameMatrix(ours, theirs);
    }
}

struct Perspective {
    float fovy, aspect, zn, zf;
};

TEST(D3dxMath, PerspectiveFovLHMatchesWine)
{
    auto wine = wineD3dxFunction(D3DXMatrixPerspectiveFovLH, "D3DXMatrixPerspectiveFovLH");
    ASSERT_NE(wine, nullptr);
    const Perspective cases[] = {
        {0.7853982f, 1.33333f, 0.1f, 9600.0f}, {0.7853982f, 1.25f, 0.01f, 300.0f},
        {1.2566371f, 1.7777778f, 0.01f, 300.0f}, {0.5f, 0.5625f, 1.0f, 2.0f}, {2.5f, 1.6f, 0.001f, 1e5f},
    };
    for (const Perspective& c : cases) {
        SCOPED_TRACE(testing::Message() << "fovy " << c.fovy << " aspect " << c.aspect);
        D3DXMATRIX ours, theirs;
        EXPECT_EQ(D3DXMatrixPerspectiveFovLH(&ours, c.fovy, c.aspect, c.zn, c.zf), &ours);
        wine(&theirs, c.fovy, c.aspect, c.zn, c.zf);
        expectSameMatrix(ours, theirs);
    }
}

TEST(D3dxMath, RotationsMatchWine)
{
    auto wineAxis = wineD3dxFunction(D3DXMatrixRotationAxis, "D3DXMatrixRotationAxis");
    auto wineY = wineD3dxFunction(D3DXMatrixRotationY, "D3DXMatrixRotationY");
    ASSERT_NE(wineAxis, nullptr);
    ASSERT_NE(wineY, nullptr);
    const D3DXVECTOR3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 2, 3}, {-0.3f, 0.5f, 0.8f}, {0, 7, 0}};
    const float angles[] = {0.0f, 0.3f, -1.2f, 3.1415f, 7.0f};
    for (const D3DXVECTOR3& axis : axes) {
        for (float angle : angles) {
            SCOPED_TRACE(testing::Message() << "axis " << axis.x << "," << axis.y << "," << axis.z << " angle "
                                            << angle);
            D3DXMATRIX ours, theirs;
            EXPECT_EQ(D3DXMatrixRotationAxis(&ours, &axis, angle), &ours);
            wineAxis(&theirs, &axis, angle);
            expectSameMatrix(ours, theirs);
        }
    }
    for (float angle : angles) {
        D3DXMATRIX ours, theirs;
        D3DXMatrixRotationY(&ours, angle);
        wineY(&theirs, angle);
        expectSameMatrix(ours, theirs);
    }
    // Angle 0 is the identity that callers use as the world matrix.
    D3DXMATRIX world, identity;
    D3DXMatrixIdentity(&identity);
    D3DXMatrixRotationY(&world, 0.0f);
    expectSameMatrix(world, identity);
}

TEST(D3dxMath, MultiplyAndTranslationMatchWineAlsoInPlace)
{
    auto wineMultiply = wineD3dxFunction(D3DXMatrixMultiply, "D3DXMatrixMultiply");
    auto wineTranslation = wineD3dxFunction(D3DXMatrixTranslation, "D3DXMatrixTranslation");
    ASSERT_NE(wineMultiply, nullptr);
    ASSERT_NE(wineTranslation, nullptr);

    D3DXMATRIX a, b, ours, theirs;
    for (int i = 0; i < 16; ++i) {
        (&a._11)[i] = std::sin(1.7f * i + 0.3f) * 3;
        (&b._11)[i] = std::cos(0.9f * i - 0.5f) * 2;
    }
    D3DXMatrixMultiply(&ours, &a, &b);
    wineMultiply(&theirs, &a, &b);
    expectSameMatrix(ours, theirs);
    D3DXMatrixMultiply(&theirs, &b, &a);
    EXPECT_FALSE(ours == theirs) << "the order of the factors matters";

    // The output may be either factor.
    D3DXMATRIX left = a, right = b;
    wineMultiply(&theirs, &a, &b);
    D3DXMatrixMultiply(&left, &left, &b);
    D3DXMatrixMultiply(&right, &a, &right);
    expectSameMatrix(left, theirs);
    expectSameMatrix(right, theirs);

    D3DXMatrixTranslation(&ours, 0.0536f, -0.12f, 0.5f);
    wineTranslation(&theirs, 0.0536f, -0.12f, 0.5f);
    expectSameMatrix(ours, theirs);
}

TEST(D3dxMath, NormalizeMatchesWine)
{
    auto wine3 = wineD3dxFunction(D3DXVec3Normalize, "D3DXVec3Normalize");
    auto wine4 = wineD3dxFunction(D3DXVec4Normalize, "D3DXVec4Normalize");
    ASSERT_NE(wine3, nullptr);
    ASSERT_NE(wine4, nullptr);
    const D3DXVECTOR4 cases[] = {
        {3, 4, 0, 0}, {0.9998766f, 0.0157073f, 0, 0}, {-1, 2, -3, 4}, {1e-3f, 0, 0, 0}, {100, 0, 100, 0}};
    for (const D3DXVECTOR4& v : cases) {
        SCOPED_TRACE(testing::Message() << v.x << "," << v.y << "," << v.z << "," << v.w);
        D3DXVECTOR4 ours4, theirs4;
        EXPECT_EQ(D3DXVec4Normalize(&ours4, &v), &ours4);
        wine4(&theirs4, &v);
        expectNear(&ours4.x, &theirs4.x, 4);

        D3DXVECTOR3 v3(v.x, v.y, v.z), ours3, theirs3;
        EXPECT_EQ(D3DXVec3Normalize(&ours3, &v3), &ours3);
        wine3(&theirs3, &v3);
        expectNear(&ours3.x, &theirs3.x, 3);
    }
}

// A zero vector has no direction. Wine gives zero for three components but NaN for
// four; ours gives zero for both, so nothing downstream turns into NaN.
TEST(D3dxMath, NormalizingZeroGivesZero)
{
    D3DXVECTOR3 zero3(0, 0, 0), out3(1, 1, 1);
    D3DXVECTOR4 zero4(0, 0, 0, 0), out4(1, 1, 1, 1);
    D3DXVec3Normalize(&out3, &zero3);
    D3DXVec4Normalize(&out4, &zero4);
    expectNear(&out3.x, &zero3.x, 3);
    expectNear(&out4.x, &zero4.x, 4);
}

} // namespace
