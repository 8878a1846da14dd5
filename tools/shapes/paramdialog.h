// The engine's data-driven dialog, as the shape and path dialogs build on it. Until the engine's own
// (engine/common/genericdlg.h) is merged, the stand-in with the same names serves; then this include
// becomes "engine/common/common.h" and the stand-in goes.
#pragma once
#include "tools/shapes/dialogstandin.h"
