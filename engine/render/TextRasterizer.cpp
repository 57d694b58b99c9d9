/*
 * Lays out UTF-8 text and draws it into an RGBA pixel buffer with SDL_ttf. Each public call first
 * picks fonts for the style, then splits the text into paragraphs, wraps them to a pixel width,
 * and cuts lines into runs that share one font. Drawing renders each run to a surface and blends
 * it into the canvas, outline below fill. Work is done in pixels; the style's points are
 * multiplied by its scale on the way in. Opened fonts and font file bytes stay in tables shared by
 * later calls until closeFonts empties them.
 */
#include "engine/render/TextRasterizer.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace eng {

namespace {

// Strings, not literals: every label looks its fonts up by these names, and a literal would be
// copied into a new string on each lookup.
const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const std::string kCjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The shared bytes must outlive the font, because SDL reads them in place rather than copying
// them. Several sizes of one file share a single buffer.
struct OpenFont {
    TTF_Font* font = nullptr;
    std::shared_ptr<std::vector<uint8_t>> bytes; // fonts read from resources stream from memory
};

// Keyed by file, pixel size and outline: a font's outline is part of its glyph cache, so switching
// one font between outline and fill would throw the cached glyphs away on every label.
// Looked up by file first, so finding an open font copies no name.
using FontSizes = std::map<std::pair<int, int>, OpenFont>;
using FontTable = std::map<std::string, FontSizes, std::less<>>;

// Never destroyed: labels may still draw while other statics go away at exit.
FontTable& fontTable() {
    static auto* table = new FontTable();
    return *table;
}
std::map<std::string, std::shared_ptr<std::vector<uint8_t>>>& fontBytes() {
    static auto* table = new std::map<std::string, std::shared_ptr<std::vector<uint8_t>>>();
    return *table;
}
std::set<std::string>& reportedFonts() {
    static auto* s = new std::set<std::string>();
    return *s;
}

bool fileOnDisk(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Ignores case, so "Title.TTF" counts. A bare family name such as "Arial" does not, and fontsFor
// then goes to a default font without a warning.
bool looksLikeFontFile(const std::string& name) {
    auto ends = [&](const char* ext) {
        size_t n = std::char_traits<char>::length(ext);
        if (name.size() < n)
            return false;
        std::string tail = name.substr(name.size() - n);
        std::transform(tail.begin(), tail.end(), tail.begin(), ::tolower);
        return tail == ext;
    };
    return ends(".ttf") || ends(".ttc") || ends(".otf");
}

// Returns a handle owned by the table, so callers must not close it. If SDL_ttf cannot start,
// nothing is remembered and the next call tries again.
TTF_Font* openFont(const std::string& file, int pixelSize, int outline = 0) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        return nullptr;
    auto& table = fontTable();
    fontBytes();
    // Registered after the tables exist, so it runs before they are destroyed at exit.
    static const bool s_closeAtExit = [] { return std::atexit(&TextRasterizer::closeFonts) == 0; }();
    (void)s_closeAtExit;
    auto byFile = table.find(file);
    if (byFile == table.end())
        byFile = table.emplace(file, FontSizes()).first;
    FontSizes& sizes = byFile->second;
    const std::pair<int, int> key(pixelSize, outline);
    auto it = sizes.find(key);
    if (it != sizes.end())
        return it->second.font;
    OpenFont entry;
    // An absolute path that exists on disk is opened directly. Other names, including absolute
    // paths that are not regular files here, go through FileUtils.
    if (file[0] == '/' && fileOnDisk(file)) {
        entry.font = TTF_OpenFont(file.c_str(), pixelSize);
    } else {
        // Keyed by file alone, so a second size or an outlined copy reuses the bytes instead of
        // reading the file again.
        auto& cached = fontBytes()[file];
        if (!cached) {
            FileUtils* fu = FileUtils::getInstance();
            if (fu->isFileExist(file))
                cached = std::make_shared<std::vector<uint8_t>>(fu->getDataFromFile(file));
        }
        if (cached && !cached->empty()) {
            // The 1 passed to TTF_OpenFontRW hands the stream over to SDL_ttf, which closes it
            // with the font. It does not free the bytes; entry.bytes keeps those alive.
            SDL_RWops* rw = SDL_RWFromConstMem(cached->data(), static_cast<int>(cached->size()));
            entry.font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
            entry.bytes = cached;
        }
    }
    if (entry.font && outline > 0)
        TTF_SetFontOutline(entry.font, outline);
    sizes[key] = entry; // a failure is remembered too, so it is tried (and logged) once
    return entry.font;
}

// Borrowed handles from openFont's table. They become invalid once closeFonts runs, so a value is
// built for each call and not kept.
struct Fonts {
    TTF_Font* main = nullptr;
    TTF_Font* fallback = nullptr;
    // The same faces opened with the outline set (null without an outline).
    TTF_Font* mainOutline = nullptr;
    TTF_Font* fallbackOutline = nullptr;
    float scale = 1.f;
    int outline = 0; // pixels

