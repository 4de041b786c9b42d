#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

// One picture that sprite frames are cut from: the file it comes from, whether it keeps
// per-pixel alpha, and the picture converted to the display's pixel format (so that drawing
// a frame never converts pixels). A SpriteManager loads pictures eagerly or later, releases
// them to free memory and reloads them, or loads another file for a language variant.
//
// A picture loaded before a video mode exists keeps its loaded pixels and is converted to the
// display format on first use once there is one (its colour key and the dropping of an opaque
// alpha channel wait with it), so no conversion is ever attempted without a screen. Paths are
// full paths or names below the application directory; paths of 256 bytes or more are refused
// like missing files.
class SpritePicture {
  public:
    static constexpr std::size_t kPathSize = 256;

    SpritePicture() = default;
    ~SpritePicture();
    SpritePicture(const SpritePicture&) = delete;
    SpritePicture& operator=(const SpritePicture&) = delete;

    // Frees the current surface and records path (full when pathIsFull, else below the
    // application directory). Unless deferLoad, loads the file (PNG, JPEG, GIF, BMP) and
    // converts it to the display format, with its alpha channel when alpha is true. A file
    // that cannot be loaded leaves the picture without a surface and the path as it was.
    // Returns whether the picture now has a surface (false for a deferred load).
    bool loadFile(const char* path, bool pathIsFull, bool deferLoad, bool alpha);
    // Why the last loadFile or reload failed, as "FILE: REASON" with the file shown relative
    // to the application directory ("img/x.png: No such file or directory"); empty when it
    // loaded or was deferred.
    const std::string& loadError() const { return mLoadError; }
    // Loads the recorded path again (the colour key is not set again).
    bool reload();
    // Frees the surface; the path stays recorded.
    void release();
    // Makes the colour rgb (0xRRGGBB) transparent, with RLE acceleration; nothing without a
    // surface.
    void setColorKey(Uint32 rgb);
    // For a picture drawn only with plain blits: when the loaded surface has an alpha channel
    // but every pixel is fully opaque, converts it to the display format without alpha, which
    // draws the same pixels by copying instead of blending. Returns whether it converted (false
    // for a picture still waiting for a video mode: the check then runs at its conversion).
    // (Not for sprite sheets: a per-surface alpha acts only on surfaces without the channel.)
    bool dropOpaqueAlpha();
    // The surface's size, or (-1, -1) without one.
    void getSize(int& width, int& height) const;

    // The picture in the display format; converts a picture loaded before the video mode was
    // set, once there is one. Without a video mode, the pixels as loaded.
    SDL_Surface* surface() const;
    const char* path() const { return mPath; }
    bool alpha() const { return mAlpha; }
    // Changes whenever the surface or how it draws changes (load, conversion, key, release).
    unsigned long version() const { return mVersion; }

  private:
    // Records why a load of file failed; returns false.
    bool refuse(const char* file, const char* why);
    // Converts the loaded surface to the display format when there is a screen and it has not
    // been converted yet, then applies what waited for the conversion.
    void convertPending() const;
    void applyColorKey(Uint32 rgb) const;
    bool dropAlphaNow() const;

    bool mAlpha = true;
    char mPath[kPathSize] = "";
    std::string mLoadError;
    // Conversion on first use changes no observable state, only the surface's pixel format.
    mutable SDL_Surface* mSurface = nullptr;
    mutable bool mConverted = false;
    mutable bool mKeyPending = false;
    mutable Uint32 mPendingKey = 0;
    mutable bool mDropAlphaPending = false;
    mutable unsigned long mVersion = 0;
};
