// The printer the program prints on: one print set-up record for the whole program (the chosen
// printer's names and settings), device contexts for that printer, the default printer as WIN.INI
// names it, the print set-up command, and keeping a record that follows the default printer in step
// with Windows. Drawings and estimates print through it.
//
// The record counts as set up once its first user made it; until a user picks a printer in the
// set-up dialog it follows the system's default printer. Every failure of the system's print dialog
// goes to the trace channel only.
#pragma once
#include <windows.h>
#include <string>

class TPrinter;

// The record. Its owner window follows the current document.
TPrinter& NVPrintSetupRecord();
// The set-up counter: the record counts as set up while it is above 0.
int NVPrintSetupCount();
// Clears the record, fills its standing values (flags PD_NOSELECTION | PD_NOPAGENUMS, one copy) and
// counts it as set up.
void InitPrintDlgRecord();
// Forgets the chosen printer: handles freed, counter 0 (as at program start).
void NVResetPrintSetup();

// Splits a WIN.INI device line ("device,driver,port") in place at its first two commas. 1 when it
// has three parts (the port keeps any further commas); 0 otherwise, with the parts that were found
// set and the others null.
int NVSplitDeviceLine(char* text, char** device, char** driver, char** port);
// The default printer from WIN.INI [windows] "device", read into the caller's 128 characters and
// split there.
enum : int { NV_DEVICE_LINE_SIZE = 128 };
int GetCurrPrintInfo(char* buffer, char** device, char** driver, char** port);

// A new device context for the chosen printer (the caller deletes it) in *dc, or null when no printer
// can be named. 0 only when the record was not set up yet and Windows has no default printer.
int GetPrinterDC(HDC* dc);

// The chosen printer's device name, at most 59 characters; empty when the record names none.
std::string NVPrinterDeviceName();