    TTF_Font* outlineOf(TTF_Font* font) const { return font == main ? mainOutline : fallbackOutline; }
};

// Picks the main font in order: the named file, then the bold or regular default, then the CJK
// font. The CJK font also serves as fallback for characters the main font lacks. If none opens,
// main stays null and callers must check it.
Fonts fontsFor(const TextStyle& style) {
    Fonts f;
    f.scale = style.pixelsPerPoint > 0.f ? style.pixelsPerPoint : 1.f;
    // Sizes are rounded to whole pixels, at least 1 for the font. An outline of 0.4 points
    // vanishes at scale 1 (0.4 rounds to 0) but is one pixel at scale 2 (0.8 rounds to 1).
    int px = std::max(1, static_cast<int>(std::lround(style.fontSize * f.scale)));
    f.outline = std::max(0, static_cast<int>(std::lround(style.outlineWidth * f.scale)));
    const std::string& name = style.fontName;
    const std::string* mainFile = &name;
    if (!name.empty() && looksLikeFontFile(name)) {
        f.main = openFont(name, px);
        if (!f.main && reportedFonts().insert(name).second)
            logWarning("render", "Label: font \"%s\" not found; using the default font", name.c_str());
    }
    if (!f.main) {
        // Also reached when a named file failed to open, so "MyFont-Bold.ttf" still ends up with a
        // bold face.
        mainFile = name.find("Bold") != std::string::npos ? &kSansBold : &kSans;
        f.main = openFont(*mainFile, px);
    }
    f.fallback = openFont(kCjk, px);
    if (f.outline > 0 && f.fallback)
        f.fallbackOutline = openFont(kCjk, px, f.outline);
    // With main and fallback now the same handle, splitRuns stops switching fonts and outlineOf
    // answers with the matching outline font.
    if (!f.main) {
        f.main = f.fallback;
        f.mainOutline = f.fallbackOutline;
    } else if (f.outline > 0) {
        f.mainOutline = openFont(*mainFile, px, f.outline);
    }
    return f;
}

// 0x2E80 begins Unicode's CJK Radicals Supplement block; Hangul syllables, from 0xAC00, lie above
// it too.
bool isWide(char32_t cp) { return cp >= 0x2E80; } // CJK and friends break between any two characters

struct Run {
    TTF_Font* font;
    std::string text;
};

// Cuts a line wherever the font changes, keeping the order of the text. If the main font lacks the
// middle character of "A中B" and the fallback has it, the result is three runs. An empty line gives
// no runs.
std::vector<Run> splitRuns(const std::u32string& line, const Fonts& f) {
    std::vector<Run> runs;
    std::u32string current;
    TTF_Font* currentFont = nullptr;
    for (char32_t cp : line) {
        TTF_Font* font = f.main;
        // ASCII stays with the main font without a glyph lookup. A character that neither font has
        // stays there too, so it does not split the run.
        if (f.fallback && f.fallback != f.main && cp > 0x7f && !TTF_GlyphIsProvided32(f.main, cp) &&
            TTF_GlyphIsProvided32(f.fallback, cp))
            font = f.fallback;
        if (font != currentFont && !current.empty()) {
            runs.push_back({currentFont, encodeUtf8(current)});
            current.clear();
        }
        currentFont = font;
        current.push_back(cp);
    }
    if (!current.empty())
        runs.push_back({currentFont, encodeUtf8(current)});
    return runs;
}

// Sums the runs' widths just as rasterizeText advances its pen, so alignment agrees with what is
// drawn. A run that cannot be measured adds nothing in either place.
int measurePixels(const std::u32string& line, const Fonts& f) {
    int total = 0;
    for (const Run& r : splitRuns(line, f)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(r.font, r.text.c_str(), &w, &h) == 0)
            total += w;
    }
    return total;
}

