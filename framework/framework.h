// The application framework: application object and message loop, windows and frames, the MDI frame,
// client and child, dialogs from resource templates, controls, the scroller, device contexts and GDI
// objects, printers and print jobs. Thin C++ over plain Win32.
#pragma once
#include "framework/geometry.h"
#include "framework/module.h"
#include "framework/window.h"
#include "framework/frame.h"
#include "framework/dialog.h"
#include "framework/controls.h"
#include "framework/scroller.h"
#include "framework/gdi.h"
#include "framework/printer.h"
#include "framework/tracking.h"
#include "framework/stacking.h"
