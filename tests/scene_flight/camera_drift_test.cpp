// The distance and sway drifts: their start, how they ease, and the bands a long
// run keeps them in.
#include "scene/flight/camera_drift.h"
#include "tests/scene_flight/flight_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// How far a new distance target may lie from the distance it starts from, and
// how the segment's duration is scaled.
struct StepBand {
    double minStep, maxStep, durationScale;
};

StepBand startBand(float distance)
{
    return distance > 2.25f ? StepBand{1.5, 3.0, 1.5} : StepBand{0.5, 1.5, 2.0};
}

StepBand segmentBand(float distance)
{
    if (distance > 4.0f)
        return {2.5, 5.0, 1.0};
    return distance > 2.5f ? StepBand{1.5, 3.5, 1.5} : StepBand{0.5, 2.5, 2.0};
}

void expectDistanceSegment(const CameraDrift& d, const StepBand& band)
{
    EXPECT_GE(d.zoomTarget, 1.4f);
    EXPECT_LE(d.zoomTarget, 5.0f);
    float step = std::fabs(d.zoomTarget - d.zoomDistance);
    EXPECT_GE(step, band.minStep);
    EXPECT_LT(step, band.maxStep);
    EXPECT_EQ(d.zoomElapsed, 0.0f);
    EXPECT_GE(d.zoomTimeLeft, 1500 * band.durationScale / 2 - 1e-3);
    EXPECT_LE(d.zoomTimeLeft, 4500 * band.durationScale / 2 + 1e-3);
    EXPECT_NEAR(d.zoomRate * d.zoomTimeLeft, d.zoomTarget - d.zoomDistance, 1e-5);
}

// Sway targets lie within 1.3 sideways and 1 vertically, 0.6 of that when the
// camera is close, and not too far from where the sway is.
void expectSwaySegment(const CameraDrift& d)
{
    float reach = d.zoomDistance < 2.25f ? 0.6f : 1.0f;
    EXPECT_LE(std::fabs(d.swayTargetX), 1.3f * reach + 1e-6f);
    EXPECT_LE(std::fabs(d.swayTargetY), 1.0f * reach + 1e-6f);
    EXPECT_LT(std::fabs(d.swayTargetX - d.swayX), 1.75f);
    EXPECT_LT(std::fabs(d.swayTargetY - d.swayY), 1.5f);
    EXPECT_EQ(d.swayElapsed, 0.0f);
    EXPECT_GE(d.swayTimeLeft, 2250.0f - 1e-3f);
    EXPECT_LE(d.swayTimeLeft, 6750.0f + 1e-3f);
    // One duration for both axes.
    EXPECT_NEAR(d.swayRateX * d.swayTimeLeft, d.swayTargetX - d.swayX, 1e-5);
    EXPECT_NEAR(d.swayRateY * d.swayTimeLeft, d.swayTargetY - d.swayY, 1e-5);
}

TEST(CameraDrift, InitializeStartsWithinTheStartBands)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        float firstFraction = std::rand() / 32767.0f;
        std::srand(seed);
        CameraDrift d;
        d.Initialize();
        // The distance comes from the first draw.
        EXPECT_NEAR(d.zoomDistance, 1.9f + firstFraction, 1e-6);
        expectDistanceSegment(d, startBand(d.zoomDistance));
        EXPECT_LE(std::fabs(d.swayX), 1.3f);
        EXPECT_LE(std::fabs(d.swayY), 1.1f);
        expectSwaySegment(d);
    }
}

// Within a segment a value moves from where it started towards its target,
// never past it.
bool between(float value, float from, float to)
{
    const float slack = 1e-5f;
    return value >= std::min(from, to) - slack && value <= std::max(from, to) + slack;
}

// A long run of the drifts with random frame times, one frame at a time, the
// distance step before the sway step as the scene runs them.
class DriftFlight {
public:
    explicit DriftFlight(unsigned seed) : frameTimes_(seed)
    {
        std::srand(seed);
        drift.Initialize();
    }
    void frame()
    {
        before = drift;
        double dt = frameTimes_.next();
        drift.StepDistance(dt);
        drift.StepSway(dt);
    }

    CameraDrift drift, before;

private:
    FrameTimes frameTimes_;
};

const unsigned kFlightSeeds[] = {3, 77, 1000};
constexpr int kFlightFrames = 300000; // about 150000 ticks

TEST(CameraDrift, DistanceKeepsItsBandsAndIsStillAtSegmentEnds)
{
    for (unsigned seed : kFlightSeeds) {
        SCOPED_TRACE(seed);
        DriftFlight flight(seed);
        const CameraDrift &d = flight.drift, &before = flight.before;
        float segmentStart = d.zoomDistance, segmentLength = d.zoomTimeLeft;
        int segments = 0;
        for (int frame = 0; frame < kFlightFrames && !HasFailure(); ++frame) {
            flight.frame();
            // Still for the first 300 ticks, and for the last 300 of a segment
            // long enough that its ease-in is over by then.
            if (before.zoomElapsed < 300 || (before.zoomTimeLeft < 300 && segmentLength >= 780)) {
                ASSERT_EQ(d.zoomDistance, before.zoomDistance)
                    << "elapsed " << before.zoomElapsed << " left " << before.zoomTimeLeft;
            }
            ASSERT_TRUE(between(d.zoomDistance, segmentStart, before.zoomTarget))
                << d.zoomDistance << " from " << segmentStart << " to " << before.zoomTarget;

            if (d.zoomElapsed == 0) {
                ++segments;
                expectDistanceSegment(d, segmentBand(d.zoomDistance));
                segmentStart = d.zoomDistance;
                segmentLength = d.zoomTimeLeft;
            }
        }
        EXPECT_GT(segments, 20);
    }
}

