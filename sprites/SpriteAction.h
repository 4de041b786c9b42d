#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sprites/SpriteFrame.h"

class SpritePicture;
class TiXmlElement;

// One named animation of a sprite: its frame rectangles in the sprite's picture, its rate,
// and the surfaces it caches to draw them zoomed or rotated.
//
// Zoom cache: when the sprite is shown at another size than declared, every frame is cut out,
// zoomed once and kept with a scaled frame record (position 0, 0, scaled size, offsets
// unscaled); drawing then uses only the cache. Entry i always belongs to frame i: a frame
// whose zoomed copy cannot be made keeps an empty entry and draws nothing.
//
// Rotation cache: one rotated image of one frame, used while the zoom cache is empty and
// reused while the requested angle stays within 2 degrees of the angle it was made for.
// Rotated images are run-length encoded once they are drawn a second time.
//
// A sprite instance passes its own Rotation to drawActionFrame, so that instances of one
// action shown at different angles do not rotate each other's images away: it then takes the
// place of the action's cache (same 2-degree rule), and zoomed frames are kept rotated too,
// reused while the angle, the frame and the zoom cache stay exactly the same.
class SpriteAction {
  public:
    // A rotated image kept by one sprite instance.
    struct Rotation {
        Rotation() = default;
        ~Rotation() { SDL_FreeSurface(surface); }
        Rotation(const Rotation&) = delete;
        Rotation& operator=(const Rotation&) = delete;

        unsigned long source = 0;  // the identity of the action or zoom cache it was made from
        int index = -1;            // the frame
        float angle = 0.0f;
        SDL_Surface* surface = nullptr;
        long builds = 0;  // how often it was made
    };

    SpriteAction();
    ~SpriteAction();
    SpriteAction(const SpriteAction&) = delete;
    SpriteAction& operator=(const SpriteAction&) = delete;

    // Reads "name", "fps" (both required, else false) and one frame per child element.
    bool parse(const TiXmlElement* element);
    // Attaches the picture; frames with width or height 0 take the picture's size now (-1
    // while it has no surface).
    void setPicture(SpritePicture* picture);

    // A copy of frame's rectangle of the picture, zoomed by zx, zy when zoom is set; null
    // when it cannot be made. The caller owns it.
    SDL_Surface* cutFrame(const SpriteFrame& frame, bool zoom, double zx = 1.0,
                          double zy = 1.0) const;
    // Rebuilds the zoom cache for the factors zx across and zy down.
    void zoomFrames(double zx, double zy);
    // Empties the zoom cache.
    void clearZoom();
    // Draws frame index with its top-left corner at (x + offsetx, y + offsety) before
    // rotation. angle in degrees, counter-clockwise; the low 8 bits of alpha are the
    // opacity of zoomed, unrotated frames. rotation, when given, keeps the rotated image
    // instead of the action's cache.
    void drawActionFrame(SDL_Surface* target, int index, int x, int y, float angle, int alpha,
                         Rotation* rotation = nullptr);

    SpritePicture* picture() const { return mPicture; }
    float fps() const { return mFps; }
    int32_t frameCount() const { return mFrameCount; }
    const std::string& name() const { return mName; }
    const std::vector<std::unique_ptr<SpriteFrame>>& frames() const { return mFrames; }
    const std::vector<std::unique_ptr<SpriteFrame>>& scaledFrames() const { return mScaledFrames; }
    const std::vector<SDL_Surface*>& zoomedSurfaces() const { return mZoomedSurfaces; }
    bool zoomed() const { return !mZoomedSurfaces.empty(); }
    const SpriteFrame* rotFrame() const { return mRotFrame; }
    SDL_Surface* rotSurface() const { return mRotSurface; }
    float rotAngle() const { return mRotAngle; }
    // How often the rotation cache was (re)built.
    long rotationBuilds() const { return mRotationBuilds; }

  private:
    void drawZoomed(SDL_Surface* target, int index, int x, int y, float angle, int alpha,
                    Rotation* rotation);
    void drawDirect(SDL_Surface* target, int index, int x, int y, float angle, Rotation* rotation);
    // The rotated image of frame index at angle from the action's cache or rotation.
    SDL_Surface* rotatedFrame(int index, float angle, Rotation* rotation);
    // Frame index cut out of the picture and widened for rotation; kept per frame while the
    // picture and the display depth stay the same.
    SDL_Surface* turnSource(int index);
    void releaseTurnSources();
    void releaseRotation();

    SpritePicture* mPicture = nullptr;
    float mFps = 0.0f;
    int32_t mFrameCount = 0;
    std::string mName;
    std::vector<std::unique_ptr<SpriteFrame>> mFrames;
    std::vector<std::unique_ptr<SpriteFrame>> mScaledFrames;
    std::vector<SDL_Surface*> mZoomedSurfaces;
    const SpriteFrame* mRotFrame = nullptr;
    SDL_Surface* mRotSurface = nullptr;
    float mRotAngle = 0.0f;
    long mRotationBuilds = 0;
    // Identities (unique in the process) of this action and of its current zoom cache.
    unsigned long mIdentity;
    unsigned long mZoomIdentity = 0;
    std::vector<SDL_Surface*> mTurnSources;
    const SpritePicture* mTurnPicture = nullptr;
    unsigned long mTurnVersion = 0;
    int mTurnDepth = 0;
};
