/*
 * Builds bitmap font sheets from a built-in table of glyph patterns up to five columns wide and
 * kRows high, and writes them as PNG files along with a file listing the glyph order. letters()
 * parses and trims the table once. cellWidth and drawGlyph scale each glyph by the style's scale,
 * colour its ink with a top-to-bottom gradient and, for outlined styles, ring it with a one-pixel
 * border. sheet lays out every character from 32 to 126 in order, in rows no wider than maxWidth,
 * with one-pixel separator gaps. textWidth and drawText use the same cells to measure and draw
 * strings directly onto a surface.
 */
#include "FontGenerator.h"

#include <fstream>
#include <map>

#include "sprites/PngWriter.h"

namespace {

constexpr int kRows = 9;  // 7 rows of capitals and two of descenders
// Space has no entry in the table and no ink to trim, so it gets this fixed blank width.
constexpr int kSpaceWidth = 3;

// The letters, '#' for ink, rows separated by '|'; rows left out at the end are empty.
const struct {
    char c;
    const char* rows;
} kTable[] = {
    {'!', "..#..|..#..|..#..|..#..|..#..|.....|..#.."},
    {'"', ".#.#.|.#.#.|.#.#."},
    {'#', ".#.#.|.#.#.|#####|.#.#.|#####|.#.#.|.#.#."},
    {'$', "..#..|.####|#.#..|.###.|..#.#|####.|..#.."},
    {'%', "##...|##..#|...#.|..#..|.#...|#..##|...##"},
    {'&', ".##..|#..#.|#.#..|.#...|#.#.#|#..#.|.##.#"},
    {'\'', "..#..|..#..|.#..."},
    {'(', "...#.|..#..|.#...|.#...|.#...|..#..|...#."},
    {')', ".#...|..#..|...#.|...#.|...#.|..#..|.#..."},
    {'*', ".....|..#..|#.#.#|.###.|#.#.#|..#..|....."},
    {'+', ".....|..#..|..#..|#####|..#..|..#..|....."},
    {',', ".....|.....|.....|.....|.....|..#..|..#..|.#..."},
    {'-', ".....|.....|.....|#####|.....|.....|....."},
    {'.', ".....|.....|.....|.....|.....|.....|..#.."},
    {'/', ".....|....#|...#.|..#..|.#...|#....|....."},
    {'0', ".###.|#...#|#...#|#...#|#...#|#...#|.###."},
    {'1', "..#..|.##..|..#..|..#..|..#..|..#..|.###."},
    {'2', ".###.|#...#|....#|...#.|..#..|.#...|#####"},
    {'3', "#####|...#.|..#..|...#.|....#|#...#|.###."},
    {'4', "...#.|..##.|.#.#.|#..#.|#####|...#.|...#."},
    {'5', "#####|#....|####.|....#|....#|#...#|.###."},
    {'6', "..##.|.#...|#....|####.|#...#|#...#|.###."},
    {'7', "#####|....#|...#.|..#..|.#...|.#...|.#..."},
    {'8', ".###.|#...#|#...#|.###.|#...#|#...#|.###."},
    {'9', ".###.|#...#|#...#|.####|....#|...#.|.##.."},
    {':', ".....|.....|..#..|.....|.....|..#..|....."},
    {';', ".....|.....|..#..|.....|.....|..#..|..#..|.#..."},
    {'<', "...#.|..#..|.#...|#....|.#...|..#..|...#."},
    {'=', ".....|.....|#####|.....|#####|.....|....."},
    {'>', ".#...|..#..|...#.|....#|...#.|..#..|.#..."},
    {'?', ".###.|#...#|....#|...#.|..#..|.....|..#.."},
    {'@', ".###.|#...#|#.###|#.#.#|#.###|#....|.####"},
    {'A', ".###.|#...#|#...#|#####|#...#|#...#|#...#"},
    {'B', "####.|#...#|#...#|####.|#...#|#...#|####."},
    {'C', ".###.|#...#|#....|#....|#....|#...#|.###."},
    {'D', "###..|#..#.|#...#|#...#|#...#|#..#.|###.."},
    {'E', "#####|#....|#....|####.|#....|#....|#####"},
    {'F', "#####|#....|#....|####.|#....|#....|#...."},
    {'G', ".###.|#...#|#....|#.###|#...#|#...#|.####"},
    {'H', "#...#|#...#|#...#|#####|#...#|#...#|#...#"},
    {'I', ".###.|..#..|..#..|..#..|..#..|..#..|.###."},
    {'J', "..###|...#.|...#.|...#.|...#.|#..#.|.##.."},
    {'K', "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#"},
    {'L', "#....|#....|#....|#....|#....|#....|#####"},
    {'M', "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#"},
    {'N', "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#"},
    {'O', ".###.|#...#|#...#|#...#|#...#|#...#|.###."},
    {'P', "####.|#...#|#...#|####.|#....|#....|#...."},
    {'Q', ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#"},
    {'R', "####.|#...#|#...#|####.|#.#..|#..#.|#...#"},
    {'S', ".####|#....|#....|.###.|....#|....#|####."},
    {'T', "#####|..#..|..#..|..#..|..#..|..#..|..#.."},
    {'U', "#...#|#...#|#...#|#...#|#...#|#...#|.###."},
    {'V', "#...#|#...#|#...#|#...#|#...#|.#.#.|..#.."},
    {'W', "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#."},
    {'X', "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#"},
    {'Y', "#...#|#...#|.#.#.|..#..|..#..|..#..|..#.."},
    {'Z', "#####|....#|...#.|..#..|.#...|#....|#####"},
    {'[', ".###.|.#...|.#...|.#...|.#...|.#...|.###."},
    {'\\', ".....|#....|.#...|..#..|...#.|....#|....."},
    {']', ".###.|...#.|...#.|...#.|...#.|...#.|.###."},
    {'^', "..#..|.#.#.|#...#"},
    {'_', ".....|.....|.....|.....|.....|.....|.....|#####"},
    {'`', ".#...|..#..|...#."},
    {'a', ".....|.....|.###.|....#|.####|#...#|.####"},
    {'b', "#....|#....|####.|#...#|#...#|#...#|####."},
    {'c', ".....|.....|.###.|#....|#....|#...#|.###."},
    {'d', "....#|....#|.####|#...#|#...#|#...#|.####"},
    {'e', ".....|.....|.###.|#...#|#####|#....|.###."},
    {'f', "..##.|.#..#|.#...|###..|.#...|.#...|.#..."},
    {'g', ".....|.....|.####|#...#|#...#|#...#|.####|....#|.###."},
    {'h', "#....|#....|#.##.|##..#|#...#|#...#|#...#"},
    {'i', "..#..|.....|.##..|..#..|..#..|..#..|.###."},
    {'j', "...#.|.....|..##.|...#.|...#.|...#.|...#.|#..#.|.##.."},
    {'k', "#....|#....|#..#.|#.#..|##...|#.#..|#..#."},
    {'l', ".##..|..#..|..#..|..#..|..#..|..#..|.###."},
    {'m', ".....|.....|##.#.|#.#.#|#.#.#|#.#.#|#.#.#"},
    {'n', ".....|.....|#.##.|##..#|#...#|#...#|#...#"},
    {'o', ".....|.....|.###.|#...#|#...#|#...#|.###."},
    {'p', ".....|.....|####.|#...#|#...#|#...#|####.|#....|#...."},
    {'q', ".....|.....|.####|#...#|#...#|#...#|.####|....#|....#"},
    {'r', ".....|.....|#.##.|##..#|#....|#....|#...."},
    {'s', ".....|.....|.####|#....|.###.|....#|####."},
    {'t', ".#...|.#...|###..|.#...|.#...|.#..#|..##."},
    {'u', ".....|.....|#...#|#...#|#...#|#..##|.##.#"},
    {'v', ".....|.....|#...#|#...#|#...#|.#.#.|..#.."},
    {'w', ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#."},
    {'x', ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#"},
    {'y', ".....|.....|#...#|#...#|#...#|#...#|.####|....#|.###."},
    {'z', ".....|.....|#####|...#.|..#..|.#...|#####"},
    {'{', "...#.|..#..|..#..|.#...|..#..|..#..|...#."},
    {'|', "..#..|..#..|..#..|..#..|..#..|..#..|..#.."},
    {'}', ".#...|..#..|..#..|...#.|..#..|..#..|.#..."},
    {'~', ".....|.....|.#...|#.#.#|...#.|.....|....."},
};

// The table as trimmed rows: blank columns at both sides removed, all rows kRows long.
const std::map<unsigned char, std::vector<std::string>>& letters() {
    // Built on the first call and reused afterwards. Function-local static initialisation happens
    // once, even across threads.
    static const std::map<unsigned char, std::vector<std::string>> table = [] {
        std::map<unsigned char, std::vector<std::string>> out;
        out[' '] = std::vector<std::string>(kRows, std::string(kSpaceWidth, '.'));
        for (const auto& entry : kTable) {
            std::vector<std::string> rows;
            std::string text = entry.rows;
            std::size_t start = 0;
            while (true) {
                const std::size_t bar = text.find('|', start);
                // Each piece between bars is one row. The last piece runs to the end of the
                // string, because substr is given npos.
                rows.push_back(text.substr(start, bar == std::string::npos ? bar : bar - start));
                if (bar == std::string::npos) {
                    break;
                }
                start = bar + 1;
            }
            // Missing rows at the bottom are filled with blank rows; an entry of 3 rows gets 6
            // blank rows.
            rows.resize(kRows, ".....");
            // The ink extent is taken over all rows, so every row is cut to the same width. Ink
            // only in column 2 gives left 2 and right 3, a width of 1.
            std::size_t left = 5;
            std::size_t right = 0;
            for (const std::string& r : rows) {
                for (std::size_t i = 0; i < r.size(); ++i) {
                    if (r[i] == '#') {
                        left = std::min(left, i);
                        right = std::max(right, i + 1);
                    }
                }
            }
            for (std::string& r : rows) {
                // Short rows are padded to 5 columns first, so the cut stays inside each row.
                r.resize(5, '.');
                r = r.substr(left, right - left);
            }
            out[static_cast<unsigned char>(entry.c)] = rows;
        }
        return out;
    }();
    return table;
}

int border(const FontGenerator::Style& style) {
    return style.outline ? 1 : 0;
}

// The width of a glyph's cell: its ink, the outline and one column of space when there is
// no outline.
int cellWidth(const std::vector<std::string>& rows, const FontGenerator::Style& style) {
    // An outlined glyph at scale 2 with 5 ink columns is 10 + 2 = 12 wide. The same glyph at scale
    // 1 without outline is 5 + 1 = 6, where the extra column is spacing.
    return static_cast<int>(rows[0].size()) * style.scale + 2 * border(style) +
           (style.outline ? 0 : 1);
}

void putPixel(SDL_Surface* s, int x, int y, Rgb c) {
    // Pixels outside the surface are skipped. The surface is expected to be 32-bit with its pixels
    // accessible.
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) {
        return;
    }
    Uint32* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + x;
    *p = SDL_MapRGBA(s->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g),
                     static_cast<Uint8>(c.b), 255);
}

// Draws one glyph with its cell's top-left corner at (x, y); returns the cell width.
int drawGlyph(SDL_Surface* s, int x, int y, const std::vector<std::string>& rows,
              const FontGenerator::Style& style) {
    const int b = border(style);
    const int k = style.scale;
    const int w = static_cast<int>(rows[0].size());
    auto ink = [&](int px, int py) {
        // Whether the scaled pixel (px, py) of the glyph (without outline) is ink.
        if (px < 0 || py < 0 || px >= w * k || py >= kRows * k) {
            return false;
        }
        // Dividing by k maps a scaled pixel back to its glyph cell; at scale 2, py 5 is row 2.
        return rows[py / k][px / k] == '#';
    };
    const int height = kRows * k;
    // The loop runs one pixel beyond the glyph on each side when outlined. The +b offsets below
    // make that outer ring start exactly at (x, y).
    for (int py = -b; py < height + b; ++py) {
        for (int px = -b; px < w * k + b; ++px) {
            if (ink(px, py)) {
                // t runs from 0 on the top row to 1 on the last descender row. At scale 1, row 4
                // gets t = 4/8 = 0.5, so capitals never reach the bottom colour.
                const double t = height > 1 ? static_cast<double>(py) / (height - 1) : 0;
                putPixel(s, x + b + px, y + b + py, mix(style.top, style.bottom, t));
            } else if (b > 0) {
                // A blank pixel next to ink, diagonals included, becomes outline. Other blank
                // pixels are left untouched, so the background shows through.
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy) {
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        near = ink(px + dx, py + dy);
                    }
                }
                if (near) {
                    putPixel(s, x + b + px, y + b + py, style.outlineColour);
                }
            }
        }
    }
    return cellWidth(rows, style);
}

