#include "shell/prefs.h"
#include "engine/common/common.h"

// The engine's reader is the one reader of the format, kept beside its writer.
int LoadPreferencesFrom(const char* path, PrefMem* prefs) { return NVReadPreferenceFile(path, prefs); }

int LoadPreferences() {
    NVTraceCall("LoadPreferences");
    return LoadPreferencesFrom(GetPreferenceFile(), gPrefs);
}

int CheckSystemConfig() {
    NVTraceCall("CheckSystemConfig");
    return 1;
}
