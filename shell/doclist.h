// The document limit and the File menu bookkeeping the start-up needs.
#pragma once

enum : int { NV_MAX_DOCUMENTS = 4 };

// Counts the File menu's items at start-up (FileMenuCount).
void InitChildList();
// 1 when fewer than four documents are open; otherwise tells the user (resource string 12038) and 0.
int CheckDocLimit();
// Item count of the File menu as first seen; 0 until counted.
extern int FileMenuCount;
