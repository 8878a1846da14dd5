#include "engine/common/docdefaults.h"
#include "engine/common/common.h"
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// The engine's style of new text, and the style while the preferences keep none.
constexpr NVNewTextStyle kEngineTextStyle{0, 0, 1, 0.0, 0.0, 0.0, 0.0};
NVNewTextStyle gNewTextStyle = kEngineTextStyle;

constexpr double kFirstPageWidth = 24.0, kFirstPageHeight = 12.0;  // inches
constexpr double kMaxStep = 1000.0;                                // inches

ScreenInfo* Screen() { return _gDrawScreen && *_gDrawScreen ? *_gDrawScreen : nullptr; }

// What the tools whose records hold sizes offer at a first start, so that each draws something at once:
// a field of a command's record (its byte offset in the record) and its value.
struct FirstValue {
    short command;
    short at;
    bool word;  // a 16-bit whole number, else a double
    double value;
};
constexpr double kUp = 1.5707963267948966;  // a quarter turn: stars and polygons point up
constexpr FirstValue kFirstValues[] = {
    {CMD_STARBURST, 6, true, 5},          {CMD_STARBURST, 8, false, 0.5},        {CMD_STARBURST, 16, false, 1.0},
    {CMD_STARBURST, 24, false, kUp},      {CMD_REGPOLYGON, 4, false, 1.0},       {CMD_REGPOLYGON, 12, true, 6},
    {CMD_REGPOLYGON, 16, false, kUp},     {CMD_DRAWROUNDRECT, 6, false, 1.0},    {CMD_DRAWROUNDRECT, 14, false, 2.0},
    {CMD_DRAWROUNDRECT, 22, true, 1},     {CMD_DRAWROUNDRECT, 30, false, 0.125}, {CMD_DRAWROUNDRECT, 38, false, 0.25},
    {CMD_DRAWROUNDRECT, 46, false, 0.1},  {CMD_ROUNDCORNER, 6, false, 0.125},    {CMD_APPLYLENGTH, 6, false, 1.0},
    {CMD_JOINPOINTS, 6, false, 0.05},     {CMD_MAKEARC, 6, false, 0.25},         {CMD_SMOOTHPATH, 4, true, 50},
    {CMD_CONTOURBLEED, 8, false, 0.125},  {CMD_CONTOURBLEED, 22, false, 0.0625},
    {CMD_ACCOUNTINFO, 16, false, 1.0},    // an estimate prices one sign until the user says otherwise
};

bool Kept() {
    if (!gPrefs) return false;
    int16_t kept;
    std::memcpy(&kept, gPrefs->block1 + NV_PREFS_DEFAULTS_KEPT, sizeof kept);
    return kept == 1;
}
NVDocDefaults KeptDefaults() {
    NVDocDefaults d;
    std::memcpy(&d, gPrefs->block1, sizeof d);
    return d;
}

bool GoodStep(double v) { return std::isfinite(v) && v > 0.0 && v <= kMaxStep; }
int32_t Switch(int32_t v) { return v ? 1 : 0; }

// The kept style of new text, each value checked; one out of range is the engine's.
NVNewTextStyle KeptTextStyle(const NVDocDefaults& d) {
    NVNewTextStyle s = kEngineTextStyle;
    if (d.fontFamily >= 0) s.fontFamily = d.fontFamily;
    if (d.fontStyle >= 0) s.fontStyle = d.fontStyle;
    if (d.justification >= -1 && d.justification <= 1) s.justification = d.justification;
    if (std::isfinite(d.textSize) && d.textSize >= 0.0 && d.textSize <= kMaxStep) s.textSize = d.textSize;
    if (std::isfinite(d.textAngle)) s.textAngle = d.textAngle;
    if (std::isfinite(d.textStyle1)) s.style1 = d.textStyle1;
    if (std::isfinite(d.textStyle2)) s.style2 = d.textStyle2;
    return s;
}

void PutScreen(NVDocDefaults& d, const ScreenInfo& screen) {
    d.drawingUnit = screen.drawingUnit;
    d.fontUnit = screen.fontUnit;
    d.gridX = screen.gridX;
    d.gridY = screen.gridY;
    d.snapX = screen.snapX;
    d.snapY = screen.snapY;
}
void PutTextStyle(NVDocDefaults& d, const NVNewTextStyle& t) {
    d.fontFamily = t.fontFamily;
    d.fontStyle = t.fontStyle;
    d.justification = t.justification;
    d.textSize = t.textSize;
    d.textAngle = t.textAngle;
    d.textStyle1 = t.style1;
    d.textStyle2 = t.style2;
}

// What the engine starts a drawing with when nothing is kept: no rulers, grid or snap.
NVDocDefaults EngineDefaults() {
    NVDocDefaults d{};
    PutScreen(d, ScreenInfo{});
    PutTextStyle(d, kEngineTextStyle);
    return d;
}

