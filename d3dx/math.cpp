// The D3DX maths the scene uses, on 32-bit floats with D3DX's conventions: row
// vectors multiplied on the left (v' = v M), so a product A B applies A first, and
// translations in the fourth row. The headers inline the rest (dot, cross, length,
// identity).
#include <d3dx9math.h>

#include <cmath>

extern "C" {

D3DXVECTOR3* WINAPI D3DXVec3Normalize(D3DXVECTOR3* pout, const D3DXVECTOR3* pv)
{
    FLOAT length = D3DXVec3Length(pv);
    // A zero vector has no direction; D3DX gives the zero vector back.
    *pout = length == 0.0f ? D3DXVECTOR3(0.0f, 0.0f, 0.0f) : *pv / length;
    return pout;
}

D3DXVECTOR4* WINAPI D3DXVec4Normalize(D3DXVECTOR4* pout, const D3DXVECTOR4* pv)
{
    FLOAT length = D3DXVec4Length(pv);
    *pout = length == 0.0f ? D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f) : *pv / length;
    return pout;
}

D3DXMATRIX* WINAPI D3DXMatrixMultiply(D3DXMATRIX* pout, const D3DXMATRIX* pm1, const D3DXMATRIX* pm2)
{
    D3DXMATRIX product; // pout may be either factor
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            product.m[row][column] = pm1->m[row][0] * pm2->m[0][column] + pm1->m[row][1] * pm2->m[1][column] +
                                     pm1->m[row][2] * pm2->m[2][column] + pm1->m[row][3] * pm2->m[3][column];
        }
    }
    *pout = product;
    return pout;
}

D3DXMATRIX* WINAPI D3DXMatrixTranslation(D3DXMATRIX* pout, FLOAT x, FLOAT y, FLOAT z)
{
    D3DXMatrixIdentity(pout);
    pout->_41 = x;
    pout->_42 = y;
    pout->_43 = z;
    return pout;
}

D3DXMATRIX* WINAPI D3DXMatrixRotationY(D3DXMATRIX* pout, FLOAT angle)
{
    FLOAT sine = std::sin(angle), cosine = std::cos(angle);
    D3DXMatrixIdentity(pout);
    pout->_11 = cosine;
    pout->_13 = -sine;
    pout->_31 = sine;
    pout->_33 = cosine;
    return pout;
}

// Rotation by angle about the (normalised) axis, clockwise when looking along the
// axis towards the origin in D3D's left-handed space, as D3DX does.
D3DXMATRIX* WINAPI D3DXMatrixRotationAxis(D3DXMATRIX* pout, const D3DXVECTOR3* pv, FLOAT angle)
{
    D3DXVECTOR3 axis;
    D3DXVec3Normalize(&axis, pv);
    FLOAT sine = std::sin(angle), cosine = std::cos(angle), rest = 1.0f - cosine;
    FLOAT x = axis.x, y = axis.y, z = axis.z;
    D3DXMatrixIdentity(pout);
    pout->_11 = rest * x * x + cosine;
    pout->_12 = rest * x * y + sine * z;
    pout->_13 = rest * x * z - sine * y;
    pout->_21 = rest * y * x - sine * z;
    pout->_22 = rest * y * y + cosine;
    pout->_23 = rest * y * z + sine * x;
    pout->_31 = rest * z * x + sine * y;
    pout->_32 = rest * z * y - sine * x;
    pout->_33 = rest * z * z + cosine;
    return pout;
}

// The view from eye towards at: the camera's right, up and forward axes become the
// columns, and the eye moves to the origin.
D3DXMATRIX* WINAPI D3DXMatrixLookAtLH(D3DXMATRIX* pout, const D3DXVECTOR3* peye, const D3DXVECTOR3* pat,
                                      const D3DXVECTOR3* pup)
{
    D3DXVECTOR3 forward, right(0.0f, 0.0f, 0.0f), up; // the inline cross product skips null inputs
    D3DXVECTOR3 towards = *pat - *peye;
    D3DXVec3Normalize(&forward, &towards);
    D3DXVec3Cross(&right, pup, &forward);
    D3DXVec3Normalize(&right, &right);
    D3DXVec3Cross(&up, &forward, &right);

    D3DXMatrixIdentity(pout);
    const D3DXVECTOR3* axes[3] = {&right, &up, &forward};
    for (int column = 0; column < 3; ++column) {
        pout->m[0][column] = axes[column]->x;
        pout->m[1][column] = axes[column]->y;
        pout->m[2][column] = axes[column]->z;
        pout->m[3][column] = -D3DXVec3Dot(axes[column], peye);
    }
    return pout;
}

// Left-handed perspective: depth 0 at zn and 1 at zf, w = view-space z.
D3DXMATRIX* WINAPI D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pout, FLOAT fovy, FLOAT aspect, FLOAT zn, FLOAT zf)
{
    FLOAT yScale = 1.0f / std::tan(fovy / 2.0f);
    D3DXMatrixIdentity(pout);
    pout->_11 = yScale / aspect;
    pout->_22 = yScale;
    pout->_33 = zf / (zf - zn);
    pout->_34 = 1.0f;
    pout->_43 = -zn * zf / (zf - zn);
    pout->_44 = 0.0f;
    return pout;
}

} // extern "C"
