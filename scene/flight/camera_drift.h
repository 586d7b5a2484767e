// The camera's two slow drifts besides the flight path: its distance from the
// planet centre, and the sideways and vertical sway of the point it looks at.
// Each moves towards a random target in segments that ease in and out; times
// are in ticks.
#pragma once

class CameraDrift {
public:
    float zoomDistance, zoomTarget, zoomElapsed, zoomTimeLeft, zoomRate;
    float swayX, swayY, swayTargetX, swayTargetY, swayElapsed, swayTimeLeft, swayRateX, swayRateY;

    // The start of a run: a distance of 1.9 to 2.9, a first target and sway
    // offsets with their own targets, all from the random generator.
    void Initialize();
    // One frame of dt ticks of the distance drift, choosing the next target
    // when the segment is over. Targets lie between 1.4 and 5.0.
    void StepDistance(double dt);
    // One frame of dt ticks of the sway, choosing the next targets when the
    // segment is over.
    void StepSway(double dt);
    // How far the sway moves the look-at point: less when the camera is close.
    float TargetScale() const;

private:
    void StartDistanceSegment(float target, float durationScale);
    void StartSwayX(int attemptLimit);
    void StartSwayY(int attemptLimit);
};
