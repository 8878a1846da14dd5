// The find-file dialog: native drawings found on the user's drives by file name, file date and the
// job information stored in them, listed by name or date with a preview; a found file is opened
// (its path is given back), deleted after a question, or has its job information edited in place.
#pragma once
#include <windows.h>

#include <string>

#include "documents/findcore.h"
#include "engine/common/genericdlg.h"

// Runs the dialog over the owner (the window that stays disabled under it). 1 with the path of the
// chosen file (MAX_PATH characters), 0 when the user closed it without one.
int DoFindFileDialog(HWND owner, char* path);

class TNVFindFileDialog : public TNVGenericDialog {
public:
    // result receives the chosen result line (MAX_PATH characters).
    TNVFindFileDialog(TWindow* parent, int resourceId, char* result, ItemDataInfo* items, short count,
                      TModule* module);
    ~TNVFindFileDialog() override;
    const char* GetClassName() const override { return "TNVFindFileDialog"; }

    // What a test looks at.
    const NVFindCriteria& GetCriteria() const { return Criteria; }
    const NVFindResults& GetResults() const { return Results; }
    bool IsSearching() const { return Searching; }
    const std::string& CurrentFolder() const { return Folder; }
    // Shows the folder (a full path) as the current one, as a double-click on it would.
    bool ShowFolder(const std::string& folder);

protected:
    void SetupWindow() override;
    void EvCommand(UINT id, HWND control, UINT notifyCode) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    LRESULT WMChildResponse(WPARAM indexInClass, LPARAM controlClass) override;
    void CheckEnability() override;
    void Ok() override;
    void CmCancel() override;

private:
    void DriveListInit();
    void DirListInit(const std::string& path);
    void FindBy2Init();
    void SelectDrive();
    void SelectDir();
    void SelectSortBy();
    void SelectFileList(UINT notifyCode);
    void Go();
    void Add();
    void Remove();
    void Delete();
    void Jobinfo();
    void EvPaint() override;
    void DoPreview(HDC dc);
    void RedrawPreview();
    void MeasureItem(MEASUREITEMSTRUCT* m);
    void DrawItem(const DRAWITEMSTRUCT* d);

    int Selected() const;                 // the selected result, -1 for none
    std::string SelectedPath() const;
    void ShowResults(int select);         // the result list again from Results
    std::string FieldLabel(int field) const;
    std::string OperatorLabel(int op) const;
    int Combo(int id) const;
    bool PumpOne();
    void EnableForSearch(bool enable);
    int Box(const std::string& text, UINT style);

    NVFindCriteria Criteria;
    NVFindResults Results;
    bool Searching = false;
    bool SetUp = false;
    RECT PreviewRect{};
    char* Result;
    std::string Folder;  // the folder shown as the current one
    HBITMAP Bitmaps[8] = {};
    int ItemHeight = 0;
};
