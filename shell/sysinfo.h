// System information: the dialog (fields 100 to 116, the font list 600, Save As 500, View
// Configuration 501, Print 502) and what it reports.
#pragma once
#include <windows.h>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>
#include "framework/dialog.h"
#include "shell/sysreport.h"

// What this machine has, as the dialog shows it.
NVSysInfo NVGatherSysInfo();
// The configuration files the report copies: header line and path.
std::vector<std::pair<std::string, std::string>> NVSysConfigFiles();
// Prints a text file in Arial (each page one line fewer than fit on it); on the printer the print
// dialog chooses unless one is given. The number of pages printed.
int NVPrintTextFile(HWND owner, const char* title, const char* path, HDC printer);

class TNVSysInfoDlg : public TDialog {
public:
    TNVSysInfoDlg(TWindow* parent, int resourceId, TModule* module);
    const char* GetClassName() const override { return "TNVSysInfoDlg"; }
    // The report as Save As writes it; false at the first failed write.
    bool SaveSystemInfo(std::FILE* out) const;
    const NVSysInfo& GetInfo() const { return Info; }

protected:
    void SetupWindow() override;
    void EvCommand(UINT id, HWND control, UINT notifyCode) override;

private:
    void CenterOnParent();
    void SysInfoSaveAs();
    void SysInfoViewConfig();
    void SysInfoPrint();
    NVSysInfo Info;
};
