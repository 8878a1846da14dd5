// Commands of this part of the program that are not built yet: each tells the user so and does nothing.
#include "commands/handlers.h"
#include "engine/common/unavailable.h"
#include "documents/docentry.h"
#include "engine/common/common.h"

int HF_SaveTemplateAs(FuncStatus* status, void*) { return NVCommandUnavailable(status); }

// What start-up hands to the engine from this part.
int OpenNorvaTemplate(char* path, short*) {
    if (path) path[0] = '\0';
    NVTellUnavailable();
    return 0;
}
