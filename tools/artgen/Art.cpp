/*
 * Collects the generated pictures in memory and writes them under the root. Loose files and texts
 * go to disk as they are added, while frames wait for finish(), which sorts them, reports
 * duplicate names and lets worker threads pack and write the sheets as the calling thread draws a
 * contact sheet. The mutex guards the maps while threads add to them, but finish() walks them
 * without it, so all adding must be over before it is called. A failed image or text write prints
 * a message and makes finish() return false.
 */
#include "Art.h"

#include "SheetPacker.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace artgen {

Art::Art(std::string root) : m_root(std::move(root)) {}

bool Art::ensureDir(const std::string& path) {
    std::error_code ec;
    // Creates the directories above the path, not the path itself: "a/b/c.png" makes "a/b".
    // Existing directories are no error.
    fs::create_directories(fs::path(path).parent_path(), ec);
    return !ec;
}

void Art::addFrame(const std::string& sheet, const std::string& name, const Surface& image) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sheets[sheet].push_back({name, image});
}

void Art::addFile(const std::string& path, const Surface& image) {
    std::string full = m_root + "/" + path;
    bool ok = ensureDir(full);
    // The comparison is case-sensitive, so "a.jpg" is saved as JPEG and "a.JPG" as PNG.
    bool jpg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
    ok = ok && (jpg ? saveJpg(image, full, 90) : savePng(image, full));
    // Locked only after encoding, so several threads can compress their images at the same time.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!ok) {
        std::fprintf(stderr, "artgen: cannot write %s\n", full.c_str());
        m_failed = true;
    }
    // Stored even when the write failed, so find() still returns it. A second image for the same
    // path replaces the first.
    m_files[path] = image;
}

void Art::addText(const std::string& path, const std::string& text) {
    std::string full = m_root + "/" + path;
    ensureDir(full);
    std::ofstream out(full, std::ios::binary);
    out << text;
    // A failed open also leaves the stream in a failed state, which is why the result of ensureDir
    // is not checked above.
    if (!out) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::fprintf(stderr, "artgen: cannot write %s\n", full.c_str());
        m_failed = true;
    }
}

// Files win over frames. A frame name used in several sheets gives the one whose sheet name sorts
// first.
Surface Art::find(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto f = m_files.find(name);
    if (f != m_files.end())
        return f->second;
    for (const auto& [sheet, frames] : m_sheets)
        for (const Frame& fr : frames)
            if (fr.name == name)
                return fr.image;
    return nullptr;
}

bool Art::finish() {
    std::vector<std::string> names;
    for (auto& [sheet, frames] : m_sheets) {
        // Threads add frames in any order; sorting keeps the output identical between runs.
        std::sort(frames.begin(), frames.end(),
                  [](const Frame& a, const Frame& b) { return a.name < b.name; });
        // After sorting, equal names are neighbours, so comparing each with the one before finds
        // every duplicate within a sheet.
        for (size_t i = 1; i < frames.size(); ++i) {
            if (frames[i].name == frames[i - 1].name) {
                std::fprintf(stderr, "artgen: frame %s twice in %s\n", frames[i].name.c_str(), sheet.c_str());
                m_failed = true;
            }
        }
        names.push_back(sheet);
    }
    // Compressing the sheets is most of the remaining time; each is independent.
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    // hardware_concurrency() may return 0, and the outer max then still gives one worker.
    unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < workers; ++t) {
        pool.emplace_back([&] {
            // The atomic counter hands each index to one worker. at() cannot insert, so the map
            // keeps its shape while threads read it.
            for (size_t i = next++; i < names.size(); i = next++)
                writeSheet(names[i], m_sheets.at(names[i]));
        });
    }
    writeContactSheet();
    for (std::thread& t : pool)
        t.join();
    return !m_failed;
}

void Art::writeSheet(const std::string& sheet, const std::vector<Frame>& frames) {
    PackedSheet packed = packShelves(frames, 2);
    std::string base = fs::path(sheet).filename().string();
    std::string png = m_root + "/" + sheet + ".png";
    ensureDir(png);
    if (!savePng(renderSheet(frames, packed), png)) {
        // The lock ends with this block, because addText below may take the same mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        std::fprintf(stderr, "artgen: cannot write %s\n", png.c_str());
        m_failed = true;
    }
    addText(sheet + ".plist", sheetPlist(frames, packed, base + ".png"));
}

void Art::writeContactSheet() {
    struct Cell {
        std::string label;
        Surface image;
    };
    std::vector<Cell> cells;
    for (const auto& [sheet, frames] : m_sheets)
        for (const Frame& f : frames)
            cells.push_back({f.name, f.image});
    for (const auto& [path, image] : m_files)
        cells.push_back({path, image});

    const int cell = 150, label = 14, cols = 16;
    // Rounds up: 17 cells give (17 + 15) / 16 = 2 rows.
    int rows = int((cells.size() + cols - 1) / cols);
    Surface sheet = makeSurface(cols * cell, rows * (cell + label));
    Pen cr(sheet);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            // A checkerboard behind each cell shows transparency.
            bool dark = (x + y) % 2;
            setColor(cr, dark ? Rgb::hex(0x1d3b57) : Rgb::hex(0x24496b));
            cairo_rectangle(cr, x * cell, y * (cell + label), cell, cell + label);
            cairo_fill(cr);
        }
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        int cx = int(i % cols) * cell, cy = int(i / cols) * (cell + label);
        int w = surfaceWidth(cells[i].image), h = surfaceHeight(cells[i].image);
        // Shrinks but never enlarges: a 300x150 image gets min(0.48, 0.96) = 0.48 and is drawn
        // 144x72, centred in its cell.
        double s = std::min(1.0, std::min((cell - 6.0) / w, (cell - 6.0) / h));
        cairo_save(cr);
        cairo_translate(cr, cx + (cell - w * s) / 2, cy + (cell - h * s) / 2);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, cells[i].image.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        setFont(cr, FontId::Sans, 10);
        setColor(cr, Rgb(1, 1, 1, 0.9));
        std::string text = cells[i].label;
        // Cuts from the front, so the end of a long path, with the file name, stays readable.
        while (text.size() > 4 && textWidth(cr, text) > cell - 4)
            text = text.substr(1);
        cairo_move_to(cr, cx + 2, cy + cell + label - 3);
        cairo_show_text(cr, text.c_str());
    }
    std::string path = m_root + "/contact_sheet.png";
    if (!savePng(sheet, path)) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        m_failed = true;
    }
}

} // namespace artgen
