/*
 * Converts text between the form a drawing stores (byte string, per-character entries, degrees,
 * ready outlines) and the form the text editor works on (CharInfo arrays with a StringInfo,
 * radians, a separate scale), and measures both. ConvertToMTEFormat reads an entity into the
 * editor form, and StoreEntireString writes that form back as a new entity with its outline. Both
 * forms are turned into NVLayoutChar and NVLayoutSettings, so one NVTextLayout places the letters
 * for measuring and for outlines alike. The current drawing and the current LocalEnv are shared
 * state, and the functions that need them do nothing or return an empty result when they are
 * absent. Font-list ids are resolved to names for storage and to glyph keys for layout, with a
 * fallback family where a lookup fails.
 */
#include "engine/common/textentity.h"
#include "engine/common/drawdb.h"
#include "engine/common/envcells.h"
#include "engine/common/fonts.h"
#include "engine/common/glyphs.h"
#include "engine/common/messages.h"
#include "engine/common/mtechars.h"
#include "engine/common/nvmath.h"
#include "engine/common/resmodule.h"
#include "engine/common/viewstate.h"
#include "engine/resources/resids.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr double kDefaultSpacing = 1.2;

LocalEnv* Env() { return CurrentEnv(); }

// Accepts line feed and carriage return alike, since either may reach this code; stored text and
// EachStoredChar reduce both to 13.
bool IsBreak(uint16_t code) { return code == 10 || code == 13; }

// The layout key of a family and style of the font list; the stand-in family for unknown ids.
int KeyOfIds(short family, short style) {
    char face[LF_FACESIZE] = "", name[32] = "";
    // The fallback gets an empty style, because the style id has no meaning without its family.
    if (!CIDsToFontName(family, style, face, name)) return NVGlyphFontKey(NVFallbackFamily(), "");
    return NVGlyphFontKey(face, name);
}

// The scale is handed to the layout instead of being multiplied in here, so sizes, spacing and
// kerning must stay unscaled on this path. A scale of zero or less counts as 1.
NVLayoutSettings SettingsOf(const StringInfo& info) {
    NVLayoutSettings s;
    s.x = info.x;
    s.y = info.y;
    s.angle = info.angle;
    s.scale = info.scale > 0 ? info.scale : 1.0;
    s.baseSize = info.baseSize;
    s.lineSpacing = info.lineSpacing;
    s.justification = info.justification;
    s.arcRadius = info.arcRadius;
    s.arcStart = info.arcStart;
    return s;
}

// Tells the user once per family and run that a family is missing.
void TellMissingFont(const std::string& family, const char* standIn) {
    static std::set<std::string> told;
    std::string key = family;
    // Lower case makes the spelling irrelevant: "Arial" and "ARIAL" count as one family and give
    // one message.
    for (char& c : key) c = static_cast<char>(::tolower(static_cast<unsigned char>(c)));
    // The name is recorded before the box is shown, so a second call for the same family returns
    // here.
    if (!told.insert(key).second) return;
    char format[512] = "", text[700] = "";
    if (GetResString(IDS_TEXT_FONT_MISSING, format, sizeof format) <= 0)
        std::snprintf(format, sizeof format, "The font \"%%s\" is not on this computer: \"%%s\" stands in for it.");
    std::snprintf(text, sizeof text, format, family.c_str(), standIn);
    NVMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

// The font-list ids of a stored family and style; a missing family is replaced by the stand-in.
void ResolveFont(const std::string& family, const std::string& style, short* familyId, short* styleId) {
    *familyId = 0;
    *styleId = 0;
    if (CFontNameToIDs(family.c_str(), style.c_str(), familyId, styleId)) return;
    const char* standIn = NVFallbackFamily();
    if (!CFontNameToIDs(standIn, style.c_str(), familyId, styleId)) return;  // no font list at all
    TellMissingFont(family.empty() ? std::string("?") : family, standIn);
}

// The names of the font-list ids ("" when unknown).
TextFontName NamesOfIds(short family, short style) {
    char face[LF_FACESIZE] = "", name[32] = "";
    // Unknown ids give the fallback family and an empty style, so a text being stored still gets a
    // family name that can be looked up later.
    if (!CIDsToFontName(family, style, face, name)) return TextFontName{NVFallbackFamily(), ""};
    return TextFontName{face, name};
}

// Gives the record held by the drawing, not a copy: a change through the pointer changes the
// entity itself. Null means no current drawing, an entity that is not text, or a record of another
// kind.
TextData* StoredText(int32_t entity) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || !IsText(entity)) return nullptr;
    return const_cast<TextData*>(std::get_if<TextData>(db->Data(entity)));
}

