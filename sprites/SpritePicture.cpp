/*
 * Loads picture files with SDL_image and converts them to the display format lazily. loadFile and
 * reload load the pixels, and convertPending (run by loadFile and by surface()) converts them once
 * a video surface exists. It then applies any colour key or alpha drop that setColorKey or
 * dropOpaqueAlpha had to defer. release frees the surface and clears every pending step; each
 * change to the surface or how it draws increments mVersion.
 */
#include "sprites/SpritePicture.h"

#include <SDL_image.h>

#include <cstring>

#include "platform/AppPaths.h"
#include "platform/Warnings.h"
#include "sprites/SpriteTransform.h"

// fullPath is sized with the class's constant but filled by makeDataPath, so both sizes must
// match.
static_assert(SpritePicture::kPathSize == kPathSize);

SpritePicture::~SpritePicture() {
    release();
}

bool SpritePicture::loadFile(const char* path, bool pathIsFull, bool deferLoad, bool alpha) {
    mAlpha = alpha;
    // Release first so a failed load leaves no surface, and so mConverted is reset for the new
    // pixels; mAlpha is set before it so the conversion uses the new choice.
    release();
    mLoadError.clear();

    char fullPath[kPathSize];
    if (pathIsFull) {
        const std::size_t length = std::strlen(path);
        // The terminator needs a byte too: a 256-character path needs 257 bytes and is refused.
        if (length >= kPathSize) {
            return refuse(shownPath(path), "the path is too long");
        }
        std::memcpy(fullPath, path, length + 1);
    } else if (!makeDataPath(fullPath, path)) {
        return refuse(path, "the path is too long");
    }

    // A deferred load records the path and returns false; the surface appears only on a later
    // reload.
    if (!deferLoad) {
        SDL_Surface* loaded = IMG_Load(fullPath);
        if (loaded == nullptr) {
            const char* why = Warnings::openError(fullPath);
            return refuse(shownPath(fullPath), why != nullptr ? why : IMG_GetError());
        }
        mSurface = loaded;
        ++mVersion;
        convertPending();
    }
    // Reached only after a successful or deferred load, so a failed one keeps the previous path.
    std::memcpy(mPath, fullPath, sizeof mPath);
    return mSurface != nullptr;
}

bool SpritePicture::refuse(const char* file, const char* why) {
    mLoadError = std::string(file) + ": " + why;
    return false;
}

SDL_Surface* SpritePicture::surface() const {
    convertPending();
    return mSurface;
}

void SpritePicture::convertPending() const {
    // SDL_DisplayFormat needs a video surface, so without one the loaded pixels are kept as they
    // are.
    if (mSurface == nullptr || mConverted || SDL_GetVideoSurface() == nullptr) {
        return;
    }
    SDL_Surface* loaded = mSurface;
    mSurface = mAlpha ? SDL_DisplayFormatAlpha(loaded) : SDL_DisplayFormat(loaded);
    ++mVersion;
    SDL_FreeSurface(loaded);
    mConverted = true;
    // A failed conversion leaves the picture without a surface but marked converted, so the
    // deferred steps are dropped.
    if (mSurface == nullptr) {
        mKeyPending = false;
        mDropAlphaPending = false;
        return;
    }
    if (mAlpha) {
        SpriteTransform::encodeAlpha(mSurface);
    }
    if (mKeyPending) {
        mKeyPending = false;
        applyColorKey(mPendingKey);
    }
    if (mDropAlphaPending) {
        mDropAlphaPending = false;
        dropAlphaNow();
    }
}

bool SpritePicture::reload() {
    char path[kPathSize];
    std::memcpy(path, mPath, sizeof path);
    // Reuses the stored alpha choice; any colour key is lost because loadFile's release clears
    // mKeyPending.
    return loadFile(path, true, false, mAlpha);
}

void SpritePicture::release() {
    if (mSurface != nullptr) {
        SDL_FreeSurface(mSurface);
        mSurface = nullptr;
        ++mVersion;
    }
    mConverted = false;
    mKeyPending = false;
    mDropAlphaPending = false;
}

void SpritePicture::setColorKey(Uint32 rgb) {
    if (mSurface == nullptr) {
        return;
    }
    if (!mConverted) {
        // The key is a pixel value of the display format: it waits for the conversion.
        mKeyPending = true;
        mPendingKey = rgb;
        return;
    }
    applyColorKey(rgb);
}

void SpritePicture::applyColorKey(Uint32 rgb) const {
    // For example, 0xFF00FF splits into red 255, green 0 and blue 255, then maps to the surface's
    // own pixel value.
    const Uint32 key =
        SDL_MapRGB(mSurface->format, static_cast<Uint8>((rgb >> 16) & 0xFF),
                   static_cast<Uint8>((rgb >> 8) & 0xFF), static_cast<Uint8>(rgb & 0xFF));
    SDL_SetColorKey(mSurface, SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
    ++mVersion;
}

bool SpritePicture::dropOpaqueAlpha() {
    if (mSurface != nullptr && !mConverted) {
        mDropAlphaPending = true;
        return false;
    }
    return dropAlphaNow();
}

bool SpritePicture::dropAlphaNow() const {
    if (mSurface == nullptr || mSurface->format->Amask == 0 ||
        mSurface->format->BytesPerPixel != 4 || SDL_GetVideoSurface() == nullptr ||
        SDL_LockSurface(mSurface) != 0) {
        return false;
    }
    const Uint32 mask = mSurface->format->Amask;
    bool opaque = true;
    // The outer loop stops at the first row holding a pixel whose alpha bits are not all set.
    for (int y = 0; opaque && y < mSurface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(mSurface->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * mSurface->pitch);
        for (int x = 0; x < mSurface->w; ++x) {
            if ((row[x] & mask) != mask) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(mSurface);
    if (!opaque) {
        return false;
    }
    // Clearing SDL_SRCALPHA makes the copy drop the channel; on failure blending is switched back
    // on, so the surface draws as before.
    SDL_SetAlpha(mSurface, 0, SDL_ALPHA_OPAQUE);
    SDL_Surface* plain = SDL_DisplayFormat(mSurface);
    if (plain == nullptr) {
        SDL_SetAlpha(mSurface, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
        return false;
    }
    SDL_FreeSurface(mSurface);
    mSurface = plain;
    ++mVersion;
    return true;
}

void SpritePicture::getSize(int& width, int& height) const {
    if (mSurface == nullptr) {
        width = -1;
        height = -1;
        return;
    }
    width = mSurface->w;
    height = mSurface->h;
}
