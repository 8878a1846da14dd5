// The save, save as and revert commands and the saves they share with the close question: save
// under the document's own name (asking for one when it has none), save as in a chosen format, save
// only the selection as clip art, and go back to the saved file.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// Records of CMD_SAVEDOC and CMD_SAVEASDOC in the parameter block (their first four bytes are not ours).
struct SaveDocRecord {
    unsigned char head[4];
    int32_t previewFlag;  // > 0: write a preview into the native file
};
struct SaveAsDocRecord {
    unsigned char head[4];
    int32_t previewFlag;
    unsigned char reserved8[26];
    int32_t saveSelection;  // set by the save-as dialog function, cleared when used
};
#pragma pack(pop)
static_assert(sizeof(SaveDocRecord) == 8, "record of CMD_SAVEDOC");
static_assert(offsetof(SaveAsDocRecord, saveSelection) == 34 && sizeof(SaveAsDocRecord) == 38, "record of CMD_SAVEASDOC");

// Saves the current document under its own name (with its own preview flag); an untitled one asks
// for a name first (previewFlag is the dialog's starting value) and takes it. 1 saved, 0 not.
int SaveCurrentDrawing(int previewFlag);
// Asks for a clip art name and writes the selected objects there. Always 0.
int SaveSelectionAsClipArt(int previewFlag);
