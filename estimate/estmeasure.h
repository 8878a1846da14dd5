// What the estimate sheet measures of the current drawing when it opens: cut length, page area, the
// area of every colour, the letters and typefaces, and the letters by font, style and height.
#ifndef NV_ESTIMATE_ESTMEASURE_H
#define NV_ESTIMATE_ESTMEASURE_H

#include <cstdint>
#include <vector>

#include "estimate/estsheet.h"

class DrawingDatabase;

struct EstMeasurements {
  double cutLength = 0;     // inches
  double pageArea = 0;      // square inches
  double colouredArea = 0;  // the sum of the colour areas
  int typefaces = 0;        // distinct font and style pairs among the letters
  int letters = 0;          // characters other than blanks, tabs and line breaks
  // The colours that have area, in colour order, each unassigned at first.
  std::vector<EstColorEntry> colours;
  // One entry per font, style and height, in the order they were met.
  std::vector<EstTextEntry> letterTable;

  int ColourCount() const { return static_cast<int>(colours.size()); }
  // The figures the row quantities are taken from (the colour list points into this object).
  EstDrawingFigures Figures() const;
};

// One character of a text as the letter count sees it.
struct EstLetter {
  uint16_t code;
  int16_t fontId;
  int16_t styleId;
  double height;  // inches
};

// Counts one character into the measurements: blanks, tabs and line breaks are not letters. 1 when
// its font and style pair was new (a typeface more), else 0.
int CountTextChar(const EstLetter& letter, EstMeasurements* m);

// The colour areas of the objects under list head 20 (the drawing) or 21 (the plot panels): per colour
// the area of the box around all its objects, placed images left out. Replaces m's colour list and
// coloured area.
void MeasureColourAreas(const DrawingDatabase& db, int32_t listHead, EstMeasurements* m);
// The letters of every text of the drawing (hidden colours left out, groups entered).
void MeasureLetters(const DrawingDatabase& db, EstMeasurements* m);

// Everything, from the current drawing and the current drawing screen's page. With usePanels the
// colour areas come from the plot panels; when the panels hold no colour with area, *panelsUsable
// is set false and the drawing is measured instead.
EstMeasurements MeasureCurrentDrawing(bool usePanels, bool* panelsUsable);

#endif
