// Stand-ins until the selection highlight code lands (see standins.h). No marks are drawn before it,
// so there are none to take off.
#include "engine/common/standins.h"

void ClearAllAttentions() {}