void fillRect(SDL_Surface* s, int x, int y, int w, int h, Rgb c) {
    SDL_Rect r{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
               static_cast<Uint16>(h)};
    SDL_FillRect(s, &r,
                 SDL_MapRGBA(s->format, static_cast<Uint8>(c.r), static_cast<Uint8>(c.g),
                             static_cast<Uint8>(c.b), 255));
}

}  // namespace

// Every sheet is first filled with the separator colour and each cell then with the background
// colour. Both colours are opaque.
const Rgb FontGenerator::kSeparator{255, 255, 0};
const Rgb FontGenerator::kBackground{255, 0, 255};

std::string FontGenerator::glyphs() {
    std::string out;
    // The characters 32 to 126 in order, 95 of them. This order is the order of the sheet's cells
    // and is written to glyphs.txt.
    for (int c = 32; c <= 126; ++c) {
        out += static_cast<char>(c);
    }
    return out;
}

const std::vector<std::string>* FontGenerator::glyphRows(unsigned char c) {
    auto it = letters().find(c);
    // Returns nullptr for characters without a glyph; textWidth and drawText skip these.
    return it == letters().end() ? nullptr : &it->second;
}

FontGenerator::Style FontGenerator::bigStyle() {
    return Style{2, true, Rgb{255, 255, 255}, Rgb{255, 226, 140}, Rgb{42, 30, 58}};
}

