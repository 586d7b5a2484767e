// Identifiers of the programs' resources, shared by the resource scripts that
// bind them and the code that loads them, so plain definitions only. The
// configuration dialog's own identifiers are in settings/dialog/config_dialog_ids.h.
#pragma once

// Both programs: the icon of the saver windows and the display name in the
// system's screen-saver list (string table).
#define SAVER_ICON 101
#define DISPLAY_NAME_STRING 1

// The still picture a preview window shows, one number per program.
#define PREVIEW_BITMAP_LAUNCHER 246
#define PREVIEW_BITMAP_RENDERER 247

// The loading screen.
#define LOADING_BAR_PICTURE 234
#define LOADING_LOGO_PICTURE 235

// The sun's sprites.
#define SUN_GLOW_PICTURE 360
#define SUN_LONG_RAYS_PICTURE 361
#define SUN_SOFT_RAYS_PICTURE 362
#define SUN_CORE_PICTURE 363

// The lens flare: star bursts, then the glow discs and rings, numbered in a row.
#define FIRST_BURST_PICTURE 380
#define LAST_BURST_PICTURE 389
#define FIRST_FLARE_PICTURE 390
#define LAST_FLARE_PICTURE 395

// The sky and the planet.
#define STAR_MAP 400
#define PLANET_COLOUR_MAP 410
#define PLANET_NORMAL_MAP 412
#define PLANET_PROGRAMS 420
#define SKY_SPHERE_MESH 500
#define PLANET_SPHERE_MESH 501

// The music: the audio library and the module it plays, under names. A
// script takes a name as it stands (a quoted one would run into the file name
// before it); code takes it as text, through RESOURCE_NAME.
#define AUDIO_LIBRARY_RESOURCE BASS_DLL
#define MUSIC_RESOURCE MUSIC_FILE

#define RESOURCE_NAME(name) RESOURCE_NAME_TEXT(name)
#define RESOURCE_NAME_TEXT(name) #name