// An id without a colour layer, or the lack of a drawing, gives black.
COLORREF ColourOfId(uint16_t colorId) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    int32_t layer = db ? db->ColorLayerById(colorId) : 0;
    const auto* l = layer ? std::get_if<LayerData>(db->Data(layer)) : nullptr;
    return l ? RGB(l->colour.red, l->colour.green, l->colour.blue) : RGB(0, 0, 0);
}

// The characters of a stored text, one by one: code, byte count and its entry (none when the text
// keeps no entries). A "\r\n" pair of a text without entries is one line break.
template <typename Fn>
void EachStoredChar(const TextData& t, Fn fn) {
    size_t at = 0, k = 0;
    static const TextCharAttr none{};
    while (at < t.text.size()) {
        // Entries are matched by character, not by byte: k grows by one per call while the byte
        // position may grow by two. A text that keeps entries therefore needs one for every
        // character.
        const TextCharAttr& a = t.chars.empty() ? none : t.chars[k];
        unsigned char b = static_cast<unsigned char>(t.text[at]);
        uint16_t code = b;
        size_t bytes = 1;
        // The high byte comes first: bytes 0x82 0xA0 become code 0x82A0. A marked character whose
        // second byte is cut off at the end of the text is passed on as a single byte.
        if (!t.chars.empty() && a.doubleByte && at + 1 < t.text.size()) {
            code = static_cast<uint16_t>(b << 8 | static_cast<unsigned char>(t.text[at + 1]));
            bytes = 2;
        } else if (t.chars.empty() && b == '\r' && at + 1 < t.text.size() && t.text[at + 1] == '\n') {
            bytes = 2;
        }
        // Callers see one break code. Without entries, "A\r\nB" gives the three codes A, 13, B;
        // with entries the same bytes give four, because each break byte then has its own entry.
        if (code == '\r' || code == '\n') code = 13;
        fn(code, a);
        at += bytes;
        ++k;
    }
}

// The layout characters of a stored text in the system's fonts.
std::vector<NVLayoutChar> LayoutCharsOf(const TextData& t) {
    // Key 0 is the text's own font and key k + 1 belongs to fonts[k], the same numbering
    // TextOfChars writes.
    std::vector<int> keys;
    keys.push_back(NVGlyphFontKey(t.font.c_str(), t.style.c_str()));
    for (const TextFontName& f : t.fonts) keys.push_back(NVGlyphFontKey(f.family.c_str(), f.style.c_str()));
    std::vector<NVLayoutChar> out;
    EachStoredChar(t, [&](uint16_t code, const TextCharAttr& a) {
        NVLayoutChar c;
        c.code = code;
        // A font number past the end of the list takes the last key instead of reading outside it.
        c.font = keys[std::min<size_t>(a.font, keys.size() - 1)];
        c.kerning = a.kerning;
        c.sizeOffset = a.sizeOffset;
        c.angleOffset = DegreeToRad(a.angleOffset);
        out.push_back(c);
    });
    return out;
}

// No scale is set, because TextOfChars has already multiplied it into every stored length. Stored
// angles are degrees and the layout works in radians.
NVLayoutSettings SettingsOf(const TextData& t) {
    NVLayoutSettings s;
    s.x = t.x;
    s.y = t.y;
    s.angle = DegreeToRad(t.angle);
    s.baseSize = t.size;
    s.lineSpacing = t.lineSpacing;
    s.justification = t.justification;
    s.arcRadius = t.arcRadius;
    s.arcStart = DegreeToRad(t.arcStart);
    return s;
}

