#include "audio/module_player.h"

#include <xmp.h>

#include <cstring>

bool ModulePlayer::playsAt(unsigned rate) { return rate >= XMP_MIN_SRATE && rate <= XMP_MAX_SRATE; }

std::unique_ptr<ModulePlayer> ModulePlayer::load(const void* data, size_t size, const Options& options)
{
    xmp_context context = xmp_create_context();
    if (!context)
        return nullptr;
    if (xmp_load_module_from_memory(context, const_cast<void*>(data), long(size)) != 0) {
        xmp_free_context(context);
        return nullptr;
    }
    std::unique_ptr<ModulePlayer> player(new ModulePlayer(context, options));
    if (!player->start())
        return nullptr;
    return player;
}

ModulePlayer::ModulePlayer(void* context, const Options& options) : context_(context), options_(options) {}

ModulePlayer::~ModulePlayer()
{
    xmp_context context = static_cast<xmp_context>(context_);
    xmp_end_player(context);
    xmp_release_module(context);
    xmp_free_context(context);
}

// Ramping is libxmp's anti-click: it needs an interpolating mixer, and without
// it notes end on whatever sample value they reached.
bool ModulePlayer::start()
{
    xmp_context context = static_cast<xmp_context>(context_);
    if (xmp_start_player(context, int(options_.rate), 0) != 0)
        return false;
    xmp_set_player(context, XMP_PLAYER_INTERP, options_.ramp ? XMP_INTERP_SPLINE : XMP_INTERP_NEAREST);
    xmp_play_buffer(context, nullptr, 0, 0);  // forget the part of a frame left from before
    ended_ = false;
    return true;
}

void ModulePlayer::restart()
{
    xmp_end_player(static_cast<xmp_context>(context_));
    start();
}

bool ModulePlayer::render(int16_t* frames, size_t count)
{
    if (!ended_) {
        // A loop count of 0 never stops at the song's end; 1 stops after one pass.
        int result = xmp_play_buffer(static_cast<xmp_context>(context_), frames, int(count * 4), options_.loop ? 0 : 1);
        ended_ = result != 0;
    }
    if (ended_)
        std::memset(frames, 0, count * 4);
    return !ended_;
}
