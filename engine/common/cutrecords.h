// The records a cut or plot job is made of, shared by the program, the format library's send routine
// and the output queue program: the document's panel set-up record, one panel with its grid of strips
// and tiles, an output set-up as the queue describes it, and the 832-byte job header. Each is a fixed
// 32-bit layout (several doubles sit on 2-byte offsets), pinned by static_asserts.
//
// Standard C++ only.
#ifndef NV_ENGINE_COMMON_CUTRECORDS_H
#define NV_ENGINE_COMMON_CUTRECORDS_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#pragma pack(push, 1)

// The parameter record of the panel set-up command 1140, at byte 2832 of the parameter block; stored
// with the preferences. Lengths are drawing units (inches).
struct PanelSetupRecord {
  char reserved0[4];
  int16_t cutAllColors;   // 4: the cut dialog's all-colours switch
  int16_t plotAllColors;  // 6: the fill-plot dialog's
  char reserved8[2];
  char setupName[64];     // 10: output set-up in the queue's list
  int16_t copies;         // 74
  char reserved76[2];
  int16_t optionValue3;   // 78
  double mediaX0;         // 80: media rectangle: left, bottom, right (the length), top (the width)
  double mediaY0;         // 88
  double mediaX1;         // 96
  double mediaY1;         // 104
  double overlap;         // 112
  double tileMargin;      // 120
  double deviceMargin;    // 128
  double plotSpacing;     // 136: fill-plot line spacing
  double plotAngle;       // 144: fill-plot line angle, radians
  char reserved152[16];
  double optionValue4;    // 168
  double originX;         // 176
  double originY;         // 184
  double artworkMargin;   // 192
  char reserved200[12];
  int32_t useDeviceMargin;  // 212
  int32_t cutPlotCheck400;  // 216
  int32_t cutCheck402;      // 220
  int32_t mirror;           // 224
  int32_t rotate;           // 228
  int32_t useOverlap;       // 232
  int32_t optionCheck6;     // 236
  int32_t fillPlotSwitch;   // 240: the parameter block's word 3072, 1 while the fill-plot dialog runs
  char reserved244[4];
  int32_t optionCheck12;    // 248
  int32_t optionCheck11;    // 252
  int32_t cutCheck403;      // 256
  char reserved260[8];
  int32_t centerAcross;     // 268
  char reserved272[4];
  int32_t optionCheck9;     // 276
  int32_t includeAll;       // 280: objects of subtype 7 and 8 take part
  int32_t optionCheck8;     // 284
  char reserved288[4];
  int16_t macroIndex;       // 292
  int16_t cutToMode;        // 294: 2 sends the job to a file
  double optionValue5;      // 296
  int32_t promptVinyl;      // 304
  char reserved308[56];
};
static_assert(sizeof(PanelSetupRecord) == 364);
static_assert(offsetof(PanelSetupRecord, setupName) == 10 && offsetof(PanelSetupRecord, copies) == 74);
static_assert(offsetof(PanelSetupRecord, mediaX0) == 80 && offsetof(PanelSetupRecord, mediaY1) == 104);
static_assert(offsetof(PanelSetupRecord, plotAngle) == 144 && offsetof(PanelSetupRecord, optionValue4) == 168);
static_assert(offsetof(PanelSetupRecord, originX) == 176 && offsetof(PanelSetupRecord, artworkMargin) == 192);
static_assert(offsetof(PanelSetupRecord, useDeviceMargin) == 212 && offsetof(PanelSetupRecord, useOverlap) == 232);
static_assert(offsetof(PanelSetupRecord, fillPlotSwitch) == 240 && offsetof(PanelSetupRecord, optionCheck12) == 248);
static_assert(offsetof(PanelSetupRecord, cutCheck403) == 256 && offsetof(PanelSetupRecord, centerAcross) == 268);
static_assert(offsetof(PanelSetupRecord, optionCheck9) == 276 && offsetof(PanelSetupRecord, optionCheck8) == 284);
static_assert(offsetof(PanelSetupRecord, macroIndex) == 292 && offsetof(PanelSetupRecord, cutToMode) == 294);
static_assert(offsetof(PanelSetupRecord, optionValue5) == 296 && offsetof(PanelSetupRecord, promptVinyl) == 304);

