// The format library: the engine's editing commands and their dialogs, the drawing formats, text blocks
// and the cut/plot hand-off; the one header through which the program reaches it.
#pragma once
#include "engine/common/common.h"

// ---- drawing files: native and foreign formats ----------------------------------------------------
#include "engine/edit2/formats.h"
#include "engine/edit2/formatcalls.h"
