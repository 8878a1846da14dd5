// The engine's data-driven dialog, as the shape and path dialogs build on it.
#pragma once
#include "engine/common/common.h"