// The cut-to modes (routes) of a job.
enum : int16_t { NV_CUTTO_DEVICE = 0, NV_CUTTO_QUEUE = 1, NV_CUTTO_FILE = 2 };

// One panel: a rectangle of artwork divided into strips (across the media) and tiles (along it).
// The grid pointer is a 32-bit field: the record is only exchanged inside the 32-bit program.
struct PanelInfo {
  double centerX;     // 0
  double centerY;     // 8
  double halfWidth;   // 16: tiles run along x
  double halfHeight;  // 24: strips run along y
  char reserved32[8];
  uint32_t hGrid;     // 40: handle of the PanelGrid
  uint32_t grid;      // 44: its locked address
  int16_t stripCount; // 48: 1 to 50
  double overlap;     // 50
  double tileMargin;  // 58
  int16_t copies;     // 66
  int32_t mirror;     // 68
  int32_t rotate;     // 72
  double originX;     // 76
  double originY;     // 84
  char reserved92[4];
};
static_assert(sizeof(PanelInfo) == 96);
static_assert(offsetof(PanelInfo, hGrid) == 40 && offsetof(PanelInfo, stripCount) == 48);
static_assert(offsetof(PanelInfo, overlap) == 50 && offsetof(PanelInfo, tileMargin) == 58);
static_assert(offsetof(PanelInfo, copies) == 66 && offsetof(PanelInfo, mirror) == 68);
static_assert(offsetof(PanelInfo, originX) == 76 && offsetof(PanelInfo, originY) == 84);

// The panel grid: 50 rows of 1212 bytes, one per strip. Row r: the height of strip r - 1 (rows 1 and
// up), tile k's selection word and width (k = 1 .. T; the width of tile T is the remainder), T, and
// the strip's tick. Strips count from the top of the panel, tiles from its right edge.
enum : int { NV_GRID_ROWS = 50, NV_GRID_ROW_BYTES = 1212, NV_GRID_BYTES = 60600, NV_GRID_MAX_TILES = 120 };
static_assert(NV_GRID_ROWS * NV_GRID_ROW_BYTES == NV_GRID_BYTES);

struct PanelGridView {
  unsigned char* bytes;
  unsigned char* Row(int r) const { return bytes + NV_GRID_ROW_BYTES * r; }
  template <class T> T Get(int r, int at) const { T v; std::memcpy(&v, Row(r) + at, sizeof v); return v; }
  template <class T> void Put(int r, int at, T v) const { std::memcpy(Row(r) + at, &v, sizeof v); }
  // Height of strip s (s < S - 1; the last strip takes the remainder).
  double StoredHeight(int s) const { return Get<double>(s + 1, 0); }
  void SetStoredHeight(int s, double h) const { Put<double>(s + 1, 0, h); }
  bool TileSelected(int s, int k) const { return Get<int16_t>(s, 6 + 10 * k) != 0; }
  void SetTileSelected(int s, int k, bool on) const { Put<int16_t>(s, 6 + 10 * k, on ? 1 : 0); }
  double StoredWidth(int s, int k) const { return Get<double>(s, 8 + 10 * k); }
  void SetStoredWidth(int s, int k, double w) const { Put<double>(s, 8 + 10 * k, w); }
  int16_t TileCount(int s) const { return Get<int16_t>(s, 1208); }
  void SetTileCount(int s, int16_t t) const { Put<int16_t>(s, 1208, t); }
  int16_t Tick(int s) const { return Get<int16_t>(s, 1210); }
  void SetTick(int s, int16_t t) const { Put<int16_t>(s, 1210, t); }
};

// The grid of a panel, through its 32-bit address.
inline PanelGridView GridOf(const PanelInfo& p) {
  return PanelGridView{reinterpret_cast<unsigned char*>(static_cast<uintptr_t>(p.grid))};
}

// Sizes of a panel's strips and tiles, the last of each taking the remainder (which may be zero or
// negative when the stored sizes exceed the panel).
double StripHeight(const PanelInfo& p, int s);
double TileWidth(const PanelInfo& p, int s, int t);

