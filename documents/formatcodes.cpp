/*
 * Turns the format names shown in file-type lists into filter patterns and numeric codes, and
 * builds the filter strings from them. Each builder hands a fixed list of names to Build, which
 * looks every name up in kKeys through GetFormatFilterAndCode. On the way back,
 * FilterIndexToFormatCode finds the chosen entry's label in the same string and looks it up again,
 * so the label's opening characters are what carry the code. No state is kept between calls, so an
 * index must be read against the very filter that was shown.
 */
#include "documents/formatcodes.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace {

// The last comparison is true only when both strings ended together, so ".ai" does not match
// ".aix".
bool EqualNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

struct Key {
  const char* key;
  // A shorter count loosens the match: "ASCII TXT" with 7 needs only "ASCII T" at the start of the
  // name.
  size_t compared;  // 0: the whole key
  const char* pattern;
  short code;
};

// The first row whose key begins the name wins, so a key that is the beginning of another key
// would have to stand after it. Codes repeat because drawing and bitmap formats share the table:
// DXF and MacPaint are both 4.
const Key kKeys[] = {
    {"Clip Art", 0, "*.ca", 5},        {"PhotoCD", 0, "*.pcd", 5},       {"CorelDRAW", 0, "*.eps", 1},
    {"SunRaster", 0, "*.ras", 12},     {"Illus", 0, "*.ai;*.eps", 2},    {"GemImg", 0, "*.img", 13},
    {"FreeH", 0, "*.eps", 3},          {"MSP", 0, "*.msp", 14},          {"DXF", 0, "*.dxf", 4},
    {"ASCII TXT", 7, "*.txt", 15},     {"Text", 0, "*.txt", 8},          {"IOCA", 0, "*.ica", 16},
    {"TIFF", 0, "*.tif", 0},           {"MacPaint", 0, "*.mac", 4},      {"BITMAP", 0, "*.bmp", 1},
    {"Photoshop", 8, "*.psd", 8},      {"ZSoft", 0, "*.pcx", 2},         {"CALS", 0, "*.cal", 17},
    {"GIF", 0, "*.gif", 6},            {"LaserView", 8, "*.lv", 18},     {"TARGA", 0, "*.tga", 10},
    {"XBM", 0, "*.xbm", 19},           {"DCX", 0, "*.dcx", 7},           {"XPM", 0, "*.xpm", 20},
    {"PICT", 0, "*.pct", 3},           {"HaloCut", 0, "*.cut", 21},      {"JPEG", 0, "*.jpg", 9},
    {"CLP", 0, "*.clp", 22},           {"All", 0, nullptr, 33},          {"XWD", 0, "*.xwd", 23},
    {"WMF", 0, "*.wmf", 26},           {"Kofax", 0, "*.kfx", 24},        {"WPG", 0, "*.wpg", 27},
    {"GX2", 0, "*.gx2", 25},           {"RLE", 0, "*.rle", 11},          {"DesignCAD DC2", 0, "*.dc2", 6},
    {"ICO", 0, "*.ico", 28},           {"Generic CAD", 0, "*.dwg", 7},   {"ATT", 0, "*.att", 29},
    {"HPGL", 0, "*.plt;*.hpg", 9},     {"BrookTrout", 0, "*.301", 30},   {"Ikarus", 0, "*.ik", 10},
    {"IFF", 0, "*.iff", 31},           {"Corel 5", 0, "*.cmx", 13},      {"PNG", 0, "*.png", 34},
    {"Norvane", 0, "", 0},
};

const char kAll95[] = "*.tif;*.bmp;*.png;*.pcx;*.pct;*.pcd;*.psd;*.jpg;*.tga;*.wpg;*.mac;*.msp;*.wmf;*.job";
const char kAll[] = "*.tif;*.bmp;*.png;*.pcx;*.pct;*.pcd;*.psd;*.jpg;*.tga;*.wpg;*.mac;*.msp;*.job";

