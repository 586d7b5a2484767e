// Resource identifiers of the texture fixtures (RCDATA), for texture_fixtures.rc and the tests.
#pragma once

#define FIXTURE_SKY_DDS 1001          /* DXT5 64 x 32, one level, opaque */
#define FIXTURE_COLOUR_CHAIN_DDS 1002 /* DXT5 64 x 32, all 7 levels, opaque */
#define FIXTURE_GLOW_DDS 1003         /* DXT5 16 x 16, one level, with alpha */
#define FIXTURE_ARGB_DDS 1004         /* A8R8G8B8 16 x 8, with alpha */
#define FIXTURE_XRGB_DDS 1005         /* X8R8G8B8 16 x 8, junk in the unused byte */
#define FIXTURE_MAP_JPG 1006          /* JPEG 64 x 32 */
#define FIXTURE_SQUARE_JPG 1007       /* JPEG 32 x 32 */
#define FIXTURE_STRIP_JPG 1008        /* JPEG 64 x 4 */
#define FIXTURE_RAMP_BMP 1009         /* BMP 32 x 32, 8-bit grey ramp */
#define FIXTURE_RGB24_BMP 1010        /* BMP 6 x 5, 24-bit (rows padded) */
#define FIXTURE_RGB32_BMP 1011        /* BMP 8 x 4, 32-bit, the fourth byte zero */
#define FIXTURE_RGBA32_BMP 1012       /* BMP 8 x 4, 32-bit, alpha in the fourth byte */
#define FIXTURE_EMPTY 1013            /* no bytes at all */
#define FIXTURE_BITFIELDS_V5_BMP 1014 /* BMP 2 x 1, 32-bit bit fields with an alpha mask */
