#include "sprites/SpritePicture.h"

#include <SDL_image.h>

#include <cstring>

#include "platform/AppPaths.h"

static_assert(SpritePicture::kPathSize == kPathSize);

SpritePicture::~SpritePicture() {
    release();
}

bool SpritePicture::loadFile(const char* path, bool pathIsFull, bool deferLoad, bool alpha) {
    mAlpha = alpha;
    release();

    char fullPath[kPathSize];
    if (pathIsFull) {
        const std::size_t length = std::strlen(path);
        if (length >= kPathSize) {
            return false;
        }
        std::memcpy(fullPath, path, length + 1);
    } else if (!makeDataPath(fullPath, path)) {
        return false;
    }

    if (!deferLoad) {
        SDL_Surface* loaded = IMG_Load(fullPath);
        if (loaded == nullptr) {
            return false;
        }
        mSurface = mAlpha ? SDL_DisplayFormatAlpha(loaded) : SDL_DisplayFormat(loaded);
        SDL_FreeSurface(loaded);
    }
    std::memcpy(mPath, fullPath, sizeof mPath);
    return mSurface != nullptr;
}

bool SpritePicture::reload() {
    char path[kPathSize];
    std::memcpy(path, mPath, sizeof path);
    return loadFile(path, true, false, mAlpha);
}

void SpritePicture::release() {
    if (mSurface != nullptr) {
        SDL_FreeSurface(mSurface);
        mSurface = nullptr;
    }
}

void SpritePicture::setColorKey(Uint32 rgb) {
    if (mSurface == nullptr) {
        return;
    }
    const Uint32 key =
        SDL_MapRGB(mSurface->format, static_cast<Uint8>((rgb >> 16) & 0xFF),
                   static_cast<Uint8>((rgb >> 8) & 0xFF), static_cast<Uint8>(rgb & 0xFF));
    SDL_SetColorKey(mSurface, SDL_SRCCOLORKEY | SDL_RLEACCEL, key);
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