// The stored form of the editor's characters.
TextData TextOfChars(const StringInfo& info, const CharInfo* chars, int n) {
    TextData t;
    // The stored form has no scale of its own, so size, line spacing, arc radius, kerning and size
    // offsets are all multiplied by it. A base size of 2 at scale 1.5 is stored as 3 and comes
    // back from ConvertToMTEFormat as 3 at scale 1.
    const double scale = info.scale > 0 ? info.scale : 1.0;
    t.x = info.x;
    t.y = info.y;
    t.size = info.baseSize * scale;
    t.angle = RadToDegree(info.angle);
    t.lineSpacing = info.lineSpacing * scale;
    t.justification = info.justification;
    t.vertical = info.vertical ? 1 : 0;
    t.arcRadius = info.arcRadius * scale;
    t.arcStart = RadToDegree(info.arcStart);
    // The text's own font is its first letter's; the others are numbered in the order they come.
    int first = 0;
    while (first < n && IsBreak(chars[first].code)) ++first;
    // Leading breaks are skipped, so an empty first line does not decide the font. A text of
    // breaks alone falls back to its first character, which means chars[0] must exist.
    const CharInfo& lead = chars[first < n ? first : 0];
    TextFontName own = NamesOfIds(lead.fontFamily, lead.fontStyle);
    t.font = own.family;
    t.style = own.style;
    std::vector<std::pair<int, int>> ids;  // of fonts[k]
    for (int i = 0; i < n; ++i) {
        const CharInfo& c = chars[i];
        TextCharAttr a;
        // Codes above 0xFF take two bytes, high byte first, and are marked in the entry;
        // EachStoredChar relies on that mark to join them again.
        if (c.code > 0xFF) {
            t.text += static_cast<char>(c.code >> 8);
            t.text += static_cast<char>(c.code & 0xFF);
            a.doubleByte = 1;
        } else {
            t.text += IsBreak(c.code) ? '\r' : static_cast<char>(c.code);
        }
        a.kerning = static_cast<float>(c.kerning * scale);
        a.sizeOffset = static_cast<float>(c.sizeOffset * scale);
        a.angleOffset = RadToDegree(c.angleOffset);
        if (c.fontFamily != lead.fontFamily || c.fontStyle != lead.fontStyle) {
            auto at = std::find(ids.begin(), ids.end(), std::make_pair<int, int>(c.fontFamily, c.fontStyle));
            if (at == ids.end()) {
                // Once the list is full, a further font gets no number and its letters keep the
                // entry's default one.
                if (ids.size() >= kMaxTextFonts) {
                    at = ids.end();
                } else {
                    ids.emplace_back(c.fontFamily, c.fontStyle);
                    t.fonts.push_back(NamesOfIds(c.fontFamily, c.fontStyle));
                    // Fetched after the insertion, because growing the vector makes earlier
                    // iterators invalid.
                    at = ids.end() - 1;
                }
            }
            // Numbers start at 1, since 0 stands for the text's own font: the first differing font
            // is stored as 1 and found again at fonts[0].
            if (at != ids.end()) a.font = static_cast<uint16_t>(at - ids.begin() + 1);
        }
        t.chars.push_back(a);
    }
    return t;
}

// The entity's list attributes, for storing its text again as it was.
void TakeListAttrs(StringInfo* info, const ListEntry& r) {
    // Marks the fields below as filled in. Without this mark StoreWithAttrs ignores them and
    // stores with a solid fill and the defaults of a new entity.
    info->attrsSet = 1;
    info->fill = r.fill;
    info->flags = r.flags;
    info->flags2 = r.flags2;
    info->pattern = r.pattern;
    info->penWidth = r.penWidth;
    info->colorId = r.colorId;
}

