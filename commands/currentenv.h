// The current document's environment, or null while no document is current.
#pragma once
#include "engine/common/common.h"

inline LocalEnv* CurrentEnv() { return (_gLocalEnv && _gLocalEnv != &nullLocalEnv) ? _gLocalEnv : nullptr; }
