// Quillmere.scr's saver object: it animates nothing, so it has no flight to start.
#include "shell/saver/saver.h"

VSaver::VSaver()
{
    currentSaver = this;
}