// Stores a text with the attributes its record carries (the active colour for a new text), in the
// list; 0 on success.
int StoreWithAttrs(DrawingDatabase& db, const TextData& t, const StringInfo& info, int32_t list, int32_t* entity) {
    // The fill goes into StoreText itself, while the remaining attributes are set on the entity
    // afterwards. Zero means success here, the opposite of StoreEntireString and
    // ModifySelectedKerning.
    short fill = info.attrsSet ? static_cast<short>(info.fill) : static_cast<short>(kFillSolid);
    int32_t e = 0;
    if (db.StoreText(t, fill, list, &e)) return 1;
    if (info.attrsSet) {
        // The colour stays as StoreText set it when the id is 0, when its layer no longer exists,
        // or when it is already the right one.
        if (info.colorId && db.ColorLayerById(info.colorId) && db.Entry(e).colorId != info.colorId)
            db.SetColor(e, info.colorId);
        db.SetFlags(e, info.flags);
        db.SetFlags2(e, info.flags2);
        db.SetPattern(e, info.pattern);
        db.SetPenWidth(e, info.penWidth);
    }
    *entity = e;
    return 0;
}

}  // namespace

// ---- the document's text style ---------------------------------------------------------------------

void NVInitTextStyle(LocalEnv* env) {
    if (!env) return;
    // The ids stay 0 if even the fallback family is not in the font list.
    short family = 0, style = 0;
    CFontNameToIDs(NVFallbackFamily(), "", &family, &style);
    env->fontFamily = family;
    env->fontStyle = style;
    env->textSize = 1.0;
    env->justification = 1;
    env->textAngle = 0.0;
    env->verticalText = 0;
    env->textStyle1 = kDefaultSpacing;
    env->textStyle2 = 1.0;
}

// textStyle1 holds a factor and the result is a distance: factor 1.5 with text size 4 gives 6. A
// factor of zero or less is replaced by the default.
double NVStyleLineSpacing(const LocalEnv* env) {
    if (!env) return kDefaultSpacing;
    double factor = env->textStyle1 > 0 ? env->textStyle1 : kDefaultSpacing;
    return factor * env->textSize;
}

void MTEStringInfoInit(StringInfo* info) {
    if (!info) return;
    *info = StringInfo{};
    info->scale = 1.0;
    info->justification = 1;
    // Together with the zeroed fields this is the identity matrix.
    info->transform[0] = info->transform[3] = 1.0;
}

// The position is left alone, so x and y must be set beforehand for the matrix built at the end to
// carry them. Line spacing becomes a distance here, the reverse of the division in
// MTECopyStringInfoToCur.
void MTEStringInfoSetToCurrent(StringInfo* info) {
    LocalEnv* env = Env();
    if (!info || !env) return;
    info->baseSize = env->textSize > 0 ? env->textSize : 1.0;
    info->scale = 1.0;
    info->angle = DegreeToRad(env->textAngle);
    info->justification = env->justification;
    info->vertical = env->verticalText ? 1 : 0;
    info->lineSpacing = (env->textStyle1 > 0 ? env->textStyle1 : kDefaultSpacing) * info->baseSize;
    GetTextTransformMatrix(info);
}

void MTECharInfoSetToCurrent(CharInfo* c) {
    LocalEnv* env = Env();
    if (!c) return;
    // The code and its double-byte mark survive the reset; kerning and the size and angle offsets
    // return to zero, and the font comes from the current style.
    uint16_t code = c->code;
    short dbcs = c->doubleByte;
    *c = CharInfo{};
    c->code = code;
    c->doubleByte = dbcs;
    if (env) {
        c->fontFamily = env->fontFamily;
        c->fontStyle = env->fontStyle;
    }
}

// Makes the style under a character the current one. The character's offsets are folded in: base
// size 2, offset 1 and scale 2 give a text size of 6.
void MTECopyStringInfoToCur(const StringInfo* info, const CharInfo* c) {
    LocalEnv* env = Env();
    if (!info || !env) return;
    double scale = info->scale > 0 ? info->scale : 1.0;
    double offset = c ? c->sizeOffset : 0.0;
    env->textSize = (info->baseSize + offset) * scale;
    env->textAngle = RadToDegree(info->angle + (c ? c->angleOffset : 0.0));
    env->justification = info->justification;
    env->verticalText = info->vertical ? 1 : 0;
    // Scale would multiply both values, so it cancels out: spacing 2.4 at size 2 gives the factor
    // 1.2. A base size of zero leaves the old factor, avoiding a division by zero.
    if (info->baseSize > 0) env->textStyle1 = info->lineSpacing / info->baseSize;
    if (c) {
        env->fontFamily = c->fontFamily;
        env->fontStyle = c->fontStyle;
    }
}

