/*
 * Keeps the program's callbacks for loading and opening drawings in pointers shared by the
 * functions below. The linking calls store what they are given, replacing what was there, and the
 * getters hand it back unchanged without calling it. A pointer is null until it has been linked,
 * so code that gets one has to test it before use.
 */
#include "engine/edit2/edit2links.h"

namespace {
NVLoadEngraveDocFn gLoadEngrave = nullptr;
NVOpenNorvaFn gOpenTemplate = nullptr;
NVOpenNorvaFn gOpenPSFile = nullptr;
NVLoadNorvaScriptFn gLoadScript = nullptr;
NVInitializePatternLoadEnvFn gPatternLoadEnv = nullptr;
}  // namespace

void NVLinkLoadEngraveDocCB(NVLoadEngraveDocFn callback) {
    NVTraceCall("NVLinkLoadEngraveDocCB");
    gLoadEngrave = callback;
}

void NVLinkOpenNorvaCB(NVOpenNorvaFn openTemplate, NVOpenNorvaFn openPSFile) {
    NVTraceCall("NVLinkOpenNorvaCB");
    gOpenTemplate = openTemplate;
    gOpenPSFile = openPSFile;
}

void NVLinkLF_LoadBinaryNorvaScriptDrawingCB(NVLoadNorvaScriptFn callback) {
    NVTraceCall("NVLinkLF_LoadBinaryNorvaScriptDrawingCB");
    gLoadScript = callback;
}

void NVLinkInitializePatternLoadEnvCB(NVInitializePatternLoadEnvFn callback) {
    NVTraceCall("NVLinkInitializePatternLoadEnvCB");
    gPatternLoadEnv = callback;
}

NVLoadEngraveDocFn NVGetLoadEngraveDocCB() { return gLoadEngrave; }
NVOpenNorvaFn NVGetOpenNorvaTemplateCB() { return gOpenTemplate; }
NVOpenNorvaFn NVGetOpenPSFileCB() { return gOpenPSFile; }
NVLoadNorvaScriptFn NVGetLoadNorvaScriptCB() { return gLoadScript; }
NVInitializePatternLoadEnvFn NVGetInitializePatternLoadEnvCB() { return gPatternLoadEnv; }
