// The program's help: a text file of topics made at build time (scripts/makehelp.py from
// shell/help/help.txt) beside the resource library, with an index of the topic of every command.
#pragma once
#include <windows.h>
#include <string>

// The help file beside the resource library ("norvane-help.txt"; its index ends in ".idx").
std::string NVHelpFilePath();
// The topic of a command as the help file has it (title, line, paragraphs); empty when none.
std::string NVCommandHelpText(const std::string& helpFile, const std::string& indexFile, int command);
// The process of the help viewer the program started, 0 when none runs.
DWORD NVHelpViewerProcess();
// Forgets the viewer (at the end of the program; the user's window stays).
void NVCloseHelpViewer();