void MTEGetTextColor(COLORREF colour, StringInfo* info) {
    if (!info) return;
    info->textColor = colour;
    // With id 0, StoreWithAttrs does not set a colour and the new entity keeps the one it was
    // created with.
    info->colorId = 0;  // the active colour's
}

// Must be called again after a change of position, angle or scale, as the matrix is a derived
// copy. At 90 degrees and scale 2 the first four values are 0, 2, -2, 0, which takes the point (1,
// 0) to (0, 2) before the shift.
void GetTextTransformMatrix(StringInfo* info) {
    if (!info) return;
    double s = info->scale > 0 ? info->scale : 1.0;
    double c = std::cos(info->angle) * s, n = std::sin(info->angle) * s;
    info->transform[0] = c;
    info->transform[1] = n;
    info->transform[2] = -n;
    info->transform[3] = c;
    info->transform[4] = info->x;
    info->transform[5] = info->y;
}

void TransformATMPoint(double* x, double* y, double dx, double dy, double baseX, double baseY,
                       const double* t) {
    // The shift comes from baseX and baseY; the matrix's own entries 4 and 5 are not used. The
    // offsets are passed by value, so x and y may point at the variables they came from.
    if (!x || !y || !t) return;
    *x = baseX + t[0] * dx + t[2] * dy;
    *y = baseY + t[1] * dx + t[3] * dy;
}

// Gives the upright box round a turned one, from its centre and half sizes.
void CalculateRotateBoxExtent(double cx, double cy, double hw, double hh, double angle, double* x0, double* y0,
                              double* x1, double* y1) {
    double c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
    // Absolute cosine and sine cover all quadrants: half sizes 2 by 1 become 1 by 2 at 90 degrees,
    // and about 2.12 by 2.12 at 45.
    double w = hw * c + hh * s, h = hw * s + hh * c;
    if (x0) *x0 = cx - w;
    if (y0) *y0 = cy - h;
    if (x1) *x1 = cx + w;
    if (y1) *y1 = cy + h;
}

// ---- measures --------------------------------------------------------------------------------------

void NVLayoutChars(const StringInfo& info, const CharInfo* chars, int count, NVTextLayout* layout) {
    std::vector<NVLayoutChar> in;
    // A negative count is raised to zero first, since as a size_t it would ask for a huge
    // reservation.
    in.reserve(static_cast<size_t>(std::max(count, 0)));
    // Runs of letters in one font share its key.
    int lastFamily = -1, lastStyle = -1, key = 0;
    for (int i = 0; i < count; ++i) {
        const CharInfo& c = chars[i];
        if (c.fontFamily != lastFamily || c.fontStyle != lastStyle) {
            key = KeyOfIds(c.fontFamily, c.fontStyle);
            lastFamily = c.fontFamily;
            lastStyle = c.fontStyle;
        }
        NVLayoutChar l;
        l.code = c.code;
        l.font = key;
        l.kerning = c.kerning;
        l.sizeOffset = c.sizeOffset;
        l.angleOffset = c.angleOffset;
        in.push_back(l);
    }
    // Offsets and kerning went in unscaled above because the settings carry the scale.
    layout->Build(SettingsOf(info), in.data(), in.size(), NVSystemGlyphs());
}

namespace {
int RangeExtent(const CharInfo* chars, const StringInfo* info, double* x0, double* y0, double* x1, double* y1,
                double* angle, int from, int to) {
    if (!chars || !info) return 0;
    int n = MTEStrLen(chars);
    from = std::max(from, 0);
    // The range is half open and cut to the text, so a large "to" means up to the end.
    to = std::min(to, n);
    NVTextLayout layout;
    NVLayoutChars(*info, chars, n, &layout);
    NVPoint c;
    double hw = 0, hh = 0, a = 0;
    layout.RangeBox(static_cast<size_t>(from), static_cast<size_t>(std::max(from, to)), &c, &hw, &hh, &a);
    // The corners belong to the box before it is turned: the angle is returned separately and
    // turns it about its centre. CalculateRotateBoxExtent gives the upright extent from the same
    // centre and half sizes.
    if (x0) *x0 = c.x - hw;
    if (y0) *y0 = c.y - hh;
    if (x1) *x1 = c.x + hw;
    if (y1) *y1 = c.y + hh;
    if (angle) *angle = a;
    // An empty range returns 0, although the output values have been written.
    return to > from ? 1 : 0;
}
}  // namespace

