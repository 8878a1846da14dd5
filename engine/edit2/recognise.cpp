// Telling the drawing files the program reads apart by their first bytes, then by their names.
#include <cctype>
#include <cstring>
#include <string>

#include "engine/edit2/formats.h"

namespace {

bool IsNative(const unsigned char* h, size_t n) {
  // The file header: byte order 2, the identifying words 1 and 0 at bytes 50 and 52.
  if (n >= 54 && h[0] == 2 && h[50] == 1 && h[51] == 0 && h[52] == 0 && h[53] == 0) return true;
  // The preview header that drawings of the older version may start with.
  return n >= 4 && h[0] == 0xC5 && h[1] == 0xD0 && h[2] == 0xD3 && h[3] == 0xC6;
}

// A line of text from i on, without its end and surrounding blanks; i moves past it.
std::string Line(const unsigned char* h, size_t n, size_t& i) {
  size_t start = i;
  while (i < n && h[i] != '\n' && h[i] != '\r') ++i;
  std::string s(reinterpret_cast<const char*>(h + start), i - start);
  if (i < n && h[i] == '\r') ++i;
  if (i < n && h[i] == '\n') ++i;
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Group code 0 and SECTION, after any comments (group code 999) and blank lines.
bool IsDXF(const unsigned char* h, size_t n) {
  size_t i = 0;
  for (int pairs = 0; pairs < 16 && i < n; ++pairs) {
    std::string code = Line(h, n, i);
    if (code.empty()) {
      --pairs;
      if (i >= n) return false;
      continue;
    }
    std::string value = Line(h, n, i);
    if (code == "999") continue;
    return code == "0" && value == "SECTION";
  }
  return false;
}

// Text of plotter commands: after blanks, separators and escape sequences, a known two-letter
// command followed by what a command takes, in a head of printable characters.
bool IsHPGL(const unsigned char* h, size_t n) {
  for (size_t k = 0; k < n; ++k)
    if (h[k] < 0x20 && h[k] != '\r' && h[k] != '\n' && h[k] != '\t' && h[k] != 0x1B && h[k] != 0x03) return false;
  size_t i = 0;
  for (;;) {
    while (i < n && (std::isspace(h[i]) || h[i] == ';')) ++i;
    if (i < n && h[i] == 0x1B) {
      // An escape sequence of the plotter: ESC . and its function with parameters up to a colon
      // (ESC . ( , ESC . I81;;17:), ESC % -1 B into the plotter language, ESC E.
      ++i;
      if (i < n && h[i] == '.') {
        i += 2;
        while (i < n && (std::isdigit(h[i]) || h[i] == ';')) ++i;
        if (i < n && h[i] == ':') ++i;
      } else if (i < n && h[i] == '%') {
        ++i;
        while (i < n && (std::isdigit(h[i]) || h[i] == '-')) ++i;
        if (i < n) ++i;
      } else if (i < n) {
        ++i;
      }
      continue;
    }
    break;
  }
  if (i + 2 > n) return false;
  static const char* const kCommands[] = {"IN", "DF", "SP", "PU", "PD", "PA", "PR", "IP", "SC", "BP", "PS", "VS",
                                          "LT", "PG", "CI", "AA", "AR", "RO", "PW", "WU", "CO", "DT", "LB", "SI"};
  const char c[3] = {static_cast<char>(h[i]), static_cast<char>(h[i + 1]), 0};
  bool known = false;
  for (const char* k : kCommands) known = known || std::strcmp(k, c) == 0;
  if (!known) return false;
  if (i + 2 == n) return true;
  unsigned char next = h[i + 2];
  return std::isdigit(next) || next == '-' || next == '+' || next == '.' || next == ';' || next == ',' ||
         std::isspace(next);
}

std::string Extension(const char* path) {
  if (!path) return {};
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  const char* dot = std::strrchr(name, '.');
  std::string ext = dot ? dot + 1 : "";
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ext;
}

}  // namespace

int NVRecogniseDrawingFile(const unsigned char* head, size_t n, const char* path) {
  if (head && n) {
    if (IsNative(head, n)) return kVecNative;
    if (IsDXF(head, n)) return kVecDXF;
    if (IsHPGL(head, n)) return kVecHPGL;
  }
  const std::string ext = Extension(path);
  if (ext == "nv" || ext == "nd" || ext == "nc") return kVecNative;
  if (ext == "dxf") return kVecDXF;
  if (ext == "plt" || ext == "hpg") return kVecHPGL;
  return -1;
}
