// Faults in the planet's loading: the run goes on and ends cleanly. A run is
// the scene assembled, many frames composed, the scene released and then the
// device: the planet draws each pass it has everything for, the sky and
// the sun draw as ever, the assembler's messages are shown to the user, and
// every reference the scene took on the device is given back.
#include "host/device/device.h"
#include "scene/planet.h"
#include "scene/scene_objects.h"
#include "tests/scene_run/resource_loads.h"
#include "tests/scene_run/scene_fixture.h"
#include "tests/scene_run/scene_test_resources.h"
#include "tests/support/message_box_answers.h"
#include "tests/support/preview_window.h"

#include <ostream>
#include <string>

namespace {

ULONG referencesOf(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

enum class Fault { None, BrokenShaderText, ColourMapMissing, NormalMapMissing, DeclarationRefused };

struct FaultCase {
    Fault fault;
    const char* name;
    // The planet's passes drawn in each frame: surface, atmosphere.
    bool surface, atmosphere;
    // Parts of the texts of the message boxes shown, in order.
    std::vector<std::string> messages;
};

// Names a case in the test's output.
void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

class PlanetFaults : public SceneTest, public testing::WithParamInterface<FaultCase> {
protected:
    void TearDown() override { resourceLoads = ResourceLoads(); }

    // The ordinal of the planet's own vertex declaration among the device's
    // declarations of an assembly, found by assembling the scene once.
    int planetDeclarationOrdinal()
    {
        const std::size_t from = recording->calls.size();
        EXPECT_TRUE(saver.assembleScene());
        const auto declarations = callsOf(CallKind::CreateVertexDeclaration, from);
        int ordinal = -1;
        for (std::size_t i = 0; i < declarations.size(); ++i)
            if (declarations[i]->object == saver.planet->vertexDeclaration)
                ordinal = static_cast<int>(i);
        saver.releaseScene();
        saver.sceneEnabled = true;
        return ordinal;
    }

    void arm(Fault fault)
    {
        switch (fault) {
        case Fault::None: break;
        case Fault::BrokenShaderText: resourceLoads.substitutes[420] = BROKEN_PLANET_PROGRAMS; break;
        case Fault::ColourMapMissing: resourceLoads.substitutes[410] = ResourceLoads::missing; break;
        case Fault::NormalMapMissing: resourceLoads.substitutes[412] = ResourceLoads::missing; break;
        case Fault::DeclarationRefused: {
            const int ordinal = planetDeclarationOrdinal();
            ASSERT_GE(ordinal, 0);
            recording->faults.declarationsBeforeFailures = ordinal;
            recording->faults.declarationFailures = 1;
            break;
        }
        }
    }
};

TEST_P(PlanetFaults, TheRunGoesOnAndEndsCleanly)
{
    const FaultCase& c = GetParam();
    const ULONG referencesBefore = referencesOf(testDevice.get());
    arm(c.fault);
    if (HasFatalFailure())
        return;

    MessageBoxAnswers boxes;
    ASSERT_TRUE(saver.assembleScene());
    CPlanet& planet = *saver.planet;
    holdCamera(0.25, 0.0, 3.0f);
    sunAngle = static_cast<float>(0.25 * D3DX_PI + D3DX_PI + 0.6);
    recording->keepFrames = true;
    constexpr int frames = 30;
    for (int frame = 0; frame < frames; ++frame)
        saver.composeFrame(1.0);
    const PresentedFrame& last = recording->frames.back();
    keepPicture(last.pixels, last.width, last.height, (std::string("planet-fault-") + c.name + ".bmp").c_str());

    // The passes of every frame: the sky's sphere without a program, the
    // planet's with its programs, the sun's sprites.
    const auto begins = recording->indicesOf(CallKind::BeginScene);
    const std::size_t firstFrame = begins[begins.size() - frames];
    std::size_t sky = 0, surface = 0, atmosphere = 0;
    for (const RecordedCall* draw : meshPasses(firstFrame)) {
        const void* program = recording->objectAt(CallKind::SetVertexShader, 0, draw - recording->calls.data());
        sky += program == nullptr;
        surface += program != nullptr && program == planet.surfaceVertexShader;
        atmosphere += program != nullptr && program == planet.atmosphereVertexShader;
    }
    EXPECT_EQ(sky, static_cast<std::size_t>(frames));
    EXPECT_EQ(surface, c.surface ? frames : 0u);
    EXPECT_EQ(atmosphere, c.atmosphere ? frames : 0u);
    EXPECT_GE(callsOf(CallKind::DrawPrimitive, firstFrame).size(), static_cast<std::size_t>(frames * 14))
        << "the sun's sprites";

    const auto answered = boxes.answered();
    ASSERT_EQ(answered.size(), c.messages.size());
    for (std::size_t i = 0; i < answered.size(); ++i) {
        EXPECT_EQ(answered[i].caption, "Error") << "the system's caption";
        EXPECT_EQ(answered[i].owner, nullptr);
        EXPECT_NE(answered[i].text.find(c.messages[i]), std::string::npos) << answered[i].text;
    }

    saver.releaseScene();
    EXPECT_EQ(saver.planet, nullptr);
    device->Release();
    device = nullptr;
    EXPECT_NE(recording->next(CallKind::Released), Recording::none);
    EXPECT_EQ(referencesOf(testDevice.get()), referencesBefore - 1) << "references left on the device";
}

INSTANTIATE_TEST_SUITE_P(Planet, PlanetFaults,
    testing::Values(
        FaultCase{Fault::None, "none", true, true, {}},
        // Every program fails; the surface's pixel program shows no message.
        FaultCase{Fault::BrokenShaderText, "broken-shader-text", false, false,
                  {"line 7", "not the requested vs_1_1", "\"PS2_Atmosphere\" not found"}},
        FaultCase{Fault::ColourMapMissing, "colour-map-missing", false, true, {}},
        FaultCase{Fault::NormalMapMissing, "normal-map-missing", false, true, {}},
        FaultCase{Fault::DeclarationRefused, "declaration-refused", false, false, {}}),
    [](const testing::TestParamInfo<FaultCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            if (*p != '-')
                name += *p;
        return name;
    });

} // namespace
