// The engine's data-driven dialog, as the shape and path dialogs build on it.
#pragma once
#include "tools/shapes/dialogstandin.h"  // the engine's own once it is merged: engine/common/common.h
