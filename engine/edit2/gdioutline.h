// Text turned into outlines with the system's outline fonts: the text's font (Arial when it names
// none) traced at its size, its lines, justification and angle kept. The program hands it to the
// format library (NVSetTextOutliner), so that texts of foreign drawings arrive as their letters.
#pragma once

#include "engine/common/entities.h"

void NVGdiTextOutliner(const TextData& text, NVOutline* out);
