// Defines, once for the library, the interface identifiers that the D3DX and
// Direct3D headers only declare (they are selectany, so another definition
// elsewhere does no harm).
#include <initguid.h>

#include <d3dx9.h>