// The kept record is written field by field and read field by field, each value checked, so a record
// of which only some fields were ever written still gives the engine's defaults for the others.
template <class Change>
void Update(Change change) {
    if (!gPrefs) return;
    NVDocDefaults d = Kept() ? KeptDefaults() : EngineDefaults();
    change(d);
    std::memcpy(gPrefs->block1, &d, sizeof d);
    const int16_t kept = 1;
    std::memcpy(gPrefs->block1 + NV_PREFS_DEFAULTS_KEPT, &kept, sizeof kept);
}

// The current drawing screen takes the units and steps of the record that are sound.
void TakeScreenDefaults(const NVDocDefaults& d) {
    ScreenInfo* screen = Screen();
    if (!screen) return;
    if (IsValidUnitCode(d.drawingUnit)) screen->drawingUnit = d.drawingUnit;
    if (IsValidUnitCode(d.fontUnit) && d.fontUnit != screen->fontUnit) {
        ModifyFontSizeMenu(d.fontUnit);
        screen->fontUnit = d.fontUnit;
    }
    if (GoodStep(d.gridX) && GoodStep(d.gridY)) screen->gridX = d.gridX, screen->gridY = d.gridY;
    if (GoodStep(d.snapX) && GoodStep(d.snapY)) screen->snapX = d.snapX, screen->snapY = d.snapY;
    screen->SetUnitConvertFactor();
}

}  // namespace

void NVBlockDefaults(unsigned char* block) {
    if (!block) return;
    auto putDouble = [block](int off, double v) { std::memcpy(block + off, &v, sizeof v); };
    auto putWord = [block](int off, uint16_t v) { std::memcpy(block + off, &v, sizeof v); };
    putDouble(NV_BLOCK_PAGE_WIDTH, kFirstPageWidth);
    putDouble(NV_BLOCK_PAGE_HEIGHT, kFirstPageHeight);
    putWord(NV_BLOCK_SHOW_COLORS, 1);
    putWord(NV_BLOCK_SHOW_FILLS, 1);
    for (int i = 0; i < 3; ++i) putWord(NV_BLOCK_SUBSTRATE + 2 * i, 255);  // white
    for (const FirstValue& f : kFirstValues) {
        int row = GetFuncIndex(f.command);
        if (row < 0) continue;
        int at = funcInfo[row].recordOffset + f.at;
        if (f.word) putWord(at, static_cast<uint16_t>(f.value));
        else putDouble(at, f.value);
    }
}

void DocCopyFromPrefs() {
    LocalEnv* env = CurrentEnv();
    if (!env || !Kept()) return;
    const NVDocDefaults d = KeptDefaults();
    env->rulersShown = Switch(d.rulersShown);
    env->gridShown = Switch(d.gridShown);
    env->snapOn = Switch(d.snapOn);
}

int NVDefaultHDHPrefsFlag() { return Kept() ? 0 : 1; }

void SetDefaultHDHPrefs(unsigned char* block, int flag) {
    NVBlockDefaults(block);
    if (block && gPrefs) std::memcpy(block, gPrefs->paramBlock, NV_PARAM_BLOCK_SIZE);
    if (flag) TakeScreenDefaults(EngineDefaults());
}

void DrawCopyFromPrefs() {
    if (CurrentEnv() && Kept()) TakeScreenDefaults(KeptDefaults());
}

void TextStyleNewToCur() {
    LocalEnv* env = CurrentEnv();
    if (!env) return;
    const NVNewTextStyle s = NVGetNewTextStyle();
    // Until a style was kept the engine's own stands: a plain family an inch high.
    if (!(s.textSize > 0)) {
        NVInitTextStyle(env);
        return;
    }
    env->fontFamily = s.fontFamily;
    env->fontStyle = s.fontStyle;
    env->justification = s.justification;
    env->textSize = s.textSize;
    env->textAngle = s.textAngle;
    env->textStyle1 = s.style1, env->textStyle2 = s.style2;
}

void NVKeepDocumentDefaults() {
    const LocalEnv* env = CurrentEnv();
    const ScreenInfo* screen = Screen();
    if (!env || !env->docWindow || !screen || !gPrefs) return;
    Update([&](NVDocDefaults& d) {
        d.rulersShown = Switch(env->rulersShown);
        d.gridShown = Switch(env->gridShown);
        d.snapOn = Switch(env->snapOn);
        PutScreen(d, *screen);
    });
    // The display switches are parameter-block words: the preference copy of the block keeps them.
    for (auto [offset, value] : {std::pair<int, int32_t>{NV_BLOCK_SHOW_COLORS, env->showColors},
                                 std::pair<int, int32_t>{NV_BLOCK_SHOW_FILLS, env->showFills}}) {
        const int16_t word = static_cast<int16_t>(Switch(value));
        std::memcpy(gPrefs->paramBlock + offset, &word, sizeof word);
    }
}

void TextStyleCurToNew(LocalEnv* env) {
    if (!env) return;
    gNewTextStyle = {env->fontFamily, env->fontStyle, env->justification, env->textSize, env->textAngle,
                     env->textStyle1, env->textStyle2};
    Update([](NVDocDefaults& d) { PutTextStyle(d, gNewTextStyle); });
}

NVNewTextStyle NVGetNewTextStyle() { return Kept() ? KeptTextStyle(KeptDefaults()) : gNewTextStyle; }
