// The format library's readers and writers as the program calls them: on the current document
// (NVGetFormatDocument), telling the user what went wrong. Readers take an open stream (the caller
// closes it) and read into the current work list as one undo step; writers take a path. Each returns
// 1 on success and 0 on failure, after a message that says why. Formats this library does not read or
// write say so and change nothing.
#pragma once
#include <cstdio>

// Readers by format code (kVec...).
int ReadCorelDraw(FILE* file);
int ReadIllustrator(FILE* file);
int ReadFreehand(FILE* file);
int ReadDXF(FILE* file);
int ReadNorvaScript(FILE* file, int merge);
int ReadDesignCADdc2(FILE* file);
int ReadDWG(FILE* file);
int ReadText(FILE* file);
int LF_ImportHPGL(FILE* file);
int ReadIK(FILE* file);
int ReadCMX(FILE* file);

// Writers.
int WriteCorelEPS(const char* path);
int WriteIllustrator(const char* path, int previewFlag);
int WriteDXF(const char* path);
int WriteNorvaScript(const char* path, int previewFlag);
int WriteDC2(const char* path);
int WriteDWG(const char* path);
int WriteHPGL(const char* path);
// The selection as a clip art file.
int CopyNorvaScript(const char* path, int previewFlag);

// By code: the reader or writer of that format, or the message that it is not supported.
int NVImportVectorFile(int code, FILE* file);
int NVExportVectorFile(int code, const char* path);