std::u32string rtrim(std::u32string s) {
    while (!s.empty() && (s.back() == U' ' || s.back() == U'\t' || s.back() == U'\r'))
        s.pop_back();
    return s;
}

// Greedy wrapping by tokens: a stretch of blanks, one wide character, or a word up to the next of
// those. A width of 0 or less means no wrapping. At least one line is returned, even for an empty
// paragraph.
std::vector<std::u32string> wrapParagraph(const std::u32string& para, const Fonts& f, int maxPx) {
    std::vector<std::u32string> lines;
    if (maxPx <= 0) {
        lines.push_back(rtrim(para));
        return lines;
    }
    std::u32string current;
    size_t i = 0;
    while (i < para.size()) {
        std::u32string token;
        if (para[i] == U' ' || para[i] == U'\t') {
            while (i < para.size() && (para[i] == U' ' || para[i] == U'\t'))
                token.push_back(para[i++]);
        } else if (isWide(para[i])) {
            token.push_back(para[i++]);
        } else {
            while (i < para.size() && para[i] != U' ' && para[i] != U'\t' && !isWide(para[i]))
                token.push_back(para[i++]);
        }
        std::u32string candidate = current + token;
        // Trailing blanks do not count towards the width. At 10 pixels per character and a limit
        // of 100, "hello world foo" first tries "hello world" (110), stores "hello", and then fits
        // "world foo" (90).
        if (current.empty() || measurePixels(rtrim(candidate), f) <= maxPx) {
            current = candidate;
        } else {
            lines.push_back(rtrim(current));
            current.clear();
            // Blanks that would start a wrapped line are dropped; a word or wide character starts
            // the new one.
            if (token[0] != U' ' && token[0] != U'\t')
                current = token;
        }
        // A single word wider than the line is broken between characters.
        while (measurePixels(rtrim(current), f) > maxPx && current.size() > 1) {
            // At least one character is taken each round, so the loop ends even when a single
            // glyph is wider than the limit. At 10 pixels per character and a limit of 25,
            // "abcdefg" becomes "ab", "cd", "ef" and leaves "g" as the current line.
            size_t fit = 1;
            while (fit < current.size() && measurePixels(current.substr(0, fit + 1), f) <= maxPx)
                ++fit;
            lines.push_back(current.substr(0, fit));
            current = current.substr(fit);
        }
    }
    lines.push_back(rtrim(current));
    return lines;
}

// Splits at newlines before wrapping, so forced breaks hold at any width. "a\n\nb" gives three
// lines, the middle one empty, and empty text gives one empty line.
std::vector<std::u32string> layout(const std::string& utf8, const Fonts& f, int maxPx) {
    std::vector<std::u32string> lines;
    std::u32string all = decodeUtf8(utf8);
    size_t start = 0;
    while (true) {
        size_t nl = all.find(U'\n', start);
        std::u32string para =
            all.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        for (auto& l : wrapParagraph(para, f, maxPx))
            lines.push_back(std::move(l));
        if (nl == std::u32string::npos)
            break;
        start = nl + 1;
    }
    return lines;
}