int Build(std::string* filter, const std::vector<const char*>& names, short code, bool windows95) {
  filter->clear();
  int found = 0, index = 0;
  for (const char* name : names) {
    std::string pattern;
    short c = GetFormatFilterAndCode(name, &pattern, windows95);
    ++index;
    // Only the first match counts. In the drawing open list the three Illustrator entries share
    // code 2, and the result is 10, the place of "Illustrator 1.1".
    if (!found && c == code) found = index;
    // The "All" label goes without its pattern in brackets, as that pattern runs to more than a
    // dozen extensions.
    if (std::strncmp(name, "All", 3) == 0)
      filter->append(name);
    else
      filter->append(std::string(name) + " (" + pattern + ")");
    // The NULs are pushed one by one because appending a C string stops before its terminator.
    filter->push_back('\0');
    filter->append(pattern);
    filter->push_back('\0');
  }
  filter->push_back('\0');
  return found;
}

}  // namespace

// A null name is treated like an unknown one. Code 0 does not reveal an unknown name, since
// "Norvane" and "TIFF" have it too.
short GetFormatFilterAndCode(const char* name, std::string* pattern, bool windows95) {
  std::string p = "*.*";
  short code = 0;
  if (name) {
    for (const Key& k : kKeys) {
      size_t n = k.compared ? k.compared : std::strlen(k.key);
      // The key is compared with the start of the name, so "CorelDRAW 3.0 EPS" finds "CorelDRAW"
      // and gets code 1 with "*.eps".
      if (std::strncmp(name, k.key, n) != 0) continue;
      code = k.code;
      if (std::strcmp(k.key, "All") == 0) p = windows95 ? kAll95 : kAll;
      else if (std::strcmp(k.key, "Norvane") == 0) p = std::string("*") + ".NV" + ";" + "*.ND;*.NC";
      else p = k.pattern;
      break;
    }
  }
  if (pattern) *pattern = p;
  return code;
}

// Skips two NUL-ended strings, label and pattern, for each entry before the wanted one: index 3
// crosses four NULs. An index outside the list gives 0, the same value as the code of a "Norvane"
// or "TIFF" entry.
short FilterIndexToFormatCode(int index, const std::string& filter) {
  if (index < 1) return 0;
  size_t at = 0;
  for (int skip = index - 1; skip > 0; --skip) {
    for (int part = 0; part < 2; ++part) {
      size_t nul = filter.find('\0', at);
      // Keeps the position inside the string, so the character tests below never read past its
      // end.
      if (nul == std::string::npos || nul + 1 >= filter.size()) return 0;
      at = nul + 1;
    }
    if (filter[at] == '\0') return 0;  // past the last entry
  }
  if (at >= filter.size() || filter[at] == '\0') return 0;
  // The label ends at its own NUL, and the bracketed pattern after the name does not disturb a
  // match on leading characters.
  return GetFormatFilterAndCode(filter.c_str() + at, nullptr);
}

int BuildVectorOpenFilter(std::string* filter, short code) {
  return Build(filter,
               {"Norvane", "Clip Art", "Corel 5 CMX", "CorelDRAW 3.0 EPS", "DesignCAD DC2", "DXF", "Generic CAD", "HPGL",
                "Ikarus", "Illustrator 1.1", "Illustrator 88", "Illustrator 3.0", "Text"},
               code, false);
}

