// Text turned into outlines with the system's outline fonts: the text laid out by the engine's text
// layout (its font, Arial when it names none, at its size; its lines, justification, angle, arc and
// the letters' own values kept). The program hands it to the format library (NVSetTextOutliner), so
// that texts of foreign drawings arrive as their letters.
#pragma once

#include "engine/common/entities.h"

void NVGdiTextOutliner(const TextData& text, NVOutline* out);
