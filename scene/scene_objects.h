// The scene's single objects of a run, beside the saver object's own members.
#pragma once

#include "scene/camera.h"

extern CCamera* camera;
// Places the sun and lights the planet; drifts every frame.
extern float sunAngle;
// Until the first frame of the run has been composed.
extern bool firstFrame;