FontGenerator::Style FontGenerator::smallStyle() {
    return Style{1, true, Rgb{255, 255, 255}, Rgb{236, 240, 255}, Rgb{42, 30, 58}};
}

FontGenerator::Style FontGenerator::darkStyle() {
    return Style{1, false, Rgb{58, 46, 74}, Rgb{58, 46, 74}, Rgb{0, 0, 0}};
}

int FontGenerator::textHeight(const Style& style) {
    // An outlined style at scale 2 is 18 + 2 = 20 pixels high.
    return kRows * style.scale + 2 * border(style);
}

int FontGenerator::textWidth(const std::string& text, const Style& style) {
    int width = 0;
    // The width is the sum of cell widths, with no kerning. Characters without a glyph add
    // nothing.
    for (unsigned char c : text) {
        const std::vector<std::string>* rows = glyphRows(c);
        if (rows != nullptr) {
            width += cellWidth(*rows, style);
        }
    }
    return width;
}

void FontGenerator::drawText(SDL_Surface* target, int x, int y, const std::string& text,
                             const Style& style) {
    // The surface is locked once for the whole string, because putPixel writes pixel memory
    // directly. x advances by each cell's width.
    SDL_LockSurface(target);
    for (unsigned char c : text) {
        const std::vector<std::string>* rows = glyphRows(c);
        if (rows != nullptr) {
            x += drawGlyph(target, x, y, *rows, style);
        }
    }
    SDL_UnlockSurface(target);
}

