// A call trace for tests: the engine's start-up and shutdown entry points report their names here,
// so that a test can check the order the program calls them in. Nothing is recorded, and nothing
// costs more than a test of one pointer, unless a test has installed a sink.
#pragma once

using NVCallTraceSink = void (*)(const char* name, void* data);

// Installs the sink (null removes it); data is handed back with every call.
void NVSetCallTraceSink(NVCallTraceSink sink, void* data);
void NVTraceCall(const char* name);