// The extension starts at the last dot after the last backslash, so a dot in a folder name is not
// taken for one. A name without a dot, or ending in one, gives -1. For "x.EPS" the result is 1,
// because the CorelDRAW entry comes before the Illustrator ones that also list "*.eps".
short VectorFormatOfName(const char* path) {
  if (!path) return -1;
  const char* slash = std::strrchr(path, '\\');
  const char* dot = std::strrchr(slash ? slash + 1 : path, '.');
  if (!dot || !dot[1]) return -1;
  std::string filter;
  BuildVectorOpenFilter(&filter, 0);
  // The entries' patterns, in the open list's order: the first format whose pattern names the
  // extension is the one.
  for (size_t at = 0; at < filter.size() && filter[at];) {
    size_t nameEnd = filter.find('\0', at);
    size_t patternEnd = filter.find('\0', nameEnd + 1);
    std::string patterns = filter.substr(nameEnd + 1, patternEnd - nameEnd - 1);
    for (size_t p = 0; p <= patterns.size();) {
      size_t semi = patterns.find(';', p);
      std::string one = patterns.substr(p, semi == std::string::npos ? std::string::npos : semi - p);
      // Dropping the asterisk leaves ".eps", which is compared with the extension including its
      // dot.
      if (one.size() > 1 && one[0] == '*' && EqualNoCase(one.c_str() + 1, dot))
        return GetFormatFilterAndCode(filter.c_str() + at, nullptr);
      if (semi == std::string::npos) break;
      p = semi + 1;
    }
    // Steps to the next label; at the end of the list this lands on the extra NUL, which stops the
    // loop.
    at = patternEnd + 1;
  }
  return -1;
}

int BuildNativeOpenFilter(std::string* filter, short code) {
  Build(filter, {"Norvane"}, code, false);
  // The same answer Build gives, as the single entry has code 0.
  return code == 0 ? 1 : 0;
}

// Shorter than the open list, so positions differ: DXF is fifth here and sixth there. Code 8,
// which has no entry here, gives 0.
int BuildVectorSaveFilter(std::string* filter, short code) {
  return Build(filter,
               {"Norvane", "Clip Art", "CorelDRAW 3.0 EPS", "DesignCAD DC2", "DXF", "Generic CAD", "Illustrator"}, code,
               false);
}

// The open list starts with "All readable", which puts TIFF at 2, while it is 1 in the save list.
int BuildRasterFilter(std::string* filter, short code, bool open, bool windows95) {
  if (!open) return Build(filter, {"TIFF", "BITMAP", "JPEG", "ZSoft PCX", "PICT", "TARGA", "PNG"}, code, windows95);
  std::vector<const char*> names{"All readable", "TIFF",      "BITMAP",    "JPEG",  "ZSoft PCX", "PICT", "MacPaint",
                                 "PhotoCD",      "Photoshop", "TARGA",     "MSP"};
  // WMF goes in before WPG and so moves it from position 12 to 13.
  if (windows95) names.push_back("WMF");
  names.push_back("WPG");
  names.push_back("PNG");
  return Build(filter, names, code, windows95);
}

// Codes 1 and 3 share ".eps", so VectorFormatOfName cannot recover code 3 from a saved name.
const char* GetVectorExtension(short code) {
  switch (code) {
    case 0: return ".NV";
    case 1: return ".eps";
    case 2: return ".ai";
    case 3: return ".eps";
    case 4: return ".dxf";
    case 5: return ".ca";
    case 6: return ".dc2";
    case 7: return ".dwg";
    case 8: return ".txt";
    case 9: return ".plt";
    case 10: return ".ik";
    case 13: return ".cmx";
    default: return ".ukn";
  }
}

const char* GetRasterExtension(short code) {
  // Indexed directly by raster code 0 to 31, so the order must stay that of NVRasterFormat.
  static const char* const kExt[] = {".tif", ".bmp", ".pcx", ".pct", ".mac", ".pcd", ".gif", ".dcx", ".psd",
                                     ".jpg", ".tga", ".rle", ".ras", ".img", ".msp", ".txt", ".ica", ".cal",
                                     ".lv",  ".xbm", ".xpm", ".cut", ".clp", ".xwd", ".kfx", ".gx2", ".wmf",
                                     ".wpg", ".ico", ".att", ".301", ".iff"};
  if (code >= 0 && code <= 31) return kExt[code];
  if (code == 33) return ".*";
  if (code == kRasPNG) return ".png";
  return ".ukn";
}
