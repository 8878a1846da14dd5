// Layout templates: a native drawing opened as the start of a new one. The user fills in its texts
// over a picture of the layout, and the result is a new untitled drawing, so that saving it never
// writes over the template.
#pragma once

// Lets the user fill in the current drawing's texts in the auto-layout dialog. 1 when done (or the
// drawing has no texts), 0 when cancelled or the texts could not be put back.
int AutoLayoutDrawingTexts();
// The current document becomes a new untitled drawing (the next untitled name), modified, with
// nothing to undo.
void NVMakeLayoutUntitled();
