// Builds drawings of the older 2.5 format for the tests: the 30-byte header, tagged blocks and the
// 54-byte record array, with helpers for the records the converter reads (layers, groups, shapes,
// paths, texts, coordinate shapes). Record 0 is the null record; 1 and 19 to 22 are chain heads.
#pragma once
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/filebytes.h"

namespace old25 {

struct Rec {
  unsigned char b[54] = {};
  Rec& u8(int at, int v) { b[at] = static_cast<unsigned char>(v); return *this; }
  Rec& u16(int at, int v) { uint16_t u = static_cast<uint16_t>(v); std::memcpy(b + at, &u, 2); return *this; }
  Rec& f8(int at, double v) { std::memcpy(b + at, &v, 8); return *this; }
  Rec& f4(int at, float v) { std::memcpy(b + at, &v, 4); return *this; }
  Rec& text(int at, const std::string& s, size_t field) {
    std::memcpy(b + at, s.data(), s.size() < field ? s.size() : field);
    return *this;
  }
  uint16_t next() const { uint16_t u; std::memcpy(&u, b, 2); return u; }
};

class Builder {
 public:
  int version = 5;
  int word2 = 0, byte10 = 0x81, word12 = 0, recordSize = 54;
  uint16_t skip = 0;
  bool pageBlock = true;
  double pageW = 24, pageH = 18;
  std::vector<nvtest::ByteVec> blocksBefore;  // whole tagged blocks put before the page block
  size_t cutRecords = 0;                      // bytes taken off the end of the record array
  bool withPreview = false;                   // an EPS-style preview header in front

  Builder() : recs_(23) {}

  std::vector<Rec>& Records() { return recs_; }
  Rec& At(uint16_t i) { return recs_[i]; }
  uint16_t Add(const Rec& r = Rec()) {
    recs_.push_back(r);
    return static_cast<uint16_t>(recs_.size() - 1);
  }
  // Appends a record to the chain that starts at head.
  void Append(uint16_t head, uint16_t member) {
    uint16_t at = head;
    while (recs_[at].next()) at = recs_[at].next();
    recs_[at].u16(0, member);
  }
  // A chain head for the record's own members.
  uint16_t OwnHead(uint16_t owner) {
    uint16_t h = Add(Rec().u8(2, 12));
    recs_[owner].u16(10, h);
    return h;
  }
  // A text chain of 48 characters per record; the first record's index.
  uint16_t TextChain(const std::string& s) {
    uint16_t first = 0, last = 0;
    for (size_t at = 0; at < s.size() || first == 0; at += 48) {
      Rec r;
      r.text(4, s.substr(at < s.size() ? at : s.size(), 48), 48);
      uint16_t i = Add(r);
      if (!first) first = i;
      if (last) recs_[last].u16(0, i);
      last = i;
      if (s.empty()) break;
    }
    return first;
  }

  uint16_t Layer(const std::string& name, int r, int g, int b, int status, const std::string& description = "") {
    uint16_t i = Add(Rec().u8(2, 14).u8(4, status).text(14, name, 32).u16(46, r).u16(48, g).u16(50, b)
                         .u16(52, static_cast<int>(description.size())));
    if (!description.empty()) recs_[i].u16(10, TextChain(description));
    Append(1, i);
    return i;
  }
  // A group of chain 20 (or 21) on a colour layer; members are appended to its own head.
  uint16_t Group(uint16_t layer, uint16_t chain = 20) {
    uint16_t g = Add(Rec().u8(2, 11).u8(4, 3).u16(46, layer));
    OwnHead(g);
    Append(chain, g);
    return g;
  }
  void Member(uint16_t owner, uint16_t member) { Append(recs_[owner].b[10] | (recs_[owner].b[11] << 8), member); }

