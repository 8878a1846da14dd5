// The parameter dialogs of duplicate, step and repeat, rotate by angle, move and mirror. Each shows its
// command's record (lengths in the drawing unit, angles in degrees), checks what was typed when OK is
// pressed (a refused value is named and the dialog stays open), and writes the record only then.
//
// Controls: lengths and counts are edit fields from 100, choices radio buttons from 300, switches check
// boxes from 400, and 1200 shows the unit of the lengths.
#include "engine/edit2/edit2.h"
#include "engine/edit2/editsupport.h"
#include "engine/resources/resids.h"
#include "engine/common/valuedialog.h"
#include "framework/dialog.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

enum : int { IDC_VALUE0 = 100, IDC_VALUE1 = 101, IDC_VALUE2 = 102, IDC_CHOICE0 = 300, IDC_SWITCH0 = 400 };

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
