// Whether the display can antialias a full-screen picture, asked of a
// short-lived Direct3D object.
#pragma once

#include "direct3d_loader.h"

enum class AntialiasingSupport { Unknown, Available, Unavailable };

// Available when the default adapter offers 2 or else 4 samples for a
// full-screen D16 depth buffer; Unknown when `create` is missing or makes no
// object.
AntialiasingSupport probeAntialiasing(Direct3DCreate9Function create);
