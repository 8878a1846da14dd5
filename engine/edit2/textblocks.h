// The texts of the current drawing as numbered blocks of plain text, for the work that reads and
// changes texts without the text tools: find and replace, spelling, filling a layout template. A
// block is a text's characters as bytes (a double-byte character two of them, lead byte first), its
// line breaks "\r\n", ending in a 0.
#pragma once

// Collects the texts of the selection (selectedOnly non-zero; texts inside selected groups too) or of
// the whole drawing (its layers, texts inside groups too) in drawing order; the number of blocks.
// The flag is kept for the callers. Collecting again starts afresh.
int SCInitTextBlock(int selectedOnly, int flag);
// Copies block `index` into text, a buffer of size bytes. 1; 0 for a block that does not exist or
// does not fit whole (text then holds an empty string: a block is never cut short).
int SCGetTextBlock(int index, char* text, int size);
// Gives block `index` the text: the characters kept keep their font, size, kerning and turn, new
// ones take those of the characters they replace (or stand beside) with the font's pair kerning, and
// the text is laid out again in its place. 1 (also when nothing changed); 0 when the block does not
// exist or the text cannot be stored (one with nothing to see, such as only spaces), and the text
// stays as it was. The caller makes it an undo step.
int SCPutTextBlock(int index, const char* text);
// Forgets the collected blocks.
void SCTerminate();
