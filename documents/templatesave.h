// Saving bitmap templates as raster files (command 175 and before a drawing is saved).
#pragma once
#include <windows.h>

// 1 when the file name part of the path starts with "_nv" (a working file of the program's).
int IsWorkingFileName(const char* path);
// The raster library's format for a template format code (any code without one of its own: BMP).
int TemplateLibraryFormat(short rasterCode);
// The JPEG quality of a compression value (0 to 100; 0 keeps the most).
int JpegQualityOf(int compression);
// Asks the JPEG compression value (0 to 100, what it was to start with); 1 on OK, the value then set.
int TNVGetJPEGCompressOption(HWND parent, short* compression);
// Writes the document's current template to the path in the template format; 1 saved, 0 failed or
// cancelled (the user was told why). The template and its entities then name the saved file.
int SaveTemplate(char* path, short rasterCode);
// Before a drawing is saved: each template whose pixels were edited or live only in a working file
// is offered for saving under a name of the user's. Always 1.
int SaveChangedTemplates();
