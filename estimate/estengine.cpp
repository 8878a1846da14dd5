/*
 * Passes each service call on through the table gEstEngine and supplies a fallback when the entry
 * is null. The wrappers that fill a caller's buffer write its last byte themselves, so an entry
 * that forgets the terminating zero still leaves a terminated text.
 */
#include "estimate/estengine.h"

EstEngineLink gEstEngine = {};

int EstLoadString(int id, char* buf, int size) {
  if (!buf || size <= 0) return 0;
  buf[0] = '\0';
  if (!gEstEngine.loadString) return 0;
  int n = gEstEngine.loadString(id, buf, size);
  buf[size - 1] = '\0';
  if (n < 0) {
    buf[0] = '\0';
    return 0;
  }
  // An entry may report the full length of a string it had to cut: 95 for an 80-byte buffer comes
  // back as 79.
  return n < size ? n : size - 1;
}

void EstShowWarning(int id) {
  if (gEstEngine.showWarning) gEstEngine.showWarning(id);
}

int EstUnitSystem() { return gEstEngine.unitSystem ? gEstEngine.unitSystem() : 0; }

double EstUnitFactor() { return gEstEngine.unitFactor ? gEstEngine.unitFactor() : 1.0; }

int EstUnitType() { return gEstEngine.unitType ? gEstEngine.unitType() : 1; }

int EstProgramPath(char* buf, int size) {
  if (!buf || size <= 0) return 0;
  buf[0] = '\0';
  int n = gEstEngine.programPath ? gEstEngine.programPath(buf, size) : EstHostProgramPath(buf, size);
  buf[size - 1] = '\0';
  if (n <= 0 || n >= size) {
    // A path the buffer could not hold is no path at all.
    buf[0] = '\0';
    return 0;
  }
  return n;
}

int EstAskPassword(const char* caption, char* typed, int size) {
  if (!typed || size <= 0) return 0;
  int ok = gEstEngine.askPassword ? gEstEngine.askPassword(caption, typed, size)
                                  : EstHostAskPassword(caption, typed, size);
  typed[size - 1] = '\0';
  return ok ? 1 : 0;
}
