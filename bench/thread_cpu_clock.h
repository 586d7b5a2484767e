// The calling thread's processor time, finely enough to see a fraction of a
// millisecond per frame: the thread times Windows keeps move in whole ticks of
// 10 ms or more.
#pragma once

// Milliseconds of processor time the calling thread has used so far.
double threadCpuMs();
