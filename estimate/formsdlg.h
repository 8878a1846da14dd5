// The forms dialog (template 6057) of the estimate sheet's Forms button: choose a form to load,
// delete one, export one as text, or load forms from another forms file (template 6056).
#pragma once
#include <windows.h>

#include "estimate/estforms.h"

enum : int {
  IDD_EST_EXPORT_NAME = 6055,
  IDD_EST_LOAD_FORMS = 6056,
  IDD_EST_FORMS = 6057,
};

// True when the dialog closed with OK; name (size bytes) is then the chosen form or empty. changed
// is set to 1 when forms were deleted or loaded.
bool DoForms(HWND parent, FormsInFileInfo* list, int* changed, char* name, int size);
