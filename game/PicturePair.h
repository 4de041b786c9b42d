#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/DiffMarker.h"
#include "game/DiffRegion.h"
#include "sprites/SpritePicture.h"

// What a tap on a picture widget came to: nothing (no picture pair is loaded, so there is
// nothing to compare), a difference found, or a miss. The widget tells the script of a hit
// or a miss; an ignored tap is not reported.
enum class TapOutcome { Ignored, Hit, Miss };

// The puzzle on screen, shared by every picture widget: the picture, its difference picture
// (the same picture with the differences painted in), the marker images, the time of the
// last missed tap and the debug switch. The difference regions are gDiffRegions.
//
// Two widgets show the pair: the main one (the widget whose setPic read the difference file)
// draws the plain picture; every other one draws it with the differences still in the list
// pasted in from the difference picture and a frame marker around each found (target kind)
// or hinted (help kind) difference. After a miss both tremble sideways for kTrembleMs.
//
// Pictures and images are loaded with SDL_image from paths below the application directory
// and converted to the display format with per-pixel alpha (a video mode must be set); a
// path that does not fit the path buffers fails as a missing file.
//
// Placement. The widget's visible area A (its clip area on the screen) shows the picture
// centred; a picture larger than A in either direction shows its middle part, cropped
// equally on both sides. A tap at (ex, ey) in a widget of W x H maps to the picture point
// (ex - (W - P.w) / 2, ey - (H - P.h) / 2), so for a fully visible widget the point tapped is
// the point drawn there, also for pictures larger than the widget.
class PicturePair {
  public:
    static constexpr int kTolerance = 15;
    static constexpr Uint32 kTrembleMs = 200;
    static constexpr int kExtensionLength = 4;  // ".png": a dot and three letters

    PicturePair() = default;
    ~PicturePair();
    PicturePair(const PicturePair&) = delete;
    PicturePair& operator=(const PicturePair&) = delete;

    // A new picture widget: forgets the picture, the difference picture and the bottom line,
    // the last miss and the debug switch. The marker images and the regions stay.
    void resetForNewWidget();
    // Releases every image (before video shuts down, or in tests).
    void releaseAll();

    // Loads path (ending in a four-character extension such as ".jpg"), its twin
    // stem "_diff" extension and the difference file stem ".xml" for a widget widgetHeight
    // high. The current pair is released first; if the picture fails nothing else is read,
    // and if its twin fails (or differs from it in size) the region list stays as it was.
    // Otherwise the regions are read (the list is emptied first). Returns whether the
    // difference file was read: that widget becomes the main widget. Null or a path shorter
    // than its extension changes nothing and returns false. Every file must be a regular file
    // of at most DataFileReader::kMaxSize bytes (a FIFO or a device is refused unread).
    bool setPic(const char* path, int widgetHeight);
    // Why the last setPic did not load the whole puzzle, for example "picture img/a.png: not a
    // regular file", "difference picture img/a_diff.png: 10x10, the picture 240x150" or
    // "difference file img/a.xml: not well-formed: ..."; empty after a setPic that loaded both
    // pictures and read the difference file, kNoPictureYet before the first one.
    const std::string& problem() const { return mProblem; }
    static constexpr const char* kNoPictureYet = "no picture loaded";

    // Loads "line.png", then "target_corner.png", "target_line.png", "target_vline.png",
    // "help_corner.png", "help_line.png" and "help_vline.png" from directory. The first one
    // that fails is left empty and ends the sequence; the later ones keep what they held.
    // Nothing for null.
    void setGameImgPath(const char* directory);

    // Keeps n regions chosen at random (the platform's rand()), in their order and with their
    // flags: count - n times, the region at position rand() % (current count) goes. A
    // negative n or one above the count keeps all; so does any n while debug is on.
    void setDiffNumber(int32_t n);
    // Hints the first region that is neither found nor hinted; nothing if there is none.
    void help();
    // Debug shows every region with the found marker and makes setDiffNumber do nothing.
    void setDebugMode(bool on) { mDebug = on; }
    bool debugMode() const { return mDebug; }

    // Whether both pictures are loaded (without them the widgets draw nothing).
    bool hasPictures() const;
    // The first region, in list order, that is neither found nor hinted and lies within
    // kTolerance pixels (strictly) of the picture point (px, py); -1 if none.
    int hitTest(int64_t px, int64_t py) const;
    // A tap at (ex, ey) relative to a widget of width x height at clock tick now: marks the
    // region hit as found, or records now as the last miss. Ignored without the pictures.
    TapOutcome tap(int ex, int ey, int width, int height, Uint32 now);
    Uint32 lastMiss() const { return mLastMiss; }
    // Whether the pictures tremble at tick now (less than kTrembleMs after the last miss).
    bool trembling(Uint32 now) const { return now - mLastMiss < kTrembleMs; }
    // The sideways offset of one widget's drawing at tick now: while trembling, a new
    // rand() % 10 - 1 (one of -1 ... 8) at every call; 0 otherwise.
    int trembleOffset(Uint32 now) const;

    // Draws one widget's view onto target, clipped to area (the widget's visible area on the
    // target): the plain picture for the main widget, the difference view for the others.
    // Nothing without the pictures.
    void draw(SDL_Surface* target, const SDL_Rect& area, bool isMain, Uint32 now) const;

    SDL_Surface* picture() const { return mPicture.surface(); }
    SDL_Surface* differencePicture() const { return mDifference.surface(); }
    SDL_Surface* bottomLine() const { return mBottomLine.surface(); }
    MarkerImages targetMarker() const;
    MarkerImages helpMarker() const;
    // How often the difference view has been composed.
    long viewsComposed() const { return mViewsComposed; }

  private:
    // The differences and markers of the difference view onto target (its clip rectangle
    // already set to area), the picture's top-left corner at (rx, ry).
    void drawDifferences(SDL_Surface* target, const SDL_Rect& area, int rx, int ry) const;
    // The composed difference view of a width x height area showing the picture from (left,
    // top), in target's pixel format: kept while nothing it shows changed, else composed
    // again; null where it cannot be used.
    SDL_Surface* composedView(const SDL_Surface* target, int width, int height, int left,
                              int top) const;
    // Frees the composed view (the pictures or markers change).
    void dropView();

    SpritePicture mPicture;
    SpritePicture mDifference;
    SpritePicture mTargetCorner;
    SpritePicture mTargetLine;
    SpritePicture mTargetVline;
    SpritePicture mHelpCorner;
    SpritePicture mHelpLine;
    SpritePicture mHelpVline;
    SpritePicture mBottomLine;
    Uint32 mLastMiss = 0;
    bool mDebug = false;
    std::string mProblem = kNoPictureYet;
    // The composed difference view and what it shows (drawing is const; the view is a cache).
    mutable SDL_Surface* mView = nullptr;
    mutable std::vector<DiffRegion> mViewRegions;
    mutable std::vector<const SDL_Surface*> mViewSources;
    mutable int mViewLeft = 0;
    mutable int mViewTop = 0;
    mutable bool mViewDebug = false;
    mutable long mViewsComposed = 0;
};

// The one picture pair of the process.
extern PicturePair gPicturePair;
