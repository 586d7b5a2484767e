// Composes the piece and writes it as an XM module.
// Usage: qm_compose_music OUTPUT.xm
#include "tools/lib/byte_writer.h"
#include "tools/music/instruments.h"
#include "tools/music/score.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.xm\n", argv[0]);
        return 2;
    }
    XmModule module = composeScore();
    module.instruments = makeInstruments();
    writeFile(argv[1], encodeXm(module));
    return 0;
}
