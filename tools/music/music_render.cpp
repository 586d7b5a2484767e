#include "tools/music/music_render.h"

#include <xmp.h>

bool renderMusic(const std::string& path, double secondsPastWrap, MusicRendering& out, std::string& error)
{
    out = MusicRendering{};
    xmp_context context = xmp_create_context();
    if (xmp_load_module(context, path.c_str()) != 0) {
        xmp_free_context(context);
        error = "libxmp cannot load " + path;
        return false;
    }
    xmp_module_info module;
    xmp_get_module_info(context, &module);
    out.sequenceSeconds = module.seq_data[0].duration / 1000.0;

    bool ok = xmp_start_player(context, out.rate, 0) == 0;
    if (!ok) error = "libxmp cannot start playing " + path;
    const size_t limit = size_t(out.rate) * 600;
    const size_t past = size_t(secondsPastWrap * out.rate);
    bool wrapped = false;
    while (ok && (!wrapped || out.frames() < out.wrapFrame + past)) {
        if (xmp_play_frame(context) != 0) {
            error = "libxmp stopped playing " + path;
            ok = false;
            break;
        }
        xmp_frame_info frame;
        xmp_get_frame_info(context, &frame);
        // libxmp counts the loop on the first frame played from the restart position.
        if (frame.loop_count > 0 && !wrapped) {
            wrapped = true;
            out.wrapFrame = out.frames();
        }
        const int16_t* pcm = static_cast<const int16_t*>(frame.buffer);
        out.samples.insert(out.samples.end(), pcm, pcm + frame.buffer_size / 2);
        if (!wrapped && out.frames() > limit) {
            error = path + " does not wrap round within ten minutes";
            ok = false;
        }
    }
    xmp_end_player(context);
    xmp_release_module(context);
    xmp_free_context(context);
    return ok;
}