// Straight-alpha "over": the canvas starts clear, so plain blending would darken soft edges.
void compose(std::vector<uint8_t>& canvas, int cw, int ch, SDL_Surface* s, int ox, int oy) {
    if (!s)
        return;
    // A converted copy belongs to this function and is freed at the end; the caller keeps
    // ownership of s.
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb)
        return;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        int dy = oy + y;
        // Rows and columns outside the canvas are skipped, so text placed at negative offsets or
        // larger than a fixed box is clipped instead of written out of bounds.
        if (dy < 0 || dy >= ch)
            continue;
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= cw)
                continue;
            uint32_t p = row[x];
            const uint32_t alpha = (p >> 24) & 0xff;
            if (alpha == 0)
                continue;
            uint8_t* d = &canvas[(static_cast<size_t>(dy) * cw + dx) * 4];
            // Over a clear pixel, or opaque: the blend below gives the source exactly; most of a
            // label's pixels are one or the other.
            if (d[3] == 0 || alpha == 255) {
                // The canvas stores bytes as red, green, blue, alpha, while the source packs alpha
                // into the highest byte of a 32-bit value. Shifting the value works for either
                // byte order.
                d[0] = static_cast<uint8_t>(p >> 16);
                d[1] = static_cast<uint8_t>(p >> 8);
                d[2] = static_cast<uint8_t>(p);
                d[3] = static_cast<uint8_t>(alpha);
                continue;
            }
            float sa = alpha / 255.f;
            float sr = (p >> 16) & 0xff, sg = (p >> 8) & 0xff, sb = p & 0xff;
            float da = d[3] / 255.f;
            float oa = sa + da * (1.f - sa);
            // Dividing by the combined alpha keeps the colour unpremultiplied. White at alpha 128
            // over black at alpha 128 gives alpha 192 and colour 170.
            auto mix = [&](float sc, uint8_t dc) {
                return static_cast<uint8_t>(std::lround((sc * sa + dc * da * (1.f - sa)) / oa));
            };
            d[0] = mix(sr, d[0]);
            d[1] = mix(sg, d[1]);
            d[2] = mix(sb, d[2]);
            d[3] = static_cast<uint8_t>(std::lround(oa * 255.f));
        }
    }
    SDL_UnlockSurface(argb);
    if (argb != s)
        SDL_FreeSurface(argb);
}

} // namespace

// Returns the wrapped lines without drawing, or an empty list when no font opens. A maxWidth of 0
// or less turns wrapping off.
std::vector<std::string> TextRasterizer::layoutLines(const std::string& utf8, const TextStyle& style,
                                                     float maxWidth) {
    Fonts f = fontsFor(style);
    std::vector<std::string> out;
    if (!f.main)
        return out;
    int maxPx = maxWidth > 0.f ? static_cast<int>(std::floor(maxWidth * f.scale)) : 0;
    for (auto& l : layout(utf8, f, maxPx))
        out.push_back(encodeUtf8(l));
    return out;
}

// Measures the text as one line, without splitting or trimming, and converts pixels back to
// points. Without a font the answer is 0.
float TextRasterizer::measureLine(const std::string& utf8, const TextStyle& style) {
    Fonts f = fontsFor(style);
    if (!f.main)
        return 0.f;
    return measurePixels(decodeUtf8(utf8), f) / f.scale;
}

