// Printers and print jobs over plain Win32.
//
// TPrinter holds a print-dialog record (PRINTDLG) with the handles of the chosen printer's names
// (DEVNAMES) and settings (DEVMODE), runs the print and set-up dialogs over it and makes device
// contexts for the printer it names. TPrintout is one print job on a printer's device context: the
// document and its pages, with the spooler's result of every step.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <string>

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    PRINTDLGA Data;

    // Runs the print dialog on the record with `flags` added to its standing flags, which it has again
    // afterwards; false when it failed or was cancelled (ExtendedError tells which).
    bool Dialog(DWORD flags);
    // The common dialog's error of the last failed Dialog (0 for a cancel).
    DWORD ExtendedError() const { return LastError; }
    // Frees the names and settings blocks and forgets them.
    void FreeHandles();
    // Clears the whole record, the handles freed first.
    void Clear();

    // The names the DEVNAMES block holds; false without one.
    struct Names {
        std::string driver, device, port;
        bool isDefault = false;
    };
    bool GetNames(Names* names) const;
    // A device context for the printer the record names, with its settings when it has them; null
    // without names or when Windows refuses it. The caller deletes it.
    HDC CreateDC() const;

    // The function Dialog calls in place of PrintDlgA and the one it asks for the error, so that tests
    // can stand in for the system's dialogs (null puts back the system's).
    using DialogProc = BOOL(WINAPI*)(PRINTDLGA*);
    using ErrorProc = DWORD(WINAPI*)();
    static void SetDialogProc(DialogProc dialog, ErrorProc error);

private:
    DWORD LastError = 0;
};

// A print job on a device context the caller owns. The results are those of the spooler: above 0
// when the step worked, else its error (SP_ERROR, SP_USERABORT, SP_OUTOFDISK, SP_OUTOFMEMORY).
class TPrintout {
public:
    TPrintout(HDC dc, const char* title) : Dc(dc), Title(title ? title : "") {}
    ~TPrintout();
    TPrintout(const TPrintout&) = delete;
    TPrintout& operator=(const TPrintout&) = delete;

    int BeginDocument();
    int BeginPage();
    // Ends the page (the spooler takes it).
    int EndPage();
    // Ends the document; a job that is still open when the printout goes is ended the same way.
    int EndDocument();
    // Throws away what the spooler has of the job.
    void Abort();
    bool InDocument() const { return Open; }
    int PagesEnded() const { return Pages; }

private:
    HDC Dc;
    std::string Title;
    bool Open = false, PageOpen = false;
    int Pages = 0;
};

// The lettering of printed pages: Arial at `height` (a LOGFONT height in the context's units), in
// proof quality. The caller deletes it.
HFONT NVCreatePrintFont(int height, int weight, bool italic = false, bool underline = false);
