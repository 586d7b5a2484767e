#include "d3dx/image_resample.h"

#include "d3dx/parallel.h"
#include "d3dx/resample_kernels.h"

#include <atomic>

#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>

namespace d3dx {

namespace {

// stb_image_resize, band by band: each band computes its own rows of the whole
// image's result (same scale, shifted), so the bands join seamlessly.
bool resampleWithStb(ConstPixelRect source, PixelRect target, stbir_filter filter)
{
    std::atomic<bool> succeeded{true};
    float scaleX = float(target.width) / source.width;
    float scaleY = float(target.height) / source.height;
    forEachBand(target.height, size_t(source.width) * source.height / target.height * 4,
                [&](unsigned first, unsigned last) {
                    int done = stbir_resize_subpixel(
                        source.bits, int(source.width), int(source.height), int(source.pitch), target.row(first),
                        int(target.width), int(last - first), int(target.pitch), STBIR_TYPE_UINT8, 4,
                        STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, filter, filter,
                        STBIR_COLORSPACE_LINEAR, nullptr, scaleX, scaleY, 0.0f, float(first));
                    if (!done)
                        succeeded = false; // its working memory could not be had
                });
    return succeeded;
}

} // namespace

bool resample(ConstPixelRect source, PixelRect target, ResampleFilter filter)
{
    switch (filter) {
    case ResampleFilter::Point:
        resamplePoint(source, target);
        return true;
    case ResampleFilter::Linear:
        resampleLinear(source, target);
        return true;
    case ResampleFilter::Triangle:
        if (!halvesOrKeeps(source, target))
            return resampleWithStb(source, target, STBIR_FILTER_TRIANGLE);
        halveWithTent(source, target);
        return true;
    case ResampleFilter::Box:
        if (!halvesOrKeeps(source, target))
            return resampleWithStb(source, target, STBIR_FILTER_BOX);
        halveWithBox(source, target);
        return true;
    }
    return false;
}

} // namespace d3dx
