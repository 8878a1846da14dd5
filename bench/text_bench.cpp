// Benchmark of text: typing a letter into a text of 500 letters (the key's edit and the text drawn
// again on the view), and a full redraw of a drawing of 1,000 texts of 20 letters, in a 1200 x 900
// view, with the system's fonts. Run it through scripts/bench.sh.
#include "bench/benchsupport.h"
#include "engine/common/common.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using bench::Time;
using bench::Timing;
using bench::Verdict;

constexpr int kViewWidth = 1200, kViewHeight = 900;
constexpr int kKeyRuns = 41;
constexpr int kRedrawRuns = 15;
constexpr int kTexts = 1000, kTextLetters = 20, kTypedLetters = 500;
constexpr double kPageWidth = 96.0, kPageHeight = 48.0;
constexpr double kKeyAimMs = 16.0, kRedrawAimMs = 100.0;

struct Random {
    uint32_t state = 4711;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }
};

// Letters of a sign text, a word of three to seven letters at a time.
std::string Letters(Random& r, int n) {
    std::string s;
    while (static_cast<int>(s.size()) < n) {
        int word = 3 + static_cast<int>(r.Next() * 5);
        for (int k = 0; k < word && static_cast<int>(s.size()) < n; ++k) s += static_cast<char>('A' + static_cast<int>(r.Next() * 26));
        if (static_cast<int>(s.size()) < n) s += ' ';
    }
    return s;
}

void Fill(StringInstance& chars, const std::string& s) {
    for (size_t i = 0; i <= s.size(); ++i) {
        CharInfo c{};
        MTECharInfoSetToCurrent(&c);
        c.code = i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
        InsertCharInfoContent(&chars, static_cast<int>(i), &c);
    }
}

}  // namespace

int main() {
    static bench::Document doc;
    if (!doc.Open("text benchmark", kViewWidth, kViewHeight, kPageWidth, kPageHeight)) return 1;
    RECT client = doc.client;
    LocalEnv& env = doc.env;
    ScreenInfo& screen = doc.screen;
    if (CreateFontList(nullptr, 1) <= 0) {
        std::printf("no outline fonts on this system\n");
        return 1;
    }
    InitFontTableInfo();
    NVInitTextStyle(&env);
    static DrawingDatabase db;
    NVSetCurrentDrawing(&db);
    db.StoreColorLayer(RGBColor{20, 40, 160}, "Blue");

    // Typing: 500 letters in ten lines of a quarter of an inch, the view at 100 pixels to the inch.
    screen.scale = 100.0;
    screen.x1 = 0;
    screen.y1 = 9.0;
    screen.UpdateDrawingInfo(client);
    Regen();
    env.textSize = 0.25;
    Random r;
    std::string text;
    for (int line = 0; line < 10; ++line) text += Letters(r, kTypedLetters / 10 - 1) + (line < 9 ? "\r" : "");
    StringInstance chars{};
    NewCharInfoHandle(&chars);
    Fill(chars, text);
    StringInfo info;
    MTEStringInfoInit(&info);
    MTEStringInfoSetToCurrent(&info);
    info.x = 1;
    info.y = 8;
    MTERecord editor{};
    MTENew(&editor, chars.chars);
    editor.selStart = editor.selEnd = static_cast<short>(text.size() / 2);
    MTEGetCaretShape(&editor, chars.chars, &info);
    CharInfo key = chars.chars[0];
    // Each run one key: a letter, then a backspace that takes it away again.
    Timing typing = Time(kKeyRuns, [&](int i) {
        key.code = i % 2 ? 8 : 'E';
        MTEKey(&editor, 0, &chars, &info, &key, 0);
    });
    MTEDispose(&editor);
    DisposeCharInfoHandle(&chars);
    std::printf("Typing into a text of %d letters, the key and the text drawn again (%d runs):\n", kTypedLetters, kKeyRuns);
    std::printf("  min %.2f ms, median %.2f ms, max %.2f ms\n\n", typing.min, typing.median, typing.max);

    // A drawing of 1,000 texts of 20 letters on a 96 by 48 inch sign, redrawn whole.
    double buildStart = Now();
    db.SuspendUndo(true);
    for (int i = 0; i < kTexts; ++i) {
        env.textSize = r.Range(0.5, 2.0);
        StringInstance c{};
        NewCharInfoHandle(&c);
        Fill(c, Letters(r, kTextLetters));
        StringInfo t;
        MTEStringInfoInit(&t);
        MTEStringInfoSetToCurrent(&t);
        t.x = r.Range(0.5, kPageWidth - 20);
        t.y = r.Range(0.5, kPageHeight - 2);
        t.angle = r.Next() < 0.2 ? r.Range(-0.5, 0.5) : 0.0;
        int32_t e = 0;
        StoreEntireString(&t, c.chars, 0, &e);
        DisposeCharInfoHandle(&c);
    }
    db.SuspendUndo(false);
    double buildMs = Now() - buildStart;
    NVExtent all = db.DrawingExtent(false);
    screen.CalculateZoomBy2Points(all.xmin, all.ymin, all.xmax, all.ymax, 2);
    Regen();
    Timing redraw = Time(kRedrawRuns, [](int) { Regen(); });
    NVRenderStats stats = NVGetLastRenderStats();
    std::printf("Full redraw of %d texts of %d letters (%d drawn), %ld x %ld pixels, built in %.0f ms:\n", kTexts,
                kTextLetters, stats.drawn, client.right, client.bottom, buildMs);
    std::printf("  min %.1f ms, median %.1f ms, max %.1f ms\n\n", redraw.min, redraw.median, redraw.max);

    std::printf("Aims: a typed letter %.0f ms (%s, median %.2f); the redraw %.0f ms (%s, median %.1f)\n", kKeyAimMs,
                Verdict(typing.median, kKeyAimMs), typing.median, kRedrawAimMs, Verdict(redraw.median, kRedrawAimMs),
                redraw.median);
    doc.Close();
    return 0;
}