TEST(CameraDrift, SwayKeepsItsBands)
{
    for (unsigned seed : kFlightSeeds) {
        SCOPED_TRACE(seed);
        DriftFlight flight(seed);
        const CameraDrift &d = flight.drift, &before = flight.before;
        float startX = d.swayX, startY = d.swayY;
        int segments = 0;
        for (int frame = 0; frame < kFlightFrames && !HasFailure(); ++frame) {
            flight.frame();
            ASSERT_TRUE(between(d.swayX, startX, before.swayTargetX)) << d.swayX;
            ASSERT_TRUE(between(d.swayY, startY, before.swayTargetY)) << d.swayY;
            ASSERT_LE(std::fabs(d.swayX), 1.3f + 1e-5f);
            ASSERT_LE(std::fabs(d.swayY), 1.1f + 1e-5f);
            if (d.swayElapsed == 0) {
                ++segments;
                expectSwaySegment(d);
                startX = d.swayX;
                startY = d.swayY;
            }
        }
        EXPECT_GT(segments, 10);
    }
}

TEST(CameraDrift, ZeroTimeStepChangesNothing)
{
    std::srand(11);
    CameraDrift running;
    running.Initialize();
    for (int i = 0; i < 1000; ++i) {
        running.StepDistance(1);
        running.StepSway(1);
    }
    CameraDrift atSegmentEnds = running;
    atSegmentEnds.zoomTimeLeft = 0;
    atSegmentEnds.swayTimeLeft = 0;

    for (const CameraDrift& start : {running, atSegmentEnds}) {
        CameraDrift d = start;
        d.StepDistance(0);
        d.StepSway(0);
        EXPECT_EQ(fieldsOf(d), fieldsOf(start));
    }
}

struct EaseCase {
    float elapsed, timeLeft;
    double factor; // share of the full rate
};

TEST(CameraDrift, DistanceEasesInAndOut)
{
    const EaseCase cases[] = {
        {100, 2000, 0},
        {299.5f, 2000, 0},
        {390, 2000, std::sin(90 * 3.14 / 360)},
        {479, 2000, std::sin(179 * 3.14 / 360)},
        {600, 2000, 1},
        {600, 480, 1},
        {600, 400, std::sin(100 * 3.14 / 360)},
        {600, 299, 0},
        // A short segment: the elapsed side decides while it is under 480, even
        // within the last 300 ticks.
        {400, 350, std::sin(100 * 3.14 / 360)},
        {470, 290, std::sin(170 * 3.14 / 360)},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "elapsed " << c.elapsed << " left " << c.timeLeft);
        CameraDrift d{};
        d.zoomDistance = 3;
        d.zoomRate = 0.01f;
        d.zoomElapsed = c.elapsed;
        d.zoomTimeLeft = c.timeLeft;
        d.StepDistance(0.5);
        EXPECT_NEAR(d.zoomDistance, 3 + c.factor * 0.01 * 0.5, 1e-6);
        EXPECT_EQ(d.zoomElapsed, c.elapsed + 0.5f);
        EXPECT_EQ(d.zoomTimeLeft, c.timeLeft - 0.5f);
    }
}

TEST(CameraDrift, SwayEasesInAndOut)
{
    const EaseCase cases[] = {
        {45, 3000, std::sin(45 * 3.14 / 180)},
        {89, 3000, std::sin(89 * 3.14 / 180)},
        {200, 3000, 1},
        {200, 90, 1},
        {200, 45, std::sin(45 * 3.14 / 180)},
        {30, 40, std::sin(30 * 3.14 / 180)}, // the elapsed side decides first
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "elapsed " << c.elapsed << " left " << c.timeLeft);
        CameraDrift d{};
        d.swayX = 0.5f;
        d.swayY = -0.25f;
        d.swayRateX = 0.01f;
        d.swayRateY = -0.02f;
        d.swayElapsed = c.elapsed;
        d.swayTimeLeft = c.timeLeft;
        d.StepSway(0.5);
        EXPECT_NEAR(d.swayX, 0.5 + c.factor * 0.01 * 0.5, 1e-6);
        EXPECT_NEAR(d.swayY, -0.25 - c.factor * 0.02 * 0.5, 1e-6);
    }
}

TEST(CameraDrift, TargetScaleGrowsWithDistanceUpToOne)
{
    const std::pair<float, float> cases[] = {{1.4f, 0.37f}, {1.5f, 0.4f}, {2.5f, 0.7f},
                                             {3.4f, 0.97f}, {3.5f, 1.0f}, {5.0f, 1.0f}};
    for (const auto& [distance, scale] : cases) {
        CameraDrift d{};
        d.zoomDistance = distance;
        EXPECT_NEAR(d.TargetScale(), scale, 1e-6) << distance;
    }
}

} // namespace