SDL_Surface* FontGenerator::sheet(const Style& style, int maxWidth) {
    const std::string chars = glyphs();
    const int cellHeight = textHeight(style);
    // Place the glyphs: each row starts after a separator column, each glyph is followed by
    // one.
    struct Place {
        int x;
        int y;
    };
    std::vector<Place> places;
    // x starts at 1 to leave a separator column on the left. A glyph moves to a new row when it
    // and its trailing separator column would pass maxWidth. Rows are cellHeight + 1 apart,
    // leaving one separator row below each.
    int x = 1;
    int y = 0;
    int width = 0;
    for (unsigned char c : chars) {
        const int w = cellWidth(*glyphRows(c), style);
        if (x + w + 1 > maxWidth) {
            x = 1;
            y += cellHeight + 1;
        }
        places.push_back(Place{x, y});
        x += w + 1;
        // The sheet's width is the widest row's end, including its trailing separator column.
        width = std::max(width, x);
    }
    const int height = y + cellHeight + 1;
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x000000FF, 0x0000FF00,
                                          0x00FF0000, 0xFF000000);
    // After this fill, only the gaps between cells and the unused ends of rows keep the separator
    // colour.
    fillRect(s, 0, 0, width, height, kSeparator);
    SDL_LockSurface(s);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const std::vector<std::string>& rows = *glyphRows(static_cast<unsigned char>(chars[i]));
        // Each cell is filled while the surface is unlocked. Its glyph is drawn while locked,
        // since drawGlyph writes the pixels directly.
        SDL_UnlockSurface(s);
        fillRect(s, places[i].x, places[i].y, cellWidth(rows, style), cellHeight, kBackground);
        SDL_LockSurface(s);
        drawGlyph(s, places[i].x, places[i].y, rows, style);
    }
    SDL_UnlockSurface(s);
    return s;
}

bool FontGenerator::writeAll(const std::string& dir, std::string& error) {
    const struct {
        const char* file;
        Style style;
        int maxWidth;
    } sheets[] = {
        {"font.png", bigStyle(), 256},
        {"font_small.png", smallStyle(), 128},
        {"font_dark.png", darkStyle(), 128},
    };
    // Writing stops at the first sheet that fails, with error naming its file. Each sheet is freed
    // whether or not it was saved.
    for (const auto& entry : sheets) {
        SDL_Surface* s = sheet(entry.style, entry.maxWidth);
        const bool ok = PngWriter::save(s, dir + "/" + entry.file);
        SDL_FreeSurface(s);
        if (!ok) {
            error = "cannot write " + dir + "/" + entry.file;
            return false;
        }
    }
    std::ofstream out(dir + "/glyphs.txt", std::ios::binary | std::ios::trunc);
    out << glyphs();
    // The stream test catches a failure to open the file as well as a failed write.
    if (!out) {
        error = "cannot write " + dir + "/glyphs.txt";
        return false;
    }
    return true;
}
