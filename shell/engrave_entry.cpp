// The engraving tool section of a drawing is passed over until the engraving tool database is built.
#include "shell/engrave.h"

int NV_LoadEngraveDocCallback(FILE*, long, long) { return 1; }
