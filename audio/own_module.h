// A reference to the library's own module, held while its output is open. A
// host that unloads the library without freeing it first then only drops its
// own reference: the mixing thread's code stays where it runs, and nothing
// has to be stopped or closed while the system's loader is unloading us.
#pragma once

// Takes one more reference to the module this code is in; null on failure.
void* referenceOwnModule();
// Drops a reference taken above (null: nothing).
void releaseOwnModule(void* module);
