// The flight path: its reset, its segments, the bounds a long flight keeps, the
// direction and banked up vector it gives, and the bearing helpers.
#include "scene/flight/flight_angles.h"
#include "scene/flight/flight_path.h"
#include "tests/scene_flight/flight_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// The true pi, against the flight's own kPi.
constexpr double kTruePi = 3.14159265358979323846;

const unsigned kSeeds[] = {1, 42, 2024, 31337, 65535};

// A path just reset, with the generator seeded before its reset.
CFlightPath seededPath(unsigned seed)
{
    std::srand(seed);
    CFlightPath p;
    p.Reset();
    return p;
}

bool isSegmentLength(double length)
{
    for (double allowed : {1000.0, 1500.0, 2000.0, 2500.0, 3000.0}) {
        if (length == allowed)
            return true;
    }
    return false;
}

// What every freshly started segment must satisfy.
void expectSoundNewSegment(const CFlightPath& p)
{
    EXPECT_EQ(p.segmentTime, 0.0);
    EXPECT_TRUE(isSegmentLength(p.segmentLength)) << p.segmentLength;
    EXPECT_GT(std::fabs(p.longitudeSpeed), 0.0005);
    EXPECT_LE(std::fabs(p.longitudeSpeed), 0.002);
    bool allPositive = p.olderSpeed > 0 && p.previousSpeed > 0 && p.longitudeSpeed > 0;
    bool allNegative = p.olderSpeed < 0 && p.previousSpeed < 0 && p.longitudeSpeed < 0;
    EXPECT_FALSE(allPositive || allNegative)
        << p.olderSpeed << ", " << p.previousSpeed << ", " << p.longitudeSpeed;
    // The latitude aimed at lies within the limit.
    EXPECT_LE(std::fabs(p.latitude + p.latitudeSpeed * p.segmentLength), kLatitudeLimit + 1e-12);
    EXPECT_GE(p.bankAmount, 0.05);
    EXPECT_LE(p.bankAmount, 0.15);
}

TEST(FlightPath, ResetTakesExactlyTwoDrawsForLatitudeThenBank)
{
    for (unsigned seed : kSeeds) {
        SCOPED_TRACE(seed);
        std::srand(seed);
        int first = std::rand(), second = std::rand(), third = std::rand();

        CFlightPath p;
        p.longitude = p.longitudeSpeed = p.previousSpeed = p.olderSpeed = 7;
        p.segmentTime = p.segmentLength = p.latitudeSpeed = 7;
        std::srand(seed);
        p.Reset();

        EXPECT_EQ(p.longitude, 0.0);
        EXPECT_EQ(p.longitudeSpeed, 0.0);
        EXPECT_EQ(p.previousSpeed, 0.0);
        EXPECT_EQ(p.olderSpeed, 0.0);
        EXPECT_EQ(p.segmentTime, 0.0);
        EXPECT_EQ(p.segmentLength, 0.0);
        EXPECT_EQ(p.latitudeSpeed, 0.0);
        // The first draw spreads the latitude over the middle half of its range,
        // the second the bank over 0.05 to 0.15.
        EXPECT_NEAR(p.latitude, kLatitudeLimit * (first / 32767.0 - 0.5) / 2, 1e-15);
        EXPECT_NEAR(p.bankAmount, 0.05 + 0.1 * second / 32767.0, 1e-15);
        EXPECT_EQ(std::rand(), third);
    }
}

TEST(FlightPath, FirstAdvanceAfterResetStartsASegmentAtOnce)
{
    for (unsigned seed : kSeeds) {
        SCOPED_TRACE(seed);
        CFlightPath p = seededPath(seed);
        double latitude = p.latitude;
        p.Advance(0.25);
        expectSoundNewSegment(p);
        EXPECT_EQ(p.previousSpeed, 0.0);
        // Nothing moved: the old segment had no length.
        EXPECT_EQ(p.longitude, 0.0);
        EXPECT_EQ(p.latitude, latitude);
    }
}