int MTEGetExtent(const CharInfo* chars, const StringInfo* info, double* x0, double* y0, double* x1, double* y1,
                 double* angle, int from, int to) {
    return RangeExtent(chars, info, x0, y0, x1, y1, angle, from, to);
}

// Gives the same result as MTEGetExtent, lines included: a range over several lines is measured as
// one box.
int MTEGetLineTextExtent(const CharInfo* chars, const StringInfo* info, double* x0, double* y0, double* x1,
                         double* y1, double* angle, int from, int to) {
    return RangeExtent(chars, info, x0, y0, x1, y1, angle, from, to);
}

int GetMaxAscentDescent(const StringInfo* info, const CharInfo* chars, int from, int to, double* ascent,
                        double* descent) {
    // Cleared before the checks, so a caller that ignores the result still reads zeros.
    if (ascent) *ascent = 0;
    if (descent) *descent = 0;
    if (!info || !chars) return 0;
    int n = MTEStrLen(chars);
    NVTextLayout layout;
    NVLayoutChars(*info, chars, n, &layout);
    layout.MaxAscentDescent(static_cast<size_t>(std::max(from, 0)), static_cast<size_t>(std::min(to, n)), ascent,
                            descent);
    return 1;
}

// The bare advance, without kerning: an advance of 0.5 em at base size 2, offset 1 and scale 2
// gives 3. Breaks and the terminating zero have no width.
double FloatCharWidth(const StringInfo* info, const CharInfo* c) {
    if (!info || !c || IsBreak(c->code) || c->code == 0) return 0.0;
    double scale = info->scale > 0 ? info->scale : 1.0;
    double size = (info->baseSize + c->sizeOffset) * scale;
    return NVSystemGlyphs().Advance(KeyOfIds(c->fontFamily, c->fontStyle), c->code) * size;
}

double GetCapHeightRatio(short family, short style) {
    double cap = NVSystemGlyphs().Font(KeyOfIds(family, style)).capHeight;
    // A font that reports almost no capital height gets 0.7. MTEGetKernPairVal divides by this
    // ratio, so it must stay clear of zero.
    return cap > 0.05 ? cap : 0.7;
}

double MTEGetKernPairVal(short family, short style, double size, uint16_t code, uint16_t next, uint16_t) {
    if (!(size > 0) || code == 0 || next == 0 || IsBreak(code) || IsBreak(next)) return 0.0;
    int key = KeyOfIds(family, style);
    // The size passed in is a capital height, so dividing by the ratio recovers the em size: 1.4
    // at ratio 0.7 is an em of 2. A table value of -50 thousandths then moves the next letter by
    // -0.1.
    double em = size / GetCapHeightRatio(family, style);
    // The kerning table of the program's data folder overrides the font's own pairs.
    short table = 0;
    if (FindKerningTableValue(NVGlyphFontFamily(key), code, next, &table)) return table / 1000.0 * em;
    return NVGlyphPairKerning(key, code, next) * em;
}

// Reads the character after i, so i must be below the terminator. For the last letter the next
// code is then 0 and the result is 0.
float NVPairKerning(const StringInfo* info, const CharInfo* chars, int i) {
    const CharInfo& c = chars[i];
    double scale = info->scale > 0 ? info->scale : 1.0;
    // Multiplied by the ratio because MTEGetKernPairVal divides by it again; the kerning is
    // therefore relative to the scaled letter size.
    double cap = GetCapHeightRatio(c.fontFamily, c.fontStyle) * ((info->baseSize + c.sizeOffset) * scale);
    return static_cast<float>(
        MTEGetKernPairVal(c.fontFamily, c.fontStyle, cap, c.code, chars[i + 1].code, chars[i + 1].code));
}

// ---- entities ----------------------------------------------------------------------------------------

