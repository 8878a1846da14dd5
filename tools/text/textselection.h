// What the commands on selected texts share: walking the selection and the redraw of the
// selection's old and new areas.
#pragma once
#include <cstdint>
#include <vector>

// The selected entities in selection order (a copy: the commands change the selection as they go).
std::vector<int32_t> SelectedEntities();
// The selection's box as the start of the update area; false when nothing is selected.
bool BeginSelectionUpdate();
// Adds the selection's box as it is now and redraws the collected area.
void EndSelectionUpdate();
