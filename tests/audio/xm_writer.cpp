#include "xm_writer.h"

namespace {

class Out {
public:
    std::vector<uint8_t> bytes;

    void u8(unsigned v) { bytes.push_back(uint8_t(v)); }
    void u16(unsigned v)
    {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void u32(uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void text(const std::string& s, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            u8(i < s.size() ? uint8_t(s[i]) : 0);
    }
    void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
};

constexpr uint32_t kHeaderSize = 276;
constexpr uint32_t kInstrumentHeaderSize = 263;
constexpr uint32_t kSampleHeaderSize = 40;

void writeInstrument(Out& out, const XmSample& sample, size_t index, XmLayout* layout)
{
    if (layout)
        layout->instrumentHeaders.push_back(out.bytes.size());
    const size_t start = out.bytes.size();
    out.u32(kInstrumentHeaderSize);
    out.text("instrument " + std::to_string(index + 1), 22);
    out.u8(0);
    out.u16(1);  // one sample
    out.u32(kSampleHeaderSize);
    out.zeros(96);  // every note plays sample 0
    for (size_t i = 0; i < 12; ++i) {
        const bool used = i < sample.envelope.size();
        out.u16(used ? sample.envelope[i].first : 0);
        out.u16(used ? sample.envelope[i].second : 0);
    }
    out.zeros(48);  // panning envelope
    out.u8(unsigned(sample.envelope.size()));
    out.u8(0);
    out.u8(sample.sustainPoint < 0 ? 0 : unsigned(sample.sustainPoint));
    out.u8(0);
    out.u8(0);
    out.zeros(3);
    const unsigned envelopeOn = sample.envelope.empty() ? 0 : 1, sustainOn = sample.sustainPoint < 0 ? 0 : 2;
    out.u8(envelopeOn | sustainOn);
    out.u8(0);
    out.zeros(4);  // vibrato
    out.u16(sample.fadeout);
    out.zeros(kInstrumentHeaderSize - (out.bytes.size() - start));

    if (layout)
        layout->sampleHeaders.push_back(out.bytes.size());
    const bool loops = sample.loopLength > 0;
    out.u32(uint32_t(sample.pcm.size() * 2));
    out.u32(sample.loopStart * 2);
    out.u32(sample.loopLength * 2);
    out.u8(sample.volume);
    out.u8(0);                         // finetune
    out.u8((loops ? 1 : 0) | 0x10);    // forward loop, 16-bit
    out.u8(128);                       // centre
    out.u8(uint8_t(sample.relativeNote));
    out.u8(0);
    out.text("", 22);

    int16_t previous = 0;
    for (int16_t value : sample.pcm) {
        out.u16(uint16_t(value - previous));
        previous = value;
    }
}

} // namespace

std::vector<uint8_t> writeXm(const XmModule& module, XmLayout* layout)
{
    Out out;
    out.text("Extended Module: ", 17);
    out.text(module.name, 20);
    out.u8(0x1A);
    out.text("quillmere tests", 20);
    out.u16(0x0104);
    out.u32(kHeaderSize);
    out.u16(uint16_t(module.orders.size()));
    out.u16(module.restart);
    out.u16(module.channels);
    out.u16(uint16_t(module.patterns.size()));
    out.u16(uint16_t(module.instruments.size()));
    out.u16(1);  // linear frequencies
    out.u16(module.tempo);
    out.u16(module.bpm);
    for (size_t i = 0; i < 256; ++i)
        out.u8(i < module.orders.size() ? module.orders[i] : 0);

    for (const XmPattern& pattern : module.patterns) {
        if (layout)
            layout->patternHeaders.push_back(out.bytes.size());
        out.u32(9);
        out.u8(0);
        out.u16(pattern.rows);
        out.u16(uint16_t(pattern.cells.size() * 5));
        for (const XmCell& cell : pattern.cells) {
            out.u8(cell.note);
            out.u8(cell.instrument);
            out.u8(cell.volume);
            out.u8(cell.effect);
            out.u8(cell.parameter);
        }
    }

    // Each instrument: its header, its sample's header, the sample as deltas.
    for (size_t i = 0; i < module.instruments.size(); ++i)
        writeInstrument(out, module.instruments[i], i, layout);
    return out.bytes;
}