int ConvertToMTEFormat(int32_t entity, StringInstance* chars, StringInfo* info, short* count, short* justification) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    const TextData* text = StoredText(entity);
    if (!db || !chars || !chars->chars || !text) return 0;
    size_t n = NVTextCharCount(*text);
    // The extra place is for the closing zero character. The count must agree with the number of
    // calls EachStoredChar makes below, as the loop writes without a further check.
    if (n > kMaxTextLength || !NVEnsureCharCapacity(chars, static_cast<int>(n) + 1)) return 0;
    // The ids of the text's fonts, stand-ins for those the system lacks.
    std::vector<std::pair<short, short>> ids(1 + text->fonts.size());
    // Resolved once per font rather than per character; this may show the missing-font message.
    ResolveFont(text->font, text->style, &ids[0].first, &ids[0].second);
    for (size_t k = 0; k < text->fonts.size(); ++k)
        ResolveFont(text->fonts[k].family, text->fonts[k].style, &ids[k + 1].first, &ids[k + 1].second);
    int i = 0;
    EachStoredChar(*text, [&](uint16_t code, const TextCharAttr& a) {
        CharInfo c{};
        NVSetCharCode(&c, code);
        c.kerning = a.kerning;
        c.sizeOffset = a.sizeOffset;
        c.angleOffset = DegreeToRad(a.angleOffset);
        const auto& f = ids[std::min<size_t>(a.font, ids.size() - 1)];
        c.fontFamily = f.first;
        c.fontStyle = f.second;
        chars->chars[i++] = c;
    });
    // The zeroed character ends the array, as callers that pass no length rely on finding the end.
    chars->chars[i] = CharInfo{};
    if (info) {
        // Sets the scale to 1, which fits the stored lengths because the scale is already in them.
        MTEStringInfoInit(info);
        info->x = text->x;
        info->y = text->y;
        info->vertical = text->vertical;
        info->angle = DegreeToRad(text->angle);
        info->baseSize = text->size;
        // A text stored without a line spacing gets the default factor times its size.
        info->lineSpacing = text->lineSpacing > 0 ? text->lineSpacing : 1.2 * text->size;
        info->justification = text->justification;
        info->arcRadius = text->arcRadius;
        info->arcStart = DegreeToRad(text->arcStart);
        const ListEntry& r = db->Entry(entity);
        info->textColor = ColourOfId(r.colorId);
        // Kept with the text so that StoreEntireString can give the replacement the same fill,
        // colour, pen and flags.
        TakeListAttrs(info, r);
        GetTextTransformMatrix(info);
    }
    // The count is a short, so a longer text is reported as SHRT_MAX characters while the array
    // holds them all.
    if (count) *count = static_cast<short>(std::min<int>(i, SHRT_MAX));
    if (justification) *justification = text->justification;
    return 1;
}

int StoreEntireString(StringInfo* info, CharInfo* chars, int32_t list, int32_t* entity) {
    if (entity) *entity = 0;
    DrawingDatabase* db = NVGetCurrentDrawing();
    // Written as a negated comparison so that a size that is not a number is refused too.
    if (!db || !info || !chars || !(info->baseSize > 0)) return 0;
    int n = MTEStrLen(chars);
    if (n <= 0) return 0;
    TextData t = TextOfChars(*info, chars, n);
    NVTextLayout layout;
    // Laid out from the editor's characters with their scale, while t holds the scaled lengths;
    // both describe the same letters, so the outline fits the stored text.
    NVLayoutChars(*info, chars, n, &layout);
    layout.AppendOutline(0, static_cast<size_t>(n), NVSystemGlyphs(), &t.outline);
    if (t.outline.empty()) return 0;  // nothing to see: spaces and line breaks only
    int32_t e = 0;
    if (StoreWithAttrs(*db, t, *info, list, &e)) return 0;
    if (entity) *entity = e;
    return 1;
}

// A radius of exactly 0 means straight text; either sign of radius means an arc.
int IsLineText(int32_t entity) {
    const TextData* t = StoredText(entity);
    return t && t->arcRadius == 0 ? 1 : 0;
}

