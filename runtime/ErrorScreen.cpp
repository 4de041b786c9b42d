#include "runtime/ErrorScreen.h"

#include <SDL_gfxPrimitives.h>

#include <algorithm>

#include "lua/host/ScriptInterrupt.h"

std::vector<std::string> ErrorScreen::wrap(const std::string& text, int columns) {
    std::vector<std::string> lines;
    // A width of 0 would never shorten line in the loop below; clamping it to 1 makes each pass
    // cut at least one character.
    const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
    std::string line;
    auto flush = [&]() {
        lines.push_back(line);
        line.clear();
    };
    for (const char c : text) {
        if (c == '\n') {
            flush();
            continue;
        }
        if (c == '\t') {
            line += "  ";
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            line += c;
        }
        while (line.size() > width) {
            // At the last space that leaves a full line, else in the middle of the word.
            const std::size_t space = line.rfind(' ', width);
            // Example with width 10: 'hello world' is 11 characters and rfind finds the space at
            // 5, so 'hello' is flushed and 'world' carries on. The space at the cut is dropped,
            // while a cut inside a word keeps every character.
            const std::size_t cut = space != std::string::npos && space > 0 ? space : width;
            const std::string rest = line.substr(cut == space ? cut + 1 : cut);
            line.resize(cut);
            flush();
            line = rest;
        }
    }
    // A final newline has already flushed its line, so no empty line is added for it.
    if (!line.empty()) {
        flush();
    }
    return lines;
}

// Four glyph rows go to the title, its gap, the hint and its gap. A 240-pixel screen gives (240 -
// 8) / 8 - 4 = 25 lines, and there is always at least 1.
int ErrorScreen::visibleLines(const SDL_Surface* screen) {
    // Title and a gap above, the hint and a gap below.
    return std::max((screen->h - 2 * kMargin) / kGlyph - 4, 1);
}

void ErrorScreen::draw(SDL_Surface* screen, const std::vector<std::string>& lines, int first) {
    SDL_FillRect(screen, nullptr,
                 SDL_MapRGB(screen->format, (kBackground >> 16) & 0xFF, (kBackground >> 8) & 0xFF,
                            kBackground & 0xFF));
    gfxPrimitivesSetFont(nullptr, kGlyph, kGlyph);
    stringColor(screen, kMargin, kMargin, kTitle, kTitleColour);
    const int shown = visibleLines(screen);
    for (int i = 0; i < shown && first + i < static_cast<int>(lines.size()); ++i) {
        const int y = kMargin + (i + 2) * kGlyph;
        stringColor(screen, kMargin, static_cast<Sint16>(y), lines[first + i].c_str(), kTextColour);
    }
    stringColor(screen, kMargin, static_cast<Sint16>(screen->h - kMargin - kGlyph), kHint,
                kHintColour);
    SDL_Flip(screen);
}

void ErrorScreen::show(const char* text) {
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (screen == nullptr || text == nullptr) {
        return;
    }
    const std::vector<std::string> lines = wrap(text, (screen->w - 2 * kMargin) / kGlyph);
    draw(screen, lines, 0);
    char driver[16] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    // With the dummy driver there is no player to wait for, so the run goes on at once.
    if (sWaits && std::string(driver) != "dummy") {
        waitForPlayer(screen, lines);
    }
}

void ErrorScreen::waitForPlayer(SDL_Surface* screen, const std::vector<std::string>& lines) {
    // last is the highest first line that still fills the screen; with fewer lines than fit, it is
    // 0 and nothing scrolls.
    const int last = std::max(static_cast<int>(lines.size()) - visibleLines(screen), 0);
    int first = 0;
    int dragFrom = -1;  // the stylus's y where the drag began, -1 when it is up
    int dragFirst = 0;
    bool dragged = false;
    SDL_Event event;
    while (!ScriptInterrupt::stopRequested()) {
        if (!SDL_PollEvent(&event)) {
            SDL_Delay(20);
            continue;
        }
        int scrollTo = first;
        switch (event.type) {
            case SDL_QUIT:
                return;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_UP || event.key.keysym.sym == SDLK_DOWN) {
                    scrollTo = first + (event.key.keysym.sym == SDLK_UP ? -1 : 1);
                    break;
                }
                // Any key other than the two arrows dismisses the screen.
                return;
            case SDL_MOUSEBUTTONDOWN:
                dragFrom = event.button.y;
                dragFirst = first;
                dragged = false;
                break;
            case SDL_MOUSEMOTION:
                if (dragFrom >= 0) {
                    // Dragging up shows later lines, one line per glyph height.
                    scrollTo = dragFirst + (dragFrom - event.motion.y) / kGlyph;
                    // Example: a drag from y = 100 to y = 76 shows 24 / 8 = 3 lines further on
                    // from where the drag began. Once any move has scrolled, dragged stays set, so
                    // the release does not count as a tap.
                    dragged = dragged || scrollTo != first;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (dragFrom >= 0 && !dragged) {
                    return;  // a tap
                }
                dragFrom = -1;
                break;
            default:
                break;
        }
        scrollTo = std::clamp(scrollTo, 0, last);
        if (scrollTo != first) {
            first = scrollTo;
            draw(screen, lines, first);
        }
    }
}
