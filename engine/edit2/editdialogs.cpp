// The parameter dialogs of duplicate, step and repeat, rotate by angle, move and mirror. Each shows its
// command's record (lengths in the drawing unit, angles in degrees), checks what was typed when OK is
// pressed (a refused value is named and the dialog stays open), and writes the record only then.
//
// Controls: lengths and counts are edit fields from 100, choices radio buttons from 300, switches check
// boxes from 400, and 1200 shows the unit of the lengths.
#include "engine/edit2/edit2.h"
#include "engine/edit2/editsupport.h"
#include "engine/resources/resids.h"
#include "framework/dialog.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

enum : int { IDC_VALUE0 = 100, IDC_VALUE1 = 101, IDC_VALUE2 = 102, IDC_CHOICE0 = 300, IDC_SWITCH0 = 400,
             IDC_UNIT = 1200 };

class TEditValueDialog : public TDialog {
public:
    explicit TEditValueDialog(int resourceId)
        : TDialog(TWindow::FromHandle(CurrentEnvOrEmpty().docWindow), resourceId, GetResModule()) {}

    bool Run() { return Execute() == IDOK; }

protected:
    void ShowUnit() { SetItemText(IDC_UNIT, GetUnitName(GetUnitType())); }
    void ShowNumber(int id, double value, int decimals) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        std::string s = text;
        if (s.find('.') != std::string::npos) {
            while (s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
        }
        if (s == "-0") s = "0";
        for (char& c : s)
            if (c == '.') c = GetDecimalChar();
        SetItemText(id, s.c_str());
    }
    void ShowLength(int id, double inches) { ShowNumber(id, inches * GetUnitFactor(), GetDecimalPoint()); }

    // False (the user told, the field marked) when the text is not a number.
    bool ReadNumber(int id, double* value) {
        std::string text = GetItemText(id);
        for (char& c : text)
            if (c == GetDecimalChar()) c = '.';
        size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
        text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !std::isfinite(v)) return Refuse(id, IDS_EDIT_NOT_A_NUMBER);
        *value = v;
        return true;
    }
    bool ReadLength(int id, double* inches) {
        double v = 0;
        if (!ReadNumber(id, &v)) return false;
        double f = GetUnitFactor();
        *inches = f > 0 ? v / f : v;
        return true;
    }
    bool Refuse(int id, int message) {
        ShowAnyMessage(message, Handle);
        ::SetFocus(GetItemHandle(id));
        ::SendMessageA(GetItemHandle(id), EM_SETSEL, 0, -1);
        return false;
    }
    void Check(int id, bool on) { ::CheckDlgButton(Handle, id, on ? BST_CHECKED : BST_UNCHECKED); }
    bool Checked(int id) const { return ::IsDlgButtonChecked(Handle, id) == BST_CHECKED; }
    void Choose(int first, int count, int chosen) {
        ::CheckRadioButton(Handle, first, first + count - 1, first + (chosen >= 0 && chosen < count ? chosen : 0));
    }
    int Chosen(int first, int count) const {
        for (int i = 0; i < count; ++i)
            if (Checked(first + i)) return i;
        return 0;
    }
};

// An offset (x and y lengths): the duplicate and move dialogs.
template <class Values, int TemplateId>
class TOffsetDialog : public TEditValueDialog {
public:
    explicit TOffsetDialog(Values& v) : TEditValueDialog(TemplateId), V(v) {}
protected:
    void SetupWindow() override {
        ShowUnit();
        ShowLength(IDC_VALUE0, V.dx);
        ShowLength(IDC_VALUE1, V.dy);
    }
    bool CanClose() override {
        Values n;
        if (!ReadLength(IDC_VALUE0, &n.dx) || !ReadLength(IDC_VALUE1, &n.dy)) return false;
        V = n;
        return true;
    }
private:
    Values& V;
};
using TDuplicateDialog = TOffsetDialog<NVDuplicateValues, IDD_DUPLICATE>;
using TMoveDialog = TOffsetDialog<NVMoveValues, IDD_MOVE>;

class TStepRepeatDialog : public TEditValueDialog {
public:
    explicit TStepRepeatDialog(NVStepRepeatValues& v) : TEditValueDialog(IDD_STEPREPEAT), V(v) {}
protected:
    void SetupWindow() override {
        ShowUnit();
        ShowNumber(IDC_VALUE0, V.count, 0);
        ShowLength(IDC_VALUE1, V.dx);
        ShowLength(IDC_VALUE2, V.dy);
    }
    bool CanClose() override {
        NVStepRepeatValues n;
        double count = 0;
        if (!ReadNumber(IDC_VALUE0, &count)) return false;
        if (count != std::floor(count) || count < 1 || count > static_cast<double>(NV_MAX_REPEAT)) return Refuse(IDC_VALUE0, IDS_EDIT_BAD_COUNT);
        n.count = static_cast<int>(count);
        if (!ReadLength(IDC_VALUE1, &n.dx) || !ReadLength(IDC_VALUE2, &n.dy)) return false;
        V = n;
        return true;
    }
private:
    NVStepRepeatValues& V;
};

class TRotateDialog : public TEditValueDialog {
public:
    explicit TRotateDialog(NVRotateValues& v) : TEditValueDialog(IDD_ROTATE), V(v) {}
protected:
    void SetupWindow() override {
        ShowNumber(IDC_VALUE0, RadToDegree(V.angle), 3);
        Choose(IDC_CHOICE0, 2, V.eachOwnCentre ? 1 : 0);
    }
    bool CanClose() override {
        double degrees = 0;
        if (!ReadNumber(IDC_VALUE0, &degrees)) return false;
        V.angle = DegreeToRad(std::fmod(degrees, 360.0));
        V.eachOwnCentre = Chosen(IDC_CHOICE0, 2) == 1;
        return true;
    }
private:
    NVRotateValues& V;
};

class TMirrorDialog : public TEditValueDialog {
public:
    explicit TMirrorDialog(NVMirrorValues& v) : TEditValueDialog(IDD_MIRROR), V(v) {}
protected:
    void SetupWindow() override {
        Choose(IDC_CHOICE0, 3, V.about);
        Check(IDC_SWITCH0, V.copy);
    }
    bool CanClose() override {
        V.about = Chosen(IDC_CHOICE0, 3);
        V.copy = Checked(IDC_SWITCH0);
        return true;
    }
private:
    NVMirrorValues& V;
};

template <typename Values, typename Dialog>
int RunDialog(void* record, Values (*read)(const void*), void (*write)(void*, const Values&)) {
    Values v = read(record);
    Dialog dialog(v);
    if (!dialog.Run()) return 0;
    write(record, v);
    return 1;
}

}  // namespace

int HDH_Duplicate(void* record) {
    return RunDialog<NVDuplicateValues, TDuplicateDialog>(record, NVReadDuplicate, NVWriteDuplicate);
}
int HDH_StepRepeat(void* record) {
    return RunDialog<NVStepRepeatValues, TStepRepeatDialog>(record, NVReadStepRepeat, NVWriteStepRepeat);
}
int HDH_Rotate(void* record) { return RunDialog<NVRotateValues, TRotateDialog>(record, NVReadRotate, NVWriteRotate); }
int HDH_Move(void* record) { return RunDialog<NVMoveValues, TMoveDialog>(record, NVReadMove, NVWriteMove); }
int HDH_MirrorHoriz(void* record) {
    return RunDialog<NVMirrorValues, TMirrorDialog>(record, NVReadMirror, NVWriteMirror);
}