TEST(FlightPath, ZeroTimeStepMovesNothing)
{
    CFlightPath midSegment = seededPath(5);
    for (int i = 0; i < 700; ++i)
        midSegment.Advance(1);
    CFlightPath atSegmentEnd = midSegment;
    atSegmentEnd.segmentTime = atSegmentEnd.segmentLength;

    for (const CFlightPath& start : {CFlightPath(), midSegment, atSegmentEnd}) {
        CFlightPath p = start;
        p.Advance(0);
        EXPECT_EQ(fieldsOf(p), fieldsOf(start));
    }
}

TEST(FlightPath, LatitudeIsHeldAtItsLimit)
{
    for (double speed : {1.0, -1.0}) {
        CFlightPath p;
        p.segmentLength = 1000;
        p.segmentTime = 500;
        p.latitudeSpeed = speed;
        p.Advance(1);
        EXPECT_EQ(p.latitude, std::copysign(kLatitudeLimit, speed));
    }
}

// With whole ticks a segment of length L moves the longitude by the sum of
// sin(pi t / L) over its ticks, close to 2 L / pi.
TEST(FlightPath, LongitudeEasesInAndOutOverASegment)
{
    for (unsigned seed : kSeeds) {
        SCOPED_TRACE(seed);
        CFlightPath p = seededPath(seed);
        p.longitude = 0.3;
        p.Advance(1);
        double speed = p.longitudeSpeed, length = p.segmentLength;
        int ticks = 0;
        do {
            p.Advance(1);
            ++ticks;
        } while (p.segmentTime != 0);
        EXPECT_EQ(ticks, length + 1);
        EXPECT_NEAR(p.longitude - 0.3, speed * 2 * length / kTruePi, std::fabs(speed) * 0.01);
    }
}

TEST(FlightPath, LongFlightsKeepTheirBounds)
{
    for (unsigned seed : kSeeds) {
        SCOPED_TRACE(seed);
        CFlightPath p = seededPath(seed);
        FrameTimes frameTimes(seed);
        int segments = 0;
        for (int frame = 0; frame < 400000 && !HasFailure(); ++frame) {
            double speedBefore = p.longitudeSpeed;
            p.Advance(frameTimes.next());
            ASSERT_LE(std::fabs(p.latitude), kLatitudeLimit);
            if (p.segmentTime == 0) {
                ++segments;
                expectSoundNewSegment(p);
                EXPECT_EQ(p.previousSpeed, speedBefore);
            }
        }
        // About 200000 ticks: dozens of segments of 1000 to 3000 ticks.
        EXPECT_GT(segments, 60);
    }
}

struct DirectionCase {
    double latitude, longitude;
    D3DXVECTOR3 expected;
};

TEST(FlightPath, SampleDirectionFollowsLatitudeAndLongitude)
{
    const float c15 = static_cast<float>(std::cos(kPi / 12)), s15 = static_cast<float>(std::sin(kPi / 12));
    const DirectionCase cases[] = {
        {0, 0, {1, 0, 0}},
        {0, 0.5, {0, 0, 1}},
        {0, 1, {-1, 0, 0}},
        {0, -0.5, {0, 0, -1}},
        {1.0 / 12, 0, {c15, s15, 0}},
        {-1.0 / 12, 0.5, {0, -s15, 1}}, // not of unit length
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.latitude << ", " << c.longitude);
        CFlightPath p;
        p.latitude = c.latitude;
        p.longitude = c.longitude;
        D3DXVECTOR3 direction, up;
        p.Sample(direction, up);
        EXPECT_NEAR(direction.x, c.expected.x, 1e-6);
        EXPECT_NEAR(direction.y, c.expected.y, 1e-6);
        EXPECT_NEAR(direction.z, c.expected.z, 1e-6);
    }
}

