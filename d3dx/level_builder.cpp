#include "d3dx/level_builder.h"

#include "d3dx/dxt5_decode.h"
#include "d3dx/dxt5_encode.h"
#include "d3dx/dxt5_layout.h"

#include <cstring>

namespace d3dx {

namespace {

class LevelBuilder {
public:
    LevelBuilder(const SourceImage& source, const std::vector<TargetLevel>& levels, const LevelFormat& format)
        : source_(source), levels_(levels), format_(format), compressed_(format.format == D3DFMT_DXT5)
    {
    }

    bool build()
    {
        for (size_t i = 0; i < levels_.size(); ++i) {
            if (!buildLevel(i))
                return false;
        }
        return true;
    }

private:
    const ConstPixelRect* storedLevel(size_t i) const
    {
        return source_.levelOfSize(levels_[i].width, levels_[i].height);
    }

    bool buildLevel(size_t i)
    {
        const TargetLevel& level = levels_[i];
        const ConstPixelRect* stored = storedLevel(i);
        bool copyBlocks = stored && compressed_ && source_.compressed;
        if (copyBlocks)
            copyStoredBlocks(*stored, level);

        // The level's pixels are wanted to fill it, or to filter the next level from.
        bool nextIsFiltered = i + 1 < levels_.size() && !storedLevel(i + 1);
        if (copyBlocks && !nextIsFiltered)
            return true;

        PixelRect pixels = compressed_ ? scratch_[i % 2].resize(level.width, level.height)
                                       : PixelRect{level.bits, level.width, level.height, level.pitch};
        if (stored)
            convertStored(*stored, pixels);
        else if (!filterFromAbove(i, pixels))
            return false;
        if (compressed_ && !copyBlocks)
            encodeDxt5(pixels, level.bits, level.pitch);
        above_ = pixels;
        return true;
    }

    static void copyStoredBlocks(const ConstPixelRect& stored, const TargetLevel& level)
    {
        size_t rowBytes = dxt5BlocksAcross(level.width) * dxt5BlockBytes;
        for (unsigned row = 0; row < dxt5BlocksAcross(level.height); ++row)
            std::memcpy(level.bits + row * level.pitch, stored.row(row), rowBytes);
    }

    void convertStored(const ConstPixelRect& stored, PixelRect pixels) const
    {
        if (source_.compressed)
            decodeDxt5(stored.bits, stored.pitch, pixels);
        else
            convertToArgb(stored, source_.order, pixels);
    }

    bool filterFromAbove(size_t i, PixelRect pixels)
    {
        if (i > 0)
            return resample(above_, pixels, format_.mipFilter);

        // The top level: filter the source's largest level, then put its channels in order.
        ConstPixelRect top = source_.levels.front();
        if (source_.compressed) {
            PixelRect decoded = sourcePixels_.resize(top.width, top.height);
            decodeDxt5(top.bits, top.pitch, decoded);
            top = decoded;
        }
        if (!resample(top, pixels, format_.filter))
            return false;
        convertToArgb(pixels, source_.compressed ? ChannelOrder::Bgra : source_.order, pixels);
        return true;
    }

    const SourceImage& source_;
    const std::vector<TargetLevel>& levels_;
    LevelFormat format_;
    bool compressed_;
    PixelBuffer scratch_[2]; // a compressed level's pixels and those of the level above
    PixelBuffer sourcePixels_;
    ConstPixelRect above_;
};

} // namespace

bool buildLevels(const SourceImage& source, const std::vector<TargetLevel>& levels, const LevelFormat& format)
{
    return LevelBuilder(source, levels, format).build();
}

} // namespace d3dx
