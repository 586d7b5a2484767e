// Keeps the program at most one frame ahead of the device. Without it the
// program queues frames as fast as it can issue them and then waits inside
// the driver's synchronisation, spinning a core, whenever it touches anything
// the device is still using; with it, the program sleeps until the frame
// before has been drawn and the device's time goes to drawing. Part of each
// frame is handed over early, so that the device is not idle meanwhile.
#pragma once

#include <d3d9.h>

// Hands the device what the frame has drawn so far, so that it draws while
// the program sends the rest. A device that draws in batches (a rasteriser
// without a graphics processor) otherwise starts on a frame only when it is
// presented, and sits idle while the frame's commands are prepared.
void startDrawing();

// Sleeps until the device has finished the frame presented before this one.
// Returns at once when there was no frame before, the device cannot tell, or
// the device is lost; gives up after half a second, and then waits for no
// frame of this device again.
void waitForPreviousFrame();

// Marks the end of the frame just presented, for the next wait.
void markFrameEnd();

// Sleeps until the device has done everything handed to it so far: a loading
// frame and the loads before it, which the next load would otherwise wait for
// spinning a core the device needs. The same limits as the wait above; a
// device that cannot tell or gives up once is not waited for again.
void waitForDevice();

// Lets go of the mark; before the device goes.
void releaseFramePacing();
