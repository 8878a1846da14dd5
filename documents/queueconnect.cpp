// The program's side of the link to the output queue program, started with the program.
#include "documents/docentry.h"
#include "engine/common/common.h"

void InitDDEConnect(HINSTANCE instance) { NVInitDDE(instance); }