int ModifySelectedKerning(int32_t entity, int32_t* newEntity) {
    if (newEntity) *newEntity = 0;
    DrawingDatabase* db = NVGetCurrentDrawing();
    const TextData* old = StoredText(entity);
    if (!db || !old) return 0;
    // Works on a copy, so the old entity keeps its kerning and stays in the drawing. A caller can
    // swap the two with NVPutTextInPlaceOf.
    TextData t = *old;
    size_t k = 0;
    EachStoredChar(*old, [&](uint16_t code, const TextCharAttr&) {
        // A break's kerning is extra distance to the next line, not letter spacing, so it is kept.
        // A text without entries has nothing to reset.
        if (k < t.chars.size() && !IsBreak(code)) t.chars[k].kerning = 0;
        ++k;
    });
    t.outline.clear();
    // The stored outline holds finished letter shapes and must be rebuilt, or the text would still
    // be drawn with the old kerning.
    NVOutlineOfText(t, &t.outline);
    StringInfo attrs{};
    TakeListAttrs(&attrs, db->Entry(entity));
    int32_t head = db->OwnerHead(entity), e = 0;
    if (!head || StoreWithAttrs(*db, t, attrs, head, &e)) return 0;
    // Puts the new text directly after the old one, so it keeps its place in the drawing order.
    db->MoveAfter(e, entity);
    if (newEntity) *newEntity = e;
    return 1;
}

int MTETextOutline(int32_t list, StringInstance* chars, StringInfo* info, int count, int, int, int, int, int) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || !chars || !chars->chars || !info || count <= 0) return 0;
    NVTextLayout layout;
    // The whole text is laid out once and then cut up by character, so each letter stands where it
    // does in the text.
    NVLayoutChars(*info, chars->chars, count, &layout);
    int made = 0;
    for (int i = 0; i < count; ++i) {
        NVOutline o;
        layout.AppendOutline(static_cast<size_t>(i), static_cast<size_t>(i) + 1, NVSystemGlyphs(), &o);
        // Spaces and breaks get an open path without segments at their pen position. Each
        // character thus makes one entity, and the n-th entity belongs to the n-th character.
        if (o.empty()) o.push_back(NVOutlinePath{layout.Chars()[static_cast<size_t>(i)].origin, {}, false});
        int32_t e = 0;
        if (db->StoreOutlinePath(list, kFillSolid, o, &e)) return 0;
        ++made;
    }
    return made;
}

// Swaps an old text for its replacement, in the drawing order and in the selection, and deletes
// the old one.
void NVPutTextInPlaceOf(int32_t now, int32_t old) {
    DrawingDatabase* db = NVGetCurrentDrawing();
    if (!db || !now || !old) return;
    // Copied before the deletion, while it still lists the old entity.
    std::vector<int32_t> selection = db->Selection();
    // An entity can be placed after another only within one list, so a replacement stored in a
    // different list stays where it is.
    if (db->OwnerHead(now) == db->OwnerHead(old)) db->MoveAfter(now, old);
    int32_t parent = 0;
    GetEntityLayerHead(old, &parent);
    DeleteElement(old, parent, 1);
    db->ResetSelection();
    // Rebuilt in the same order: with 7 replaced by 12, the selection 4, 7, 9 becomes 4, 12, 9.
    for (int32_t e : selection) db->InsertSelection(e == old ? now : e);
    // The environment keeps its own count, which must follow the rebuilt selection.
    if (LocalEnv* env = CurrentEnv()) env->selectionCount = db->SelectionCount();
}

void NVOutlineOfText(const TextData& text, NVOutline* out) {
    if (!out) return;
    // Cleared first, so a text without size or characters gives an empty outline. The outline may
    // be the text's own, as in ModifySelectedKerning, because the layout reads just the other
    // fields.
    out->clear();
    if (!(text.size > 0) || text.text.empty()) return;
    std::vector<NVLayoutChar> chars = LayoutCharsOf(text);
    NVTextLayout layout;
    layout.Build(SettingsOf(text), chars.data(), chars.size(), NVSystemGlyphs());
    layout.AppendOutline(0, chars.size(), NVSystemGlyphs(), out);
}
