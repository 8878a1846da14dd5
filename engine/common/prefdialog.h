// The preference dialog: edits settings in place, through their addresses. A null address leaves that
// setting out (its control is greyed). Nothing is written unless the user confirms with OK.
#pragma once
#include <windows.h>

struct NVPreferenceSettings {
    short* scrollStep;          // scroll step of the drawing window, percent (1 to 100)
    int* showColors;            // document display switches
    int* showFills;
    int* displayWord;
    int* startInLastFolder;     // file dialogs start in the last folder ...
    char* lastFolder;           // ... this one (lastFolderSize characters with the terminator)
    int lastFolderSize;
    double* gridX;              // grid spacing and snap step, inches (greater than 0)
    double* gridY;
    double* snapX;
    double* snapY;
    short* unitSystem;          // 0 English, 1 metric
    short* drawingUnit;         // unit codes 1 to 6 (units.h)
    short* fontUnit;
    char* mainDictionary;       // dictionary paths (dictionarySize characters with the terminator)
    char* userDictionary;
    int dictionarySize;
    int* greyBackground;        // draw background-coloured objects grey in previews
};

// Runs the dialog modally over the document window; 1 when confirmed (the settings written), else 0.
int DoPreference(HWND parent, NVPreferenceSettings* settings);

// Control identifiers of the dialog template.
enum NVPreferenceControl : int {
    IDC_PREF_SCROLLSTEP = 100,
    IDC_PREF_GRIDX = 101,
    IDC_PREF_GRIDY = 102,
    IDC_PREF_SNAPX = 103,
    IDC_PREF_SNAPY = 104,
    IDC_PREF_LASTFOLDER = 105,
    IDC_PREF_MAINDICT = 106,
    IDC_PREF_USERDICT = 107,
    IDC_PREF_SHOWCOLORS = 400,
    IDC_PREF_SHOWFILLS = 401,
    IDC_PREF_DISPLAYWORD = 402,
    IDC_PREF_STARTLAST = 403,
    IDC_PREF_GREY = 404,
    IDC_PREF_UNITSYSTEM = 700,
    IDC_PREF_DRAWUNIT = 701,
    IDC_PREF_FONTUNIT = 702,
    IDC_PREF_LENGTHUNIT = 1200,   // the unit name shown beside the grid and snap values
};
