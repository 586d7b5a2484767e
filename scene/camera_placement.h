// One frame's camera placement from the flight path and the drifts.
#pragma once

#include "scene/camera.h"
#include "scene/flight/camera_drift.h"
#include "scene/flight/flight_path.h"

// Moves the flight path on by dt ticks (the very first frame first runs it 200
// steps ahead so the picture starts in motion) and gives the unit direction W and
// the banked up vector U.
void advanceFlight(CFlightPath& path, double dt, bool firstFrame, D3DXVECTOR3& W, D3DXVECTOR3& U);

// Puts the camera at the drift's distance out along -W, looking at the swayed
// point near the centre with up U and a 45-degree field of view, and updates it.
void placeCamera(CCamera& camera, const CameraDrift& drift, const D3DXVECTOR3& W, const D3DXVECTOR3& U);
