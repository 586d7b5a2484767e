// Our matrix stack against Wine's: the same sequences of operations, the same tops.
#include "tests/support/test_device.h"

#include <d3dx9math.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Step {
    std::string name;
    std::function<HRESULT(ID3DXMatrixStack*)> apply;
};

Step push()
{
    return {"Push", [](ID3DXMatrixStack* s) { return s->Push(); }};
}

Step pop()
{
    return {"Pop", [](ID3DXMatrixStack* s) { return s->Pop(); }};
}

Step loadIdentity()
{
    return {"LoadIdentity", [](ID3DXMatrixStack* s) { return s->LoadIdentity(); }};
}

Step translate(float x, float y, float z)
{
    return {"Translate", [=](ID3DXMatrixStack* s) { return s->Translate(x, y, z); }};
}

Step rotateLocal(D3DXVECTOR3 axis, float angle)
{
    return {"RotateAxisLocal", [=](ID3DXMatrixStack* s) { return s->RotateAxisLocal(&axis, angle); }};
}

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

ID3DXMatrixStack* wineStack()
{
    auto create = wineD3dxFunction(D3DXCreateMatrixStack, "D3DXCreateMatrixStack");
    ID3DXMatrixStack* stack = nullptr;
    if (create && FAILED(create(0, &stack)))
        stack = nullptr;
    return stack;
}

void expectSameTop(ID3DXMatrixStack* ours, ID3DXMatrixStack* theirs)
{
    const float* a = &ours->GetTop()->_11;
    const float* b = &theirs->GetTop()->_11;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], 2e-5f * std::max(1.0f, std::fabs(b[i]))) << "element " << i;
}

TEST(D3dxMatrixStack, SequencesMatchWine)
{
    const D3DXVECTOR3 view(0.3f, -0.4f, 0.866f), up(0, 1, 0), tilted(1, 1, 0);
    const Sequence sequences[] = {
        {"a sun sprite: rotate about the view axis, then move to the sun",
         {push(), rotateLocal(view, 1.1f), translate(50 * std::cos(0.7f), 0, 50 * std::sin(0.7f)), pop()}},
        {"loading-screen quads", {push(), translate(0, 0, 0.5f), pop(), push(), translate(0, -0.12f, 0.5f), pop()}},
        {"translate before rotating locally",
         {translate(1, 2, 3), rotateLocal(up, 0.5f), rotateLocal(tilted, -2.0f), translate(-4, 0.5f, 6)}},
        {"nested pushes keep each level",
         {translate(1, 0, 0), push(), rotateLocal(up, 1.0f), push(), translate(0, 2, 0), pop(), translate(0, 0, 3),
          pop(), translate(0, 0, 1)}},
        {"load identity replaces only the top", {translate(5, 5, 5), push(), loadIdentity(), translate(1, 0, 0), pop()}},
        {"popping the bottom entry", {translate(2, 0, 0), pop(), pop(), translate(0, 3, 0), push(), pop(), pop()}},
    };

    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        ID3DXMatrixStack* ours = nullptr;
        ASSERT_EQ(D3DXCreateMatrixStack(0, &ours), S_OK);
        ID3DXMatrixStack* theirs = wineStack();
        ASSERT_NE(theirs, nullptr);
        expectSameTop(ours, theirs);
        for (size_t i = 0; i < sequence.steps.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "after step " << i << " " << sequence.steps[i].name);
            EXPECT_EQ(sequence.steps[i].apply(ours), sequence.steps[i].apply(theirs));
            expectSameTop(ours, theirs);
        }
        EXPECT_EQ(ours->Release(), 0u);
        theirs->Release();
    }
}

TEST(D3dxMatrixStack, StartsAtIdentityAndCountsReferences)
{
    ID3DXMatrixStack* stack = nullptr;
    ASSERT_EQ(D3DXCreateMatrixStack(0, &stack), S_OK);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_TRUE(*stack->GetTop() == identity);

    IUnknown* unknown = nullptr;
    ASSERT_EQ(stack->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(stack));
    void* other = &identity;
    EXPECT_EQ(stack->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(stack->AddRef(), 3u);
    EXPECT_EQ(stack->Release(), 2u);
    unknown->Release();
    EXPECT_EQ(stack->Release(), 0u);
}

} // namespace
