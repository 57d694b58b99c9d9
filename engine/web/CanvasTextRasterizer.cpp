// Text in the page: the browser's own fonts lay out and draw each label into a 2D canvas, whose
// pixels become the label's texture. The browser falls back to a CJK font for Chinese by itself.
#include "engine/render/TextRasterizer.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace eng {

namespace {
// Lays `text` out in lines no wider than `maxPx` (0: only at "\n"), breaking after the last space
// that fits, between wide characters, else inside a word. Returns the lines joined by "\n" (malloc).
EM_JS(char*, web_text_layout, (const char* text, const char* font, int maxPx), {
    if (!Module.textCanvas) {
        // One canvas and context serve every label. willReadFrequently asks the browser to keep
        // the pixels where getImageData reads them cheaply.
        Module.textCanvas = document.createElement("canvas");
        Module.textContext = Module.textCanvas.getContext("2d", {willReadFrequently : true});
    }
    var ctx = Module.textContext;
    ctx.font = UTF8ToString(font);
    var wide = function(c) { return c.codePointAt(0) >= 0x2E80; };
    var out = [];
    UTF8ToString(text).split("\n").forEach(function(para) {
        var line = "";
        // Array.from walks code points, so a character stored as a surrogate pair is never cut in
        // half.
        Array.from(para).forEach(function(c) {
            // A character too wide by itself still gets a line, because an empty line never
            // breaks. A space never starts a break, so it may hang past the edge.
            if (maxPx > 0 && line.length && c != " " && ctx.measureText(line + c).width > maxPx) {
                var cut = line.lastIndexOf(" ");
                var last = Array.from(line).pop();
                // With "hello wor" in the line and "l" no longer fitting, "hello" goes out and
                // "wor" stays to take the "l". If either neighbour of the break is a wide
                // character, or the line has no space, the whole line goes out and c begins the
                // next.
                if (!wide(c) && cut >= 0 && !wide(last)) {
                    out.push(line.substring(0, cut).replace(/ +$ /, ""));
                    line = line.substring(cut + 1);
                } else {
                    out.push(line.replace(/ +$ /, ""));
                    line = "";
                }
            }
            line += c;
        });
        // Runs for an empty paragraph too, so "a\n\nb" keeps its blank line and gives three lines.
        out.push(line.replace(/ +$ /, ""));
    });
    var joined = out.join("\n");
    var size = lengthBytesUTF8(joined) + 1;
    var ptr = _malloc(size);
    stringToUTF8(joined, ptr, size);
    return ptr;
});

EM_JS(double, web_text_measure, (const char* text, const char* font), {
    if (!Module.textCanvas) {
        // Measuring may come before any layout, so the shared canvas is created here as well.
        Module.textCanvas = document.createElement("canvas");
        Module.textContext = Module.textCanvas.getContext("2d", {willReadFrequently : true});
    }
    Module.textContext.font = UTF8ToString(font);
    return Module.textContext.measureText(UTF8ToString(text)).width;
});

// Draws the laid-out lines into a canvas of the given size (0: as the text needs) and copies its
// pixels out (malloc, straight alpha); writes the size into out[0], out[1].
EM_JS(unsigned char*, web_text_draw,
      (const char* lines, const char* font, int px, int pad, int fixedW, int fixedH, int hAlign, int vAlign,
       int fill, int outline, int* out),
      {
          var ctx = Module.textContext;
          ctx.font = UTF8ToString(font);
          var list = UTF8ToString(lines).split("\n");
          var lineH = Math.max(1, Math.round(px * 1.2));
          var widest = 0;
          list.forEach(function(l) { widest = Math.max(widest, Math.ceil(ctx.measureText(l).width)); });
          var w = Math.max(1, fixedW > 0 ? fixedW : widest + 2 * pad);
          var h = Math.max(1, fixedH > 0 ? fixedH : lineH * list.length + 2 * pad);
          var canvas = Module.textCanvas;
          if (canvas.width < w || canvas.height < h) {
              // The canvas only grows, and a smaller label uses its top left corner. That is why w
              // and h, not the canvas size, bound the clearing and the reading back.
              canvas.width = Math.max(canvas.width, w);
              canvas.height = Math.max(canvas.height, h);
          }
          ctx.font = UTF8ToString(font); // resizing a canvas resets its state
          ctx.clearRect(0, 0, w, h);
          var top = pad;
          var textH = lineH * list.length;
          if (fixedH > 0 && vAlign == 1)
              top = Math.floor((h - textH) / 2);
          else if (fixedH > 0 && vAlign == 2)
              top = h - textH - pad;
          var css = function(c) {
              // The colour arrives as a signed int with red in the top byte; >>> shifts it as
              // unsigned. 0xFF8000FF becomes rgba(255,128,0,1), as CSS wants alpha from 0 to 1.
              return "rgba(" + ((c >>> 24) & 255) + "," + ((c >>> 16) & 255) + "," + ((c >>> 8) & 255) + "," +
                     (c & 255) / 255 + ")";
          };
          ctx.textBaseline = "middle";
          ctx.lineJoin = "round";
          list.forEach(function(l, i) {
              var lw = ctx.measureText(l).width;
              var x = hAlign == 1 ? (w - lw) / 2 : hAlign == 2 ? w - pad - lw : pad;
              // The baseline is "middle", so y is the centre of the line's slot: top 2 and lineH
              // 24 put the second line at 2 + 24 + 12 = 38.
              var y = top + i * lineH + lineH / 2;
              if (pad > 0) {
                  ctx.strokeStyle = css(outline);
                  // A stroke is centred on the glyph's edge, so twice the pad leaves pad pixels
                  // outside. The fill drawn afterwards covers the inner half, so the order
                  // matters.
                  ctx.lineWidth = pad * 2;
                  ctx.strokeText(l, x, y);
              }
              ctx.fillStyle = css(fill);
              ctx.fillText(l, x, y);
          });
          var pixels = ctx.getImageData(0, 0, w, h).data;
          var ptr = _malloc(pixels.length);
          HEAPU8.set(pixels, ptr);
          HEAP32[out >> 2] = w;
          HEAP32[(out >> 2) + 1] = h;
          return ptr;
      });

// A style turned into whole canvas pixels. Layout, measuring and drawing all take it from
// metricsFor, so the lines are drawn in the font they were broken with.
struct Metrics {
    float scale = 1.f;
    int px = 1;
    int outline = 0;
    std::string font; // a CSS font
};

Metrics metricsFor(const TextStyle& style) {
    Metrics m;
    // A missing or negative scale counts as 1, which also keeps measureLine from dividing by zero.
    m.scale = style.pixelsPerPoint > 0.f ? style.pixelsPerPoint : 1.f;
    // Size 18 at scale 1.5 gives 27 pixels; tiny sizes are held at 1.
    m.px = std::max(1, static_cast<int>(std::lround(style.fontSize * m.scale)));
    m.outline = std::max(0, static_cast<int>(std::lround(style.outlineWidth * m.scale)));
    // Resource fonts are not loaded into the page: names with "Bold" take the bold face, as elsewhere.
    const bool bold =
        style.fontName.find("Bold") != std::string::npos || style.fontName.find("bold") != std::string::npos;
    // For example "bold 27px sans-serif".
    m.font = std::string(bold ? "bold " : "") + std::to_string(m.px) + "px sans-serif";
    return m;
}

// Takes ownership of `joined` and frees it. The result has at least one line: null or empty text
// gives a single empty one.
std::vector<std::string> splitLines(char* joined) {
    std::vector<std::string> lines;
    std::string all = joined ? joined : "";
    std::free(joined);
    size_t start = 0;
    for (;;) {
        const size_t end = all.find('\n', start);
        // The last piece has no newline after it and runs to the end of the text.
        lines.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

// Red goes in the top byte and alpha in the lowest, the order that css() in web_text_draw unpacks.
// Each channel is widened before its shift so red cannot run into a sign bit.
uint32_t packColor(const Color4B& c) {
    return (uint32_t(c.r) << 24) | (uint32_t(c.g) << 16) | (uint32_t(c.b) << 8) | uint32_t(c.a);
}
} // namespace

std::vector<std::string> TextRasterizer::layoutLines(const std::string& utf8, const TextStyle& style,
                                                     float maxWidth) {
    Metrics m = metricsFor(style);
    // Rounded down so that a line never exceeds the width asked for: 100.3 points at scale 2 allow
    // 200 pixels. 0 means no limit.
    const int maxPx = maxWidth > 0.f ? static_cast<int>(std::floor(maxWidth * m.scale)) : 0;
    return splitLines(web_text_layout(utf8.c_str(), m.font.c_str(), maxPx));
}

float TextRasterizer::measureLine(const std::string& utf8, const TextStyle& style) {
    Metrics m = metricsFor(style);
    // The browser measures in pixels; dividing by the scale brings the width back to points.
    return static_cast<float>(web_text_measure(utf8.c_str(), m.font.c_str())) / m.scale;
}

// Layout has to come before drawing: it creates the shared canvas that web_text_draw uses without
// checking. The finished size is in pixels, not points.
bool TextRasterizer::rasterizeText(const std::string& utf8, const TextStyle& style, RasterizedText& out) {
    Metrics m = metricsFor(style);
    const int pad = m.outline;
    const int fixedW =
        style.dimensions.width > 0.f ? static_cast<int>(std::lround(style.dimensions.width * m.scale)) : 0;
    const int fixedH =
        style.dimensions.height > 0.f ? static_cast<int>(std::lround(style.dimensions.height * m.scale)) : 0;
    // The outline takes pad pixels on both sides, so a 200 pixel box with pad 3 wraps at 194. The
    // minimum is 1 because 0 would turn wrapping off.
    out.lines = splitLines(
        web_text_layout(utf8.c_str(), m.font.c_str(), fixedW > 0 ? std::max(1, fixedW - 2 * pad) : 0));
    std::string joined;
    for (size_t i = 0; i < out.lines.size(); ++i)
        joined += (i ? "\n" : "") + out.lines[i];
    // These numbers are the ones web_text_draw compares with: 0 is left here and top for vAlign
    // below.
    const int hAlign = style.hAlign == TextHAlignment::Center  ? 1
                       : style.hAlign == TextHAlignment::Right ? 2
                                                               : 0;
    const int vAlign = style.vAlign == TextVAlignment::Center   ? 1
                       : style.vAlign == TextVAlignment::Bottom ? 2
                                                                : 0;
    int size[2] = {0, 0};
    unsigned char* pixels = web_text_draw(joined.c_str(), m.font.c_str(), m.px, pad, fixedW, fixedH, hAlign,
                                          vAlign, static_cast<int>(packColor(style.fillColor)),
                                          static_cast<int>(packColor(style.outlineColor)), size);
    if (!pixels)
        return false;
    out.width = size[0];
    out.height = size[1];
    // Copied as rows of RGBA without gaps, four bytes per pixel, after which the block from the
    // page's _malloc is released.
    out.rgba.assign(pixels, pixels + static_cast<size_t>(size[0]) * size[1] * 4);
    std::free(pixels);
    return true;
}

// Nothing to close: the browser owns the fonts.
void TextRasterizer::closeFonts() {}

} // namespace eng
