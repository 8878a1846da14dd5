// The texts of the current drawing as numbered blocks of plain text, for the work that reads and
// replaces texts without the text tools (filling a layout template's texts). A text's lines are
// separated by a carriage return.
#pragma once

// Collects the texts of the drawing's layers (texts inside groups included) in drawing order; the
// number of blocks. The mode and flag are kept for the callers. Collecting again starts afresh.
int SCInitTextBlock(int mode, int flag);
// Copies block `index` into text (size bytes with its terminator; a longer text is cut). 1, or 0 for
// a block that does not exist.
int SCGetTextBlock(int index, char* text, int size);
// Gives block `index` the text, laid out again in its font. 1, or 0 when the block does not exist
// or the text cannot be stored.
int SCPutTextBlock(int index, const char* text);
// Forgets the collected blocks.
void SCTerminate();
