// The pen-width picker of the image pencil and line (dialog IDD_PEN_WIDTH).
#pragma once
#include <windows.h>
#include <cstdint>

#include "engine/common/genericdlg.h"

// The width (1 to 4) of the sample under a point, 0 outside every sample.
int NVPenWidthAt(const RECT samples[4], POINT p);

class TNVImagePencilDialog : public TNVGenericDialog {
public:
    // width: the value edited, written as soon as a sample is clicked (the caller keeps its own copy
    // for Cancel).
    TNVImagePencilDialog(TWindow* parent, int resourceId, ItemDataInfo* items, short count, int16_t* width,
                         TModule* module);
    ~TNVImagePencilDialog() override;
    const char* GetClassName() const override { return "TNVImagePencilDialog"; }
    const RECT* SampleFrames() const { return Samples; }

protected:
    void SetupWindow() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void DrawLines(HDC dc);
    int16_t* Width;
    RECT Samples[4] = {};
};