  uint16_t Line(double x1, double y1, double x2, double y2) {
    return Add(Rec().u8(2, 1).f8(14, x1).f8(22, y1).f8(30, x2).f8(38, y2));
  }
  uint16_t Oval(double cx, double cy, double rx, double ry, double radians, int pattern = 33) {
    return Add(Rec().u8(2, 2).u8(5, pattern).f8(14, cx).f8(22, cy).f8(30, rx).f8(38, ry).f8(46, radians));
  }
  uint16_t Arc(double cx, double cy, double r, double a0, double a1) {
    uint16_t i = Add(Rec().u8(2, 5));
    uint16_t d = Add(Rec().f8(4, cx).f8(12, cy).f8(20, r).f8(36, a0).f8(44, a1));
    recs_[i].u16(10, d);
    return i;
  }
  uint16_t Box(double cx, double cy, double hw, double hh, int style, double hc, double vc, int pattern = 33) {
    uint16_t i = Add(Rec().u8(2, 6).u8(5, pattern).f8(14, cx).f8(22, cy).f8(30, hw).f8(38, hh).f8(46, 0));
    uint16_t d = Add(Rec().f8(4, hc).f8(12, vc).f8(20, 0).u8(28, style));
    recs_[i].u16(10, d);
    return i;
  }
  // A path compound from points: a start point and lines (closed: back to the start).
  uint16_t Path(const std::vector<std::pair<double, double>>& pts, bool closed, int pattern = 33) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (auto [x, y] : pts) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    uint16_t c = Add(Rec().u8(2, 11).u8(4, 1).u8(5, pattern).f8(14, x0).f8(22, y0).f8(30, x1).f8(38, y1));
    uint16_t h = OwnHead(c);
    uint16_t last = 0;
    for (size_t i = 0; i <= pts.size(); ++i) {
      if (i == pts.size() && !closed) break;
      auto [x, y] = pts[i % pts.size()];
      last = Add(Rec().u8(2, i == 0 ? 8 : 9).f8(14, x).f8(22, y));
      Append(h, last);
    }
    recs_[h].u16(14, last);
    return c;
  }
  // A text compound with one line per text: font, style (empty: the default) and size.
  uint16_t Text(double x, double y, const std::vector<std::string>& lines, const std::string& font,
                const std::string& style) {
    uint16_t c = Add(Rec().u8(2, 11).u8(4, 4));
    uint16_t h = OwnHead(c);
    uint16_t L = Add(Rec().f8(14, x).f8(22, y).f8(30, 0).f8(38, 0).u16(46, 0));
    uint16_t M = Add(Rec().f8(4, 1).f8(12, 1).f8(20, 0).f8(28, 0).f8(36, 1.2));
    recs_[L].u16(10, M);
    Append(h, L);
    for (const std::string& s : lines) {
      uint16_t l = Add(Rec());
      uint16_t e = Add(Rec().f8(4, 0.5).f8(12, 0).f8(20, 0).u16(30, static_cast<int>(s.size())));
      uint16_t f = Add(Rec().text(4, font, 32));
      uint16_t g = Add(Rec().text(4, style, 32));
      uint16_t t = TextChain(s);
      recs_[l].u16(10, e);
      recs_[e].u16(0, f);
      recs_[f].u16(0, g);
      recs_[g].u16(0, t);
      Append(h, l);
    }
    return c;
  }
  // A coordinate shape (compound kind 5) with strokes of x, y pairs.
  uint16_t CoordShape(const std::vector<std::vector<float>>& strokes) {
    uint16_t c = Add(Rec().u8(2, 11).u8(4, 5));
    uint16_t h = OwnHead(c);
    uint16_t a = Add(Rec().f8(14, 1).f8(22, 2).f8(30, 3).f8(38, -4).f8(46, 0));
    uint16_t B = Add(Rec().u8(4, 3).u16(6, 7).f4(20, 0.5f).f4(24, 0.25f).f4(36, 1).f4(40, 2));
    recs_[a].u16(10, B);
    Append(h, a);
    for (const auto& v : strokes) {
      uint16_t m = Add(Rec().u8(2, 16).u16(38, static_cast<int>(v.size())).f8(14, 0));
      uint16_t prev = 0;
      for (size_t at = 0; at < v.size(); at += 12) {
        Rec r;
        for (size_t k = 0; k < 12 && at + k < v.size(); ++k) r.f4(4 + 4 * static_cast<int>(k), v[at + k]);
        uint16_t i = Add(r);
        if (prev) recs_[prev].u16(0, i);
        else recs_[m].u16(10, i);
        prev = i;
      }
      Append(h, m);
    }
    return c;
  }

  nvtest::ByteVec Bytes() const {
    nvtest::LE out;
    nvtest::LE h;
    h.i16(version).i16(word2).zeros(6).u8(byte10).u8(0).i16(word12).zeros(4).i16(skip)
        .i16(static_cast<int>(recs_.size())).i16(recordSize).zeros(6);
    out.raw(h.v.data(), h.v.size()).zeros(skip);
    for (const nvtest::ByteVec& b : blocksBefore) out.raw(b.data(), b.size());
    if (pageBlock) out.i16(210).i16(38).f8(0).f8(0).f8(pageW).f8(pageH).i16(0);
    out.i16(-1).i16(4);
    for (const Rec& r : recs_) out.raw(r.b, 54);
    nvtest::ByteVec bytes = out.v;
    bytes.resize(bytes.size() - cutRecords);
    if (!withPreview) return bytes;
    // A DOS binary EPS-style header: magic, data offset 32, data length.
    nvtest::LE p;
    p.u8(0xC5).u8(0xD0).u8(0xD3).u8(0xC6).i32(32).i32(static_cast<int32_t>(bytes.size())).zeros(20);
    p.raw(bytes.data(), bytes.size());
    return p.v;
  }

 private:
  std::vector<Rec> recs_;
};

}  // namespace old25