// Lays out first, because the canvas size depends on the line widths and heights, then draws. On
// failure out is left untouched.
bool TextRasterizer::rasterizeText(const std::string& utf8, const TextStyle& style, RasterizedText& out) {
    Fonts f = fontsFor(style);
    if (!f.main) {
        if (reportedFonts().insert("<default>").second)
            logError("render", "Label: no usable font (tried \"%s\")", kSans.c_str());
        return false;
    }
    int pad = f.outline;
    int fixedW =
        style.dimensions.width > 0.f ? static_cast<int>(std::lround(style.dimensions.width * f.scale)) : 0;
    int fixedH =
        style.dimensions.height > 0.f ? static_cast<int>(std::lround(style.dimensions.height * f.scale)) : 0;
    // The outline needs room on both sides: 100 points at scale 2 with a 3-pixel outline wraps at
    // 200 - 6 = 194. The minimum of 1 keeps wrapping on, since 0 would turn it off.
    std::vector<std::u32string> lines = layout(utf8, f, fixedW > 0 ? std::max(1, fixedW - 2 * pad) : 0);

    bool usesFallback = false;
    std::vector<std::vector<Run>> runs;
    std::vector<int> widths;
    int widest = 0;
    for (auto& l : lines) {
        runs.push_back(splitRuns(l, f));
        for (auto& r : runs.back())
            usesFallback |= r.font != f.main;
        widths.push_back(measurePixels(l, f));
        widest = std::max(widest, widths.back());
    }
    int lineH = TTF_FontLineSkip(f.main);
    int ascent = TTF_FontAscent(f.main);
    // The fallback's metrics count only when a run uses it, so text drawn wholly in the main font
    // keeps that font's line height.
    if (usesFallback && f.fallback) {
        lineH = std::max(lineH, TTF_FontLineSkip(f.fallback));
        ascent = std::max(ascent, TTF_FontAscent(f.fallback));
    }
    int textH = lineH * static_cast<int>(lines.size());
    int cw = fixedW > 0 ? fixedW : widest + 2 * pad;
    int ch = fixedH > 0 ? fixedH : textH + 2 * pad;
    // Empty text can measure zero wide, but the buffer still gets at least one pixel each way.
    cw = std::max(cw, 1);
    ch = std::max(ch, 1);
    out.width = cw;
    out.height = ch;
    out.rgba.assign(static_cast<size_t>(cw) * ch * 4, 0);
    out.lines.clear();
    for (auto& l : lines)
        out.lines.push_back(encodeUtf8(l));

    // Without a fixed height the canvas fits the text exactly, so the top margin is just the
    // outline. Centred text taller than its box starts above it: 80 pixels in 50 gives -15, and
    // compose clips both ends.
    int top = pad;
    if (fixedH > 0) {
        if (style.vAlign == TextVAlignment::Center)
            top = (ch - textH) / 2;
        else if (style.vAlign == TextVAlignment::Bottom)
            top = ch - textH - pad;
    }
    SDL_Color fill{style.fillColor.r, style.fillColor.g, style.fillColor.b, style.fillColor.a};
    SDL_Color edge{style.outlineColor.r, style.outlineColor.g, style.outlineColor.b, style.outlineColor.a};
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = pad;
        if (style.hAlign == TextHAlignment::Center)
            x = (cw - widths[i]) / 2;
        else if (style.hAlign == TextHAlignment::Right)
            x = cw - pad - widths[i];
        // Runs in a line share one baseline. Each is placed by its own font's ascent, so fonts of
        // different heights still line up.
        int baseline = top + static_cast<int>(i) * lineH + ascent;
        for (const Run& r : runs[i]) {
            if (r.text.empty())
                continue;
            int y = baseline - TTF_FontAscent(r.font);
            int w = 0, h = 0;
            TTF_SizeUTF8(r.font, r.text.c_str(), &w, &h);
            // The outlined glyphs reach pad pixels further on each side, so their surface starts
            // that much higher and further left. They are drawn first so the fill covers their
            // inner part. If the outline font did not open, only the fill is drawn.
            if (TTF_Font* edgeFont = pad > 0 ? f.outlineOf(r.font) : nullptr) {
                SDL_Surface* o = TTF_RenderUTF8_Blended(edgeFont, r.text.c_str(), edge);
                compose(out.rgba, cw, ch, o, x - pad, y - pad);
                if (o)
                    SDL_FreeSurface(o);
            }
            SDL_Surface* s = TTF_RenderUTF8_Blended(r.font, r.text.c_str(), fill);
            compose(out.rgba, cw, ch, s, x, y);
            if (s)
                SDL_FreeSurface(s);
            // Advances by the fill's width, without the outline, to match the widths used for
            // alignment.
            x += w;
        }
    }
    return true;
}

// Fonts are closed before the byte buffers are released, since those opened from memory still read
// from them. Clearing the table also forgets failed opens, so later calls try those files again.
void TextRasterizer::closeFonts() {
    for (auto& file : fontTable())
        for (auto& kv : file.second)
            if (kv.second.font)
                TTF_CloseFont(kv.second.font);
    fontTable().clear();
    fontBytes().clear();
}

} // namespace eng
