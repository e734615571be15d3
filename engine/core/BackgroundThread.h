#pragma once

namespace engine {

// Makes the calling thread one that works in the time the frames leave: the lowest priority and,
// on Linux, a batch thread, which the kernel does not let preempt the thread that wakes it. A
// worker that slept between jobs and was woken by a tap otherwise took the core from the main
// thread at once (1.5–6 ms of the tap's frame on a core both shared). Call it on the worker
// itself, never on the main thread.
void MakeBackgroundThread();

}  // namespace engine
