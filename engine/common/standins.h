// Engine functions the view commands call whose real homes are being built elsewhere: the stand-ins go
// when those land (delete standins.h and standins.cpp then; the declarations are repeated there).
#pragma once

// Takes the current document's selection marks off the view.
void ClearAllAttentions();
