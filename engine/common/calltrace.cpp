/*
 * Holds one sink with its data; setting another replaces both.
 */
#include "engine/common/calltrace.h"

namespace {
NVCallTraceSink gSink = nullptr;
void* gSinkData = nullptr;
}

void NVSetCallTraceSink(NVCallTraceSink sink, void* data) {
    gSink = sink;
    gSinkData = data;
}

void NVTraceCall(const char* name) {
    if (gSink) gSink(name, gSinkData);
}
