// The engine core library: the one header through which the program and the other engine libraries
// reach it.
#pragma once
#include <windows.h>
#include "engine/common/resmodule.h"
#include "engine/common/binio.h"
#include "engine/common/entities.h"
#include "engine/common/drawdb.h"
#include "engine/common/outline.h"
#include "engine/common/scriptfmt.h"
#include "engine/common/records.h"
#include "engine/common/filemsg.h"
#include "engine/common/saveerror.h"
