/*
 * Reads and rewrites one fixed-size block inside a drawing file, and converts between typed dates,
 * DOS dates and display text. Both file functions find the block through the file's section table.
 * The reader hands out the section's offset, and the writer takes it back with the edited block
 * and checks it against a freshly loaded table. The text functions do not touch the file and share
 * no state with the rest; ParseDateTimeText packs the same 16-bit fields that FormatDosDateTime
 * unpacks.
 */
#include "documents/jobinfofile.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/common/binio.h"
#include "engine/common/scriptfmt.h"

namespace {

constexpr int kOurs = IO_CODE_OURS;

// The header has to be loaded first, because the table is loaded from it. A null file simply
// fails.
bool LoadTable(FILE* f, NVSectionTable* t) {
  tagGENERIC_HEADERINFO h;
  return f && loadFileHeader(f, &h) && LoadLookUpTable(&h, t);
}

}  // namespace

// Empty sections of the type are passed over, but if the first one with a length proves too short
// or has a wrong header, later ones are not tried.
int ReadJobInfoFromFile(FILE* file, void* block, long* sectionOffset) {
  auto table = std::make_unique<NVSectionTable>();
  if (!block || !LoadTable(file, table.get())) return 0;
  const NVSectionEntry* e = nullptr;
  for (uint16_t i = 0; i < table->count && !e; ++i)
    if (table->entries[i].type == kScriptSectionJobInfo && table->entries[i].length != 0) e = &table->entries[i];
  if (!e) return 0;
  // Set before the remaining checks, so it can hold a value even when the result is 0.
  if (sectionOffset) *sectionOffset = e->offset;
  // A section too short for the block would lend it the bytes of whatever follows.
  if (e->length < int(kScriptHeaderSize) + int(kJobInfoBlockBytes)) return 0;
  if (!IOSeek(file, e->offset, SEEK_SET) || IOTell(file) != e->offset) return 0;
  tagGENERIC_HEADERINFO h;
  std::memset(&h, 0, sizeof h);
  h.byteOrder1 = IO_CODE_LITTLE_ENDIAN;
  if (!LoadNorvaSCRIPTHeader(file, &h) || h.id1 != 1 || h.id2 != kScriptSectionJobInfo) return 0;
  return IOReadSTRING(file, kOurs, kOurs, static_cast<char*>(block), kJobInfoBlockBytes) ? 1 : 0;
}

int WriteJobInfoInPlace(FILE* file, const void* block, long sectionOffset) {
  // The offset comes from an earlier read of a file that may have changed since: it must still name
  // a job information section that holds a whole block.
  auto table = std::make_unique<NVSectionTable>();
  if (!block || !LoadTable(file, table.get())) return 0;
  const NVSectionEntry* e = nullptr;
  for (uint16_t i = 0; i < table->count && !e; ++i)
    if (table->entries[i].type == kScriptSectionJobInfo && table->entries[i].offset == sectionOffset) e = &table->entries[i];
  // With a 128-byte header the section needs at least 128 + 1418 = 1546 bytes, so the write cannot
  // run into the next section.
  if (!e || e->length < int(kScriptHeaderSize) + int(kJobInfoBlockBytes)) return 0;
  tagGENERIC_HEADERINFO h;
  if (!IOSeek(file, sectionOffset, SEEK_SET) || !LoadNorvaSCRIPTHeader(file, &h) || h.id1 != 1 ||
      h.id2 != kScriptSectionJobInfo)
    return 0;
  long at = sectionOffset + kScriptHeaderSize;
  // Loading the header was a read, and a C stream open for update must be repositioned before it
  // is written to.
  if (!IOSeek(file, at, SEEK_SET) || IOTell(file) != at) return 0;
  if (!IOWriteSTRING(file, kOurs, kOurs, static_cast<const char*>(block), kJobInfoBlockBytes)) return 0;
  // Flushing here lets a failure to write out buffered data show in the result instead of at the
  // later close.
  return std::fflush(file) == 0 ? 1 : 0;
}

// ---- dates and times --------------------------------------------------------------------------------

namespace {

// The run of digits at p as a number (strtol); false when there are none.
bool TakeNumber(const char*& p, long* value) {
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  const char* start = p;
  while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
  // Ten digits can overflow a 32-bit long, so such a run is not converted. The digits are already
  // consumed, and the caller's range check refuses the value.
  if (p - start > 9) {
    *value = 999999999;  // far out of every range
    return true;
  }
  *value = std::strtol(start, nullptr, 10);
  return true;
}

void SkipBlanks(const char*& p) {
  while (*p == ' ' || *p == '\t') ++p;
}

}  // namespace

