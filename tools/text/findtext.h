// Finding a string in a text block and replacing it there: what find and replace and the spelling
// check do to the bytes of a block. Standard C++ only.
#pragma once

// The bytes that end a whole word (tab and bytes above 127 are not among them).
extern const char kNVWordDelimiters[];

struct NVFindOptions {
    bool wholeWord = false;
    bool ignoreCase = false;
};

// Where the first acceptable match of what[0, whatLength) in text[0, length) at or after `from`
// starts; -1 when there is none. With whole word a match must start the text or follow a delimiter,
// and end the text or come before one; with ignore case the letters A to Z match their small forms.
int NVFindInText(const char* text, int length, int from, const char* what, int whatLength, NVFindOptions options);

// Puts `with` in place of the `length` bytes at `at` of the 0-ended text in a buffer of `size` bytes,
// moving the rest of the text. False, and the buffer as it was, when the text would no longer fit.
bool NVReplaceInBuffer(char* buffer, int size, int at, int length, const char* with);