// The bank is upright at both ends of a segment, even where the sine of the
// flight's slightly large pi dips below zero.
TEST(FlightPath, UpIsVerticalAtTheEndsOfASegment)
{
    for (double segmentTime : {0.0, 999.0, 999.5, 1000.0, 1000.9}) {
        for (double speed : {0.001, -0.001}) {
            SCOPED_TRACE(testing::Message() << segmentTime << " speed " << speed);
            CFlightPath p;
            p.longitude = 0.3;
            p.segmentLength = 1000;
            p.segmentTime = segmentTime;
            p.longitudeSpeed = speed;
            p.bankAmount = 0.15;
            D3DXVECTOR3 direction, up;
            p.Sample(direction, up);
            EXPECT_EQ(up.x, 0.0f);
            EXPECT_EQ(up.y, 1.0f);
            EXPECT_EQ(up.z, 0.0f);
        }
    }
}

// Over a segment the up vector tilts furthest at the middle, by the segment's
// bank, to the side the longitude is moving towards.
TEST(FlightPath, BankSwellsToTheMiddleAndLeansIntoTheTurn)
{
    for (double longitude : {0.0, 0.3, -0.7, 1.2}) {
        for (double speed : {0.0015, -0.0008}) {
            SCOPED_TRACE(testing::Message() << "longitude " << longitude << " speed " << speed);
            CFlightPath p;
            p.longitude = longitude;
            p.latitude = 0.05;
            p.longitudeSpeed = speed;
            p.segmentLength = 1001;
            p.bankAmount = 0.12;
            float lowestUp = 2;
            double lowestAt = -1;
            for (double t = 0; t <= 1001; t += 1) {
                p.segmentTime = t;
                D3DXVECTOR3 direction, up;
                p.Sample(direction, up);
                ASSERT_NEAR(D3DXVec3Length(&up), 1.0f, 1e-6);
                if (up.y < lowestUp) {
                    lowestUp = up.y;
                    lowestAt = t;
                }
                if (up.x == 0 && up.z == 0)
                    continue; // upright at the ends
                // Sideways to the view direction, forwards along the motion.
                double lat = p.latitude * kPi, lon = p.longitude * kPi;
                double motionX = -std::cos(lat) * std::sin(lon) * speed, motionZ = std::cos(lon) * speed;
                EXPECT_NEAR(up.x * direction.x + up.z * direction.z, 0.0, 1e-6);
                EXPECT_GT(up.x * motionX + up.z * motionZ, 0.0);
            }
            EXPECT_EQ(lowestAt, 500);
            EXPECT_NEAR(lowestUp, std::cos(0.12 * kPi), 1e-6);
        }
    }
}

struct HeadingCase {
    D3DXVECTOR3 v;
    double expected;
};

TEST(FlightPath, HeadingIsTheBearingOfTheHorizontalPart)
{
    const HeadingCase cases[] = {
        {{0, 0, 1}, 0},
        {{1, 0, 0}, kTruePi / 2},
        {{0, 3, -2}, kTruePi},
        {{-1, 0, 0}, -kTruePi / 2},
        {{3, -5, 4}, std::atan2(3.0, 4.0)},
        {{-0.002f, 0.9f, -0.002f}, -3 * kTruePi / 4},
        {{0, 1, 0}, 0}, // straight up has no bearing
    };
    for (const HeadingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << ", " << c.v.y << ", " << c.v.z);
        EXPECT_NEAR(heading(c.v), c.expected, 1e-6);
    }
}

struct DegreesCase {
    double x, z, expected;
};

// The bearing counts from +x towards +z. Its pi is 3.14159, so results run a
// little large: 270 comes out as 270.0002.
TEST(FlightPath, HeadingDegreesCountsFromXTowardsZ)
{
    const DegreesCase cases[] = {
        {0, -1, 270}, // the first frame's Q when W points along +z
        {0, 1, 90},   // and along -z
        {1, 0, 0},
        {-1, 0, 180},
        {0.6, 0.8, 53.130102},
        {-0.6, 0.8, 126.869898},
        {-0.6, -0.8, 233.130102},
        {0.6, -0.8, 306.869898},
        {1.5, 0, 0}, // x beyond 1 is clamped
        {-1.5, -0.5, 180},
    };
    for (const DegreesCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        EXPECT_NEAR(headingDegrees(c.x, c.z), c.expected, 1e-3);
    }
}

} // namespace