// Both outputs are cleared first and the text is rewritten only on success. An error in the time
// part can still leave the date set, so the return value must be checked before either output is
// used.
short ParseDateTimeText(char* text, uint16_t* date, uint16_t* time) {
  if (date) *date = 0;
  if (time) *time = 0;
  if (!text) return 1;
  const char* p = text;
  long month, day, year, hour, minute, second;
  if (!TakeNumber(p, &month)) return 1;
  if (month < 1 || month > 12) return 2;
  if (*p != '/' && *p != '-') return 1;
  ++p;
  if (!TakeNumber(p, &day)) return 1;
  bool shortMonth = month == 4 || month == 6 || month == 9 || month == 11;
  // February waits until the year is known, since its last day depends on it.
  if (month != 2 && (day < 1 || day > (shortMonth ? 30 : 31))) return 2;
  if (*p != '/' && *p != '-') return 1;
  ++p;
  if (!TakeNumber(p, &year)) return 1;
  // Two-digit years belong to the 1900s: 95 becomes 1995, while 79 becomes 1979 and is refused
  // below.
  if (year < 100) year += 1900;
  if (year < 1980 || year > 2099) return 3;
  if (month == 2) {
    bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    if (day < 1 || day > (leap ? 29 : 28)) return 2;
  }
  SkipBlanks(p);
  // Seven bits of years since 1980, four of month, five of day: 3/15/1995 gives 15 * 512 + 3 * 32
  // + 15 = 7791.
  uint16_t d = static_cast<uint16_t>((year - 1980) * 512 + month * 32 + day);
  if (date) *date = d;
  char out[64];
  if (!*p) {
    std::snprintf(out, sizeof out, "%ld/%ld/%ld", month, day, year);
    std::strcpy(text, out);
    return 0;
  }
  if (!TakeNumber(p, &hour)) return 1;
  if (hour > 23) return 2;
  if (*p != ':') return 1;
  ++p;
  if (!TakeNumber(p, &minute)) return 1;
  if (minute > 59) return 2;
  if (*p != ':') return 1;
  ++p;
  if (!TakeNumber(p, &second)) return 1;
  if (second > 59) return 2;
  // Seconds are stored halved, so an odd one is lost: 14:30:45 gives 28672 + 960 + 22 = 29654,
  // which reads back as 44 seconds. The hour is a parameter because an am or pm suffix may still
  // change it.
  auto dos = [&](long h) { return static_cast<uint16_t>(h * 2048 + minute * 32 + second / 2); };
  if (time) *time = dos(hour);
  SkipBlanks(p);
  if (!*p) {
    std::snprintf(out, sizeof out, "%ld/%ld/%ld %ld:%02ld:%02ld", month, day, year, hour, minute, second);
    std::strcpy(text, out);
    return 0;
  }
  char k = *p;
  if (k == 'p' || k == 'P') {
    if (hour > 12) return 2;
    // 12pm stays 12; 1pm to 11pm become 13 to 23.
    if (hour < 12) hour += 12;
  } else if (k == 'a' || k == 'A') {
    if (hour == 0) return 2;
    if (hour == 12) hour = 0;
  } else {
    return 1;
  }
  ++p;
  if (*p != 'm' && *p != 'M') return 1;
  ++p;
  SkipBlanks(p);
  if (*p) return 1;
  if (time) *time = dos(hour);
  long shown = hour >= 12 ? (hour == 12 ? 12 : hour - 12) : (hour == 0 ? 12 : hour);
  // The normal form can be longer than what was typed. The longest, such as "12/31/2099
  // 12:59:59pm", takes 21 characters and the terminator.
  std::snprintf(out, sizeof out, "%ld/%ld/%ld %ld:%02ld:%02ld%s", month, day, year, shown, minute, second,
                hour >= 12 ? "pm" : "am");
  std::strcpy(text, out);
  return 0;
}

// The fields are not checked: a date of 0 comes out as "0/0/1980" and a time of 0 as "12:00:00am".
void FormatDosDateTime(uint16_t date, uint16_t time, char* out) {
  if (!out) return;
  int month = (date / 32) % 16, day = date % 32, year = date / 512 + 1980;
  int hour = (time / 2048) % 32, minute = (time / 32) % 64, second = (time % 32) * 2;
  int shown = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
  std::snprintf(out, 32, "%d/%d/%d %d:%02d:%02d%s", month, day, year, shown, minute, second, hour < 12 ? "am" : "pm");
}

// "a.nv", a tab and "C:\jobs" give "C:\jobs\a.nv". A line without a tab is taken as the bare name,
// and a null line leaves an empty string.
void PathFromFileListLine(char* out, const char* line, size_t outSize) {
  if (!out || outSize == 0) return;
  out[0] = 0;
  if (!line) return;
  const char* tab = std::strchr(line, '\t');
  std::string name = tab ? std::string(line, tab - line) : std::string(line);
  std::string folder = tab ? std::string(tab + 1) : std::string();
  std::string path = folder;
  if (!path.empty() && path.back() != '\\') path += '\\';
  path += name;
  std::snprintf(out, outSize, "%s", path.c_str());
}
