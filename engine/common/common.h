// The engine core library: the one header through which the program and the other engine libraries
// reach it.
#pragma once
#include <windows.h>
#include "engine/common/resmodule.h"
#include "engine/common/records.h"
#include "engine/common/envcells.h"
#include "engine/common/functable.h"
#include "engine/common/fonts.h"
#include "engine/common/textstyle.h"
#include "engine/common/nvmath.h"
#include "engine/common/units.h"
#include "engine/common/screen.h"
#include "engine/common/messages.h"
#include "engine/common/files.h"
#include "engine/common/nvexport.h"
#include "engine/common/unavailable.h"
#include "engine/common/enginecmds.h"
#include "engine/common/prefdialog.h"
#include "engine/common/viewstate.h"
