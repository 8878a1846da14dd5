// The engine core library: the one header through which the program and the other engine libraries
// reach it.
#pragma once
#include <windows.h>
#include "engine/common/resmodule.h"
#include "engine/common/records.h"
#include "engine/common/envcells.h"
#include "engine/common/functable.h"
#include "engine/common/binio.h"
#include "engine/common/entities.h"
#include "engine/common/drawdb.h"
#include "engine/common/outline.h"
#include "engine/common/scriptfmt.h"
#include "engine/common/nvmath.h"
#include "engine/common/units.h"
#include "engine/common/screen.h"
#include "engine/common/messages.h"
#include "engine/common/files.h"
#include "engine/common/getcoord.h"
#include "engine/common/rubberbands.h"
#include "engine/common/prefs.h"
#include "engine/common/pathmeasure.h"
