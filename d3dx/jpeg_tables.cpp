#include "d3dx/jpeg_tables.h"

namespace d3dx {

namespace {

constexpr uint8_t startOfImage = 0xD8, endOfImage = 0xD9, startOfScan = 0xDA;
constexpr uint8_t huffmanTables = 0xC4, quantisationTables = 0xDB, progressiveFrame = 0xC2;
constexpr size_t maxComponents = 4;

bool isRestart(uint8_t marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

// The markers that carry no length.
bool standsAlone(uint8_t marker)
{
    return marker == 0 || marker == 0x01 || marker == startOfImage || isRestart(marker);
}

// What the segments so far have defined. Numbers that stb_image refuses
// itself (a table class above 1, a table index above 3) are left to it.
struct Definitions {
    bool dc[4] = {}, ac[4] = {}, quantisation[4] = {};
    bool progressive = false;
    size_t components = 0;
    uint8_t componentIds[maxComponents] = {}, componentTables[maxComponents] = {};

    // DHT: tables of a class and index byte, 16 code counts and the codes' values.
    void defineHuffman(const uint8_t* segment, size_t length)
    {
        for (size_t at = 0; at + 17 <= length;) {
            const unsigned tableClass = segment[at] >> 4, index = segment[at] & 15;
            if (tableClass > 1 || index > 3)
                return;
            (tableClass == 0 ? dc : ac)[index] = true;
            size_t values = 0;
            for (size_t i = 1; i <= 16; ++i)
                values += segment[at + i];
            at += 17 + values;
        }
    }

    // DQT: tables of a precision and index byte and 64 values of 8 or 16 bits.
    void defineQuantisation(const uint8_t* segment, size_t length)
    {
        for (size_t at = 0; at < length;) {
            const unsigned precision = segment[at] >> 4, index = segment[at] & 15;
            const size_t values = precision == 0 ? 64 : 128;
            if (precision > 1 || index > 3 || at + 1 + values > length)
                return;
            quantisation[index] = true;
            at += 1 + values;
        }
    }

    // SOF: precision, height, width, component count, then each component's
    // id, sampling and quantisation table.
    void defineFrame(uint8_t marker, const uint8_t* segment, size_t length)
    {
        progressive = marker == progressiveFrame;
        components = 0;
        if (length < 6)
            return;
        for (size_t i = 0; i < segment[5] && i < maxComponents && 6 + 3 * i + 3 <= length; ++i) {
            componentIds[i] = segment[6 + 3 * i];
            componentTables[i] = segment[6 + 3 * i + 2];
            components = i + 1;
        }
    }

    bool quantisationDefinedFor(uint8_t componentId) const
    {
        for (size_t i = 0; i < components; ++i) {
            if (componentIds[i] == componentId)
                return componentTables[i] > 3 || quantisation[componentTables[i]];
        }
        return true; // a component the frame does not have: stb_image refuses the scan
    }

    // SOS: component count, then each component's selector and its DC and AC
    // table numbers, then the spectral range and approximation. A progressive
    // scan decodes with its DC tables only when it is the first pass over the
    // DC coefficients, and with its AC tables only when it covers AC
    // coefficients; a baseline scan decodes with both.
    bool coverScan(const uint8_t* header, size_t length) const
    {
        if (length < 1 || length < 1 + 2 * size_t(header[0]) + 3)
            return true;
        const size_t scanComponents = header[0];
        const unsigned spectralStart = header[1 + 2 * scanComponents];
        const unsigned approximationHigh = header[3 + 2 * scanComponents] >> 4;
        const bool usesDc = !progressive || (spectralStart == 0 && approximationHigh == 0);
        const bool usesAc = !progressive || spectralStart > 0;
        for (size_t i = 0; i < scanComponents; ++i) {
            const unsigned dcIndex = header[2 + 2 * i] >> 4, acIndex = header[2 + 2 * i] & 15;
            if ((usesDc && dcIndex < 4 && !dc[dcIndex]) || (usesAc && acIndex < 4 && !ac[acIndex]) ||
                !quantisationDefinedFor(header[1 + 2 * i]))
                return false;
        }
        return true;
    }
};

// The place just past a scan's entropy-coded data: its first 0xFF that is
// followed by neither a stuffed zero, nor fill, nor a restart marker.
size_t endOfEntropyData(const uint8_t* data, size_t size, size_t at)
{
    for (; at + 1 < size; ++at) {
        if (data[at] == 0xFF && data[at + 1] != 0 && data[at + 1] != 0xFF && !isRestart(data[at + 1]))
            return at;
    }
    return size;
}

} // namespace

bool jpegScansUseDefinedTables(const uint8_t* data, size_t size)
{
    Definitions defined;
    bool scanned = false;
    size_t at = 0;
    while (at < size) {
        // Bytes between segments are skipped, as are fill bytes before a marker.
        if (data[at] != 0xFF) {
            ++at;
            continue;
        }
        while (at < size && data[at] == 0xFF)
            ++at;
        if (at >= size)
            break;
        const uint8_t marker = data[at++];
        if (marker == endOfImage)
            return scanned;
        if (standsAlone(marker))
            continue;
        if (at + 2 > size)
            break;
        const size_t length = size_t(data[at]) << 8 | data[at + 1];
        if (length < 2 || at + length > size)
            break;
        const uint8_t* segment = data + at + 2;
        if (marker >= 0xC0 && marker <= progressiveFrame)
            defined.defineFrame(marker, segment, length - 2);
        else if (marker == huffmanTables)
            defined.defineHuffman(segment, length - 2);
        else if (marker == quantisationTables)
            defined.defineQuantisation(segment, length - 2);
        else if (marker == startOfScan && !defined.coverScan(segment, length - 2))
            return false;
        at += length;
        if (marker == startOfScan) {
            scanned = true;
            at = endOfEntropyData(data, size, at);
        }
    }
    return true;
}

} // namespace d3dx
