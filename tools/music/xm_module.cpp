#include "tools/music/xm_module.h"

#include "tools/lib/byte_writer.h"

namespace {

void fixedText(ByteWriter& out, const std::string& text, size_t size)
{
    for (size_t i = 0; i < size; ++i) out.u8(i < text.size() ? uint8_t(text[i]) : 0);
}

// A cell with every field present is stored whole; otherwise a byte with the
// top bit set says which fields follow.
void packCell(ByteWriter& out, const XmCell& c)
{
    const uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.parameter};
    uint8_t mask = 0;
    for (int i = 0; i < 5; ++i) {
        if (fields[i]) mask |= uint8_t(1 << i);
    }
    if (mask != 0x1f) out.u8(0x80 | mask);
    for (int i = 0; i < 5; ++i) {
        if (mask & (1 << i)) out.u8(fields[i]);
    }
}

void writePattern(ByteWriter& out, const XmPattern& pattern, int channels)
{
    if (pattern.cells.size() != size_t(pattern.rows) * channels) fail("pattern size does not match its rows");
    ByteWriter packed;
    for (const XmCell& cell : pattern.cells) packCell(packed, cell);
    out.u32(9); // header length
    out.u8(0);  // packing type
    out.u16(uint16_t(pattern.rows));
    out.u16(uint16_t(packed.size()));
    out.append(packed.bytes());
}

void writeInstrumentHeader(ByteWriter& out, const XmInstrument& instrument)
{
    if (instrument.volumeEnvelope.size() > 12) fail("an envelope has at most 12 points");
    const size_t start = out.size();
    out.u32(263); // header size
    fixedText(out, instrument.name, 22);
    out.u8(0);  // type
    out.u16(1); // samples
    out.u32(40); // sample header size
    out.zeros(96); // every note plays sample 0
    for (size_t i = 0; i < 12; ++i) {
        XmEnvelopePoint p = i < instrument.volumeEnvelope.size() ? instrument.volumeEnvelope[i] : XmEnvelopePoint{0, 0};
        out.u16(p.tick);
        out.u16(p.value);
    }
    out.zeros(48); // panning envelope
    const bool hasEnvelope = !instrument.volumeEnvelope.empty();
    const bool sustains = hasEnvelope && instrument.sustainPoint >= 0;
    out.u8(uint8_t(instrument.volumeEnvelope.size()));
    out.u8(0);
    out.u8(uint8_t(sustains ? instrument.sustainPoint : 0));
    out.zeros(2); // volume loop
    out.zeros(3); // panning sustain and loop
    out.u8(uint8_t((hasEnvelope ? 1 : 0) | (sustains ? 2 : 0)));
    out.u8(0);    // panning envelope off
    out.zeros(4); // no auto-vibrato
    out.u16(instrument.fadeout);
    out.zeros(263 - (out.size() - start));
}

void writeSampleHeader(ByteWriter& out, const XmInstrument& instrument)
{
    const XmSample& s = instrument.sample;
    out.u32(uint32_t(s.data.size() * 2));
    out.u32(s.loopStart * 2);
    out.u32(s.loopLength * 2);
    out.u8(s.volume);
    out.u8(uint8_t(s.finetune));
    out.u8(uint8_t((s.loopLength ? 1 : 0) | 0x10)); // forward loop, 16-bit
    out.u8(s.panning);
    out.u8(uint8_t(s.relativeNote));
    out.u8(0); // delta-encoded
    fixedText(out, instrument.name, 22);
}

void writeSampleData(ByteWriter& out, const XmSample& sample)
{
    int16_t previous = 0;
    for (int16_t v : sample.data) {
        out.u16(uint16_t(v - previous));
        previous = v;
    }
}

} // namespace

std::vector<uint8_t> encodeXm(const XmModule& m, XmLayout* layout)
{
    if (m.order.empty() || m.order.size() > 256) fail("the order list holds 1 to 256 entries");
    ByteWriter out;
    out.text("Extended Module: ");
    fixedText(out, m.name, 20);
    out.u8(0x1a);
    fixedText(out, "qm_music", 20);
    out.u16(0x0104);
    out.u32(276); // header size from here on
    out.u16(uint16_t(m.order.size()));
    out.u16(uint16_t(m.restartPosition));
    out.u16(uint16_t(m.channels));
    out.u16(uint16_t(m.patterns.size()));
    out.u16(uint16_t(m.instruments.size()));
    out.u16(1); // linear frequency table
    out.u16(uint16_t(m.speed));
    out.u16(uint16_t(m.bpm));
    for (size_t i = 0; i < 256; ++i) out.u8(i < m.order.size() ? m.order[i] : 0);
    auto mark = [&](std::vector<size_t> XmLayout::*part) {
        if (layout) (layout->*part).push_back(out.size());
    };
    for (const XmPattern& p : m.patterns) {
        mark(&XmLayout::patternHeaders);
        writePattern(out, p, m.channels);
    }
    for (const XmInstrument& instrument : m.instruments) {
        mark(&XmLayout::instrumentHeaders);
        writeInstrumentHeader(out, instrument);
        mark(&XmLayout::sampleHeaders);
        writeSampleHeader(out, instrument);
        writeSampleData(out, instrument.sample);
    }
    return out.bytes();
}
