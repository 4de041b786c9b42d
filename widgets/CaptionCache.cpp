/*
 * Draws widget captions in one of two ways, chosen at every render by the graphics' current font.
 * Non-TrueType fonts draw straight onto the screen. A TrueType font, or no font, goes through one
 * of the fixed slots, whose surface is drawn once while the slot is dirty and then only blitted.
 * invalidate frees the surfaces of made slots so that the next render draws them again.
 */
#include "widgets/CaptionCache.h"

#include "sprites/SpriteTransform.h"

#include "widgets/EngineFont.h"
#include "widgets/ScreenGraphics.h"

namespace {

// A transparent width x height surface in the display format with an alpha channel (plain
// RGBA without a video mode); none for an empty or impossible size.
SDL_Surface* makeCaptionSurface(int width, int height) {
    // Asks for 32-bit RGBA with fixed masks. When a video mode exists, the surface is converted to
    // the display format with alpha. Without one, the plain surface is kept and per-surface alpha
    // blending is turned on so its alpha channel is used when blitted. The fill with 0 clears
    // every channel, including alpha, which makes the surface fully transparent.
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    SDL_Surface* plain = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x000000FF,
                                              0x0000FF00, 0x00FF0000, 0xFF000000);
    if (plain == nullptr) {
        return nullptr;
    }
    SDL_Surface* display =
        SDL_GetVideoSurface() != nullptr ? SDL_DisplayFormatAlpha(plain) : nullptr;
    if (display != nullptr) {
        SDL_FreeSurface(plain);
    } else {
        display = plain;
        SDL_SetAlpha(display, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
    }
    SDL_FillRect(display, nullptr, 0);
    return display;
}

}  // namespace

// Unmade slots hold a null surface, which SDL_FreeSurface ignores.
CaptionCache::~CaptionCache() {
    for (Slot& slot : mSlots) {
        SDL_FreeSurface(slot.surface);
    }
}

// Only made slots need resetting, since an unmade slot becomes dirty on its first render anyway.
void CaptionCache::invalidate() {
    for (Slot& slot : mSlots) {
        if (slot.made) {
            SDL_FreeSurface(slot.surface);
            slot.surface = nullptr;
            slot.dirty = true;
        }
    }
}

void CaptionCache::render(gcn::Graphics* graphics, int width, int height, int slotIndex,
                          const std::string& text, int x, int y, int alignment,
                          const gcn::Color& color) {
    auto* screen = dynamic_cast<ScreenGraphics*>(graphics);
    if (screen == nullptr) {
        return;
    }
    gcn::Font* font = screen->getFont();
    // Anchor example: with width 120 and CENTER, text is drawn at x 60. An unknown alignment draws
    // nothing here instead of reaching the graphics.
    if (font != nullptr && EngineFont::typeOf(font) != EngineFont::kTrueTypeFont) {
        int anchor = 0;
        switch (alignment) {
            case gcn::Graphics::LEFT:
                break;
            case gcn::Graphics::CENTER:
                anchor = width / 2;
                break;
            case gcn::Graphics::RIGHT:
                anchor = width;
                break;
            default:
                return;
        }
        screen->drawText(text, anchor, y, alignment, color);
        return;
    }

    // The slot is checked only after the direct-draw branch, so non-TrueType fonts draw even with
    // an out-of-range slot.
    if (!validSlot(slotIndex)) {
        return;
    }
    int offsetX = 0;
    int offsetY = 0;
    // The widget's offsets are saved before drawing into the slot, which needs offset (0, 0), and
    // are restored afterwards for the blit.
    screen->GetTopOffset(offsetX, offsetY);
    Slot& slot = mSlots[slotIndex];
    if (!slot.made) {
        slot.made = true;
        slot.dirty = true;
    }
    if (slot.dirty) {
        SDL_FreeSurface(slot.surface);
        slot.surface = makeCaptionSurface(width, height);
        if (slot.surface != nullptr) {
            SDL_Surface* target = screen->getTarget();
            screen->setTarget(slot.surface);
            screen->SetTopOffset(0, 0);
            // If drawing throws, the target and offsets are restored before rethrowing, and dirty
            // stays true so the next render tries again.
            try {
                screen->drawTextRect(text, x, y, width, height, alignment, color);
            } catch (...) {
                screen->SetTopOffset(offsetX, offsetY);
                screen->setTarget(target);
                throw;
            }
            screen->SetTopOffset(offsetX, offsetY);
            screen->setTarget(target);
            // Captions are mostly transparent: run-length encoding skips those runs.
            SpriteTransform::encodeAlpha(slot.surface);
        }
        // A zero-sized widget gets no surface but still counts as rendered until invalidate.
        slot.dirty = false;
    }
    screen->blitToTarget(slot.surface, offsetX, offsetY);
}

// These accessors return false or null for out-of-range slots.
bool CaptionCache::made(int slot) const {
    return validSlot(slot) && mSlots[slot].made;
}

bool CaptionCache::dirty(int slot) const {
    return validSlot(slot) && mSlots[slot].dirty;
}

SDL_Surface* CaptionCache::surface(int slot) const {
    return validSlot(slot) ? mSlots[slot].surface : nullptr;
}
