// A current document to print, with named colours and its own job name; and the pages of what it
// printed, read back from the PDF printer of the test run.
//
// The test run's printer is a CUPS PDF printer: a printed job lands as a PDF named after the job in
// the folder PDF of the user's home. The pages are turned into pixels (PPM) and text by poppler,
// which the test starts through Wine as a Unix program.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/common/common.h"
#include "output/printrecord.h"
#include "palettes/tests/viewfixture.h"

namespace printtest {

// One printed page as pixels, at `dpi` dots per inch.
struct PrintedPage {
    int width = 0, height = 0, dpi = 0;
    std::vector<unsigned char> rgb;
    COLORREF At(double xInch, double yInch) const {
        const int x = static_cast<int>(xInch * dpi), y = static_cast<int>(yInch * dpi);
        if (x < 0 || y < 0 || x >= width || y >= height) return RGB(255, 255, 255);
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return RGB(p[0], p[1], p[2]);
    }
    // The share of pixels in the rectangle (inches) that are not white.
    double Ink(double x0, double y0, double x1, double y1) const;
    // The first and last columns (inches) of a row, or rows of a column, that hold ink.
    bool InkSpanAcross(double yInch, double* first, double* last) const;
};

// What kind of colour a printed pixel is.
enum class Ink { White, Black, Red, Blue, Other };
Ink Kind(COLORREF c);

struct Printed {
    std::vector<PrintedPage> pages;
    std::string text;  // the pages' text, as pdftotext gives it
    std::string pdf;   // the file, for messages
};

// Waits (up to a minute) for the PDF of the job whose name starts with `job`, printed after the
// fixture started, and reads its pages at `dpi`.
Printed ReadPrintedJob(const std::string& job, int dpi);

// The view tests' document, with the job's name in its path and bitmap templates shown.
class PrintDocument : public viewtest::ViewDocument {
protected:
    void SetUp() override;
    void TearDown() override;

    // A filled box or oval in a colour of the drawing.
    int32_t Box(const char* colour, double x0, double y0, double x1, double y1);
    int32_t Oval(const char* colour, double cx, double cy, double r);
    void Colour(const char* name, RGBColor rgb, bool hidden = false);
    // The document's path and the job name it prints under (its last part).
    void SetPath(const std::string& name);
    std::string JobName() const;
    // A record with the program's first settings and these choices.
    static PrintingRecord Record(int16_t mode, int16_t layout);
};

}  // namespace printtest