// An output set-up as the queue link hands it over (a caller buffer of at least 224 bytes).
struct OutputSetupRecord {
  char name[64];          // 0
  double sizeBWidth;      // 64
  double sizeBLength;     // 72
  double sizeAWidth;      // 80
  double sizeALength;     // 88
  char port[64];          // 96: the port as the queue names it
  int16_t portCode;       // 160: 0-3 serial, 4-6 parallel, 7 file, 8 a device path
  double speed;           // 162: cm/s, 0 when the set-up gives none
  double pressure;        // 170: grams, 0 when none
  double bladeOffset;     // 178: inches, 0 when none
  char reserved186[16];
  int16_t useDeviceMargin;  // 202
  double deviceMargin;      // 204
  char reserved212[8];
  int16_t interactive;      // 220
  int16_t remoteCapable;    // 222
};
static_assert(sizeof(OutputSetupRecord) == 224);
static_assert(offsetof(OutputSetupRecord, sizeBWidth) == 64 && offsetof(OutputSetupRecord, sizeALength) == 88);
static_assert(offsetof(OutputSetupRecord, useDeviceMargin) == 202 && offsetof(OutputSetupRecord, deviceMargin) == 204);
static_assert(offsetof(OutputSetupRecord, interactive) == 220 && offsetof(OutputSetupRecord, remoteCapable) == 222);

enum : int16_t { NV_PORT_FILE = 7, NV_PORT_DEVICE_PATH = 8 };

// The header that travels with every cut and plot job.
struct JobHeader {
  unsigned char signature[4];  // 04 08 05 03
  uint16_t version;            // 4: 1
  uint16_t headerSize;         // 6: 832
  uint16_t optionValue;        // 8
  uint16_t stripCount;         // 10
  double originX;              // 12
  double originY;              // 20
  double firstTileLength;      // 28
  double firstTileWidth;       // 36
  double layoutLength;         // 44
  double layoutWidth;          // 52
  double tileMargin;           // 60
  double stepValue;            // 68
  uint32_t zero76;
  uint16_t optionSwitch12;     // 80
  uint16_t optionSwitch11;     // 82
  unsigned char zero84[6];
  uint16_t cutToMode;          // 90
  uint16_t one92;              // 92: 1
  uint16_t three94;            // 94: 3
  char none[32];               // 96: "None"
  char text128[32];
  char text160[32];
  char outputFile[128];        // 192
  char vinylText[128];         // 320
  char macro[64];              // 448
  char macro2[64];             // 512
  char note[148];              // 576
  unsigned char zero724[32];
  uint16_t step756;
  uint16_t step758;
  unsigned char zero760[2];
  char dateTime[32];           // 762
  uint32_t zero794;
  uint32_t zero798;
  unsigned char zero802[6];
  float mediaLength;           // 808
  float mediaWidth;            // 812
  char computer[16];           // 816
};
static_assert(sizeof(JobHeader) == 832);
static_assert(offsetof(JobHeader, originX) == 12 && offsetof(JobHeader, stepValue) == 68);
static_assert(offsetof(JobHeader, optionSwitch12) == 80 && offsetof(JobHeader, cutToMode) == 90);
static_assert(offsetof(JobHeader, none) == 96 && offsetof(JobHeader, outputFile) == 192);
static_assert(offsetof(JobHeader, vinylText) == 320 && offsetof(JobHeader, macro) == 448);
static_assert(offsetof(JobHeader, macro2) == 512 && offsetof(JobHeader, note) == 576);
static_assert(offsetof(JobHeader, step756) == 756 && offsetof(JobHeader, dateTime) == 762);
static_assert(offsetof(JobHeader, mediaLength) == 808 && offsetof(JobHeader, computer) == 816);

#pragma pack(pop)

// Copies a text into a field of n bytes, cut to n - 1 characters and terminated.
inline void NVCopyField(char* field, size_t n, const char* text) {
  size_t len = text ? std::strlen(text) : 0;
  if (len > n - 1) len = n - 1;
  if (len) std::memcpy(field, text, len);
  std::memset(field + len, 0, n - len);
}

#endif
