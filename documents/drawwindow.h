// The drawing window: the view of one document. The engine renders into an off-screen image and
// this window copies it to the screen; clicks become drawing points for the running command.
#pragma once
#include "framework/framework.h"

class TNVDrawWindow : public TFrameWindow {
public:
    TNVDrawWindow(TWindow* parent, const RECT& rect, TModule* module = nullptr);
    ~TNVDrawWindow() override;
    const char* GetClassName() const override { return "TNVDrawWindow"; }
    void GetWindowClass(WNDCLASSEXA& wc) override;
    bool CanClose() override;

    int IsDrawWindow() const;
    // The area the window takes in its document window; 0 (rect untouched) when not a drawing window.
    int GetDrawArea(RECT* rect) const;
    // Fills the window with a document: 1 new, 2 open (kind 0 native, else an import format),
    // 4 revert, 5 layout template. 1 on success.
    int SetupDrawing(short mode, short kind);

    // Percentage applied to the scroller's line and page steps; the preferences edit it in place.
    short ScrollStep = 100;

    // Pure helpers of the scroll handling.
    static int ScaledStep(long step, int percent);
    static long ThumbToPosition(int thumb, long range);

protected:
    void SetupWindow() override;
    void EvPaint() override;
    void EvHScroll(UINT code, UINT pos, HWND ctl) override;
    void EvVScroll(UINT code, UINT pos, HWND ctl) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Scroll(bool vertical, UINT code, int thumb);
    void MouseToDrawing(LPARAM lp);
    void LButtonDown(WPARAM wp, LPARAM lp);
};

// The parameter block of the current document linked into its environment and view.
void LinkDocParamBlock();
// Sets up the first view of a drawing.
void InitDrawingView();
// Frees the placed bitmap templates of the current document.
void KillAllTemplates();
// Fills the cursor array from the resource library.
void LoadDrawingCursors();

// Sizes of the drawing's work blocks (the parameter block's fixed places are in the engine's records).
enum : int {
    NV_WORK_BLOCK_SIZE = 480,
    NV_TEXT_BLOCK_SIZE = 1024,
};
