/*
 * Turns the job record and the priced sheet into a plain text report and stores it on disk.
 * ExportJobInfo runs the chain: EstExportText builds the whole report in memory with bare line
 * feeds, EstTextFileBytes gives it the host's line ends, and EstWriteThroughWorkingFile puts the
 * bytes in place. EstExportPath stands apart: ExportJobInfo does not call it and uses its path as
 * given.
 */
#include "estimate/estexport.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/common/records.h"
#include "estimate/estengine.h"

namespace {

std::string Label(int id) {
  char buf[80];
  EstLoadString(id, buf, sizeof buf);
  return buf;
}

// A text field of the job information, which need not end within its field.
std::string Field(const tagJobInfo& job, int offset, int size) {
  const char* p = reinterpret_cast<const char*>(&job) + offset;
  return std::string(p, strnlen(p, static_cast<size_t>(size)));
}

// The longest double printed with two decimals takes 313 characters, so the buffer holds any value
// in the formats used here.
std::string Number(const char* format, double v) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

std::string PadTo(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

}  // namespace

std::string EstExportPath(const std::string& chosen) {
  std::string path = chosen;
  // C:\jobs\sign. loses its full stop and then gains .txt; C:\v1.2\sign gains it too, since its
  // only full stop belongs to the folder.
  if (!path.empty() && path.back() == '.') path.pop_back();
  const size_t dot = path.find_last_of('.');
  const size_t sep = path.find_last_of("\\/");
  // A name without an extension: its folder separator comes after the last full stop.
  if (sep != std::string::npos && (dot == std::string::npos || dot < sep)) path += ".txt";
  return path;
}

std::string EstExportText(const tagJobInfo& job, const EstSheetModel& sheet) {
  const EstimateTotals t = sheet.Totals();
  const int signs = static_cast<int>(sheet.signCount);
  std::string s;
  // The numbers given to Field are byte offsets and sizes within tagJobInfo, so a change to its
  // layout must be followed here.
  s += Label(22091) + "\t\t" + Field(job, 2, 32) + "\n";
  s += Label(22065) + "\t" + Field(job, 34, 64) + "\n";
  s += Label(22093) + "\n";
  s += "       \t" + Field(job, 98, 64) + "\n";
  s += "       \t" + Field(job, 162, 32) + "\t " + Field(job, 194, 32) + " " + Field(job, 226, 32) + "\n";
  s += "       \t" + Field(job, 258, 32) + "\n";
  s += Label(22066) + "\t" + Field(job, 354, 64) + "\n";
  s += Label(22067) + "\t" + Field(job, 418, 64) + "\n";
  s += Label(22068) + "\t\t" + Field(job, 482, 32) + "\n";
  s += Label(22069) + "\t\t" + Field(job, 514, 32) + "\n";
  s += Label(22070) + "\t\t\t" + Field(job, 578, 32) + "\n";
  s += Label(22071) + "\t" + Field(job, 546, 32) + "\n";
  s += Label(22072) + "\n\n" + Field(job, 642, 256) + "\n\n\n";
  s += Label(22080) + "\t\t\t" + Number("%-10.2f", t.subtotal) + "\n";
  char signsText[32];
  std::snprintf(signsText, sizeof signsText, "%-d", signs);
  s += Label(22120) + "\t\t\t" + signsText + "\n";
  s += Label(22102) + "\t\t\t\t" + Number("%-10.2f", t.subtotal * sheet.signCount) + "\n";
  s += Label(22094) + "\t" + Number("%-10.2f", t.discountedAmount) + "\n";
  // A rate of 12.5 gives "12.50%", six characters, padded with four blanks so that the amount
  // after it keeps its column.
  s += Label(22078) + "\t\t" + PadTo(Number("%-.2f%%", sheet.jobSurchargeRate), 10) + "\t\t" +
       Number("%-10.2f", t.surchargeTotal) + "\n";
  s += Label(22079) + "\t\t\t\t" + Number("%-10.2f", t.total) + "\n";
  s += Label(22120) + "   " + Label(22202) + std::string(29, ' ') + Label(22204) + std::string(8, ' ') +
       Label(22206) + "\n";
  sheet.rows.ForEach([&](const tagEstimateRecTyp& r) {
    // Rows in this span print as "name,description", the others by description alone. The test
    // relies on the numeric order of the row types.
    std::string item = r.type >= EST_ROW_COLOUR_AREAS && r.type <= EST_ROW_ITEM_GROUP3
                           ? std::string(r.name) + "," + r.description
                           : std::string(r.description);
    s += Number("%-10.2f", r.quantity) + " " + PadTo(item, 40) + Number("%-10.2f", r.unitCost) + "      " +
         Number("%-10.2f", r.price) + "\n";
  });
  return s;
}

std::string EstTextFileBytes(const std::string& text) {
#ifdef _WIN32
  // A text file on Windows ends its lines with a carriage return.
  std::string crlf;
  crlf.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
#else
  return text;
#endif
}

bool EstWriteThroughWorkingFile(const std::string& path, const std::string& text) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  fs::path working = target;
  working += ".nvtmp";
  // Binary mode, because the carriage returns are already in the text; text mode on Windows would
  // add a second one to each line.
  FILE* f = std::fopen(working.string().c_str(), "wb");
  if (!f) return false;
  bool ok = text.empty() || std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Each call stands left of `ok` so that it runs after a failed write too; otherwise the file
  // would stay open.
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) {
    // The target is replaced only once every byte is written, so an earlier failure leaves a
    // previous export intact.
    fs::rename(working, target, ec);
    ok = !ec;
  }
  if (!ok) fs::remove(working, ec);
  return ok;
}

int ExportJobInfo(const char* path, const tagJobInfo& job, const EstSheetModel& sheet) {
  if (!path || !*path) return 0;
  return EstWriteThroughWorkingFile(path, EstTextFileBytes(EstExportText(job, sheet))) ? 1 : 0;
}
