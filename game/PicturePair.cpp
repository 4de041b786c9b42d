/*
 * Implements the shared puzzle: loading the picture, its twin and the difference file, thinning
 * and hinting regions, taps and drawing. For a non-main widget, draw either blits a cached
 * composed view or draws the picture and then drawDifferences directly; composedView keeps that
 * cache and its key in mutable members. Each method here that replaces a picture or marker image
 * calls dropView first. Taps map widget points to picture points, then either mark a region or
 * record the miss time that makes draw tremble.
 */
#include "game/PicturePair.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/DiffFileReader.h"
#include "game/DiffRegion.h"
#include "platform/AppPaths.h"
#include "formats/DataFileReader.h"
#include "sprites/SpriteTransform.h"

PicturePair gPicturePair;

namespace {

// Loads name (below the application directory) into picture; false with the reason in why.
// The file must be a regular file of at most DataFileReader::kMaxSize bytes: a FIFO or a
// device is refused before the image loader would wait on it or read it without end. Pictures
// and markers are only ever blitted: opaque ones are kept without their alpha channel, so
// drawing the pair copies rows instead of blending every pixel.
bool loadImage(SpritePicture& picture, const char* name, std::string& why) {
    char fullPath[kPathSize];
    if (!makeDataPath(fullPath, name)) {
        picture.release();
        why = "path too long";
        return false;
    }
    DataFileReader reader;
    if (reader.check(fullPath) != DataFileReader::Status::kOk) {
        picture.release();
        why = reader.why();
        return false;
    }
    if (!picture.loadFile(fullPath, true, false, true)) {
        why = "not a picture that can be loaded";
        return false;
    }
    picture.dropOpaqueAlpha();
    return true;
}

// Sets the target's clip rectangle to area within the current one, and back at the end.
class ClipToArea {
  public:
    ClipToArea(SDL_Surface* target, const SDL_Rect& area) : mTarget(target) {
        SDL_GetClipRect(target, &mSaved);
        // The clip is the intersection of area and the saved clip. Area (0,0,100,50) within a
        // saved (20,10,300,300) gives (20,10,80,40); rectangles that do not meet give width or
        // height 0, which clips everything.
        const int left = std::max<int>(area.x, mSaved.x);
        const int top = std::max<int>(area.y, mSaved.y);
        const int right = std::min(area.x + area.w, mSaved.x + mSaved.w);
        const int bottom = std::min(area.y + area.h, mSaved.y + mSaved.h);
        SDL_Rect clip{static_cast<Sint16>(left), static_cast<Sint16>(top),
                      static_cast<Uint16>(std::max(right - left, 0)),
                      static_cast<Uint16>(std::max(bottom - top, 0))};
        SDL_SetClipRect(target, &clip);
    }
    // The saved clip is restored when the drawing scope ends, including on an early return.
    ~ClipToArea() { SDL_SetClipRect(mTarget, &mSaved); }
    ClipToArea(const ClipToArea&) = delete;
    ClipToArea& operator=(const ClipToArea&) = delete;

  private:
    SDL_Surface* mTarget;
    SDL_Rect mSaved;
};

// Removes `remove` entries of regions one at a time, each at position rand() % (entries
// left), keeping the order of the rest. The positions are found in a Fenwick tree over the
// entries still present, so large lists thin out in n log n instead of n squared.
void removeAtRandom(std::vector<DiffRegion>& regions, std::size_t remove) {
    const std::size_t count = regions.size();
    std::vector<std::size_t> tree(count + 1);
    for (std::size_t i = 1; i <= count; ++i) {
        // i & (~i + 1) is the lowest set bit of i, which is the number of entries node i spans.
        // Node 6 spans entries 5 and 6, so it holds 2.
        tree[i] = i & (~i + 1);  // every entry present: each node counts its whole span
    }
    std::size_t highBit = 1;
    while (highBit * 2 <= count) {
        highBit *= 2;
    }
    std::vector<bool> gone(count, false);
    std::size_t left = count;
    // setDiffNumber removes at most count entries, so left is at least 1 at every rand() % left.
    for (std::size_t step = 0; step < remove; ++step) {
        // The entry with (rand() % left) entries present before it.
        std::size_t rank = static_cast<std::size_t>(std::rand()) % left;
        std::size_t node = 0;
        for (std::size_t bit = highBit; bit != 0; bit /= 2) {
            // This finds the longest prefix of present entries whose count is at most rank. With 4
            // entries present and rank 2, bit 4 fails (4 > 2), bit 2 takes node 2 and leaves rank
            // 0, and bit 1 fails at node 3, giving node 2, the third entry.
            if (node + bit <= count && tree[node + bit] <= rank) {
                node += bit;
                rank -= tree[node];
            }
        }
        gone[node] = true;  // node is the 0-based index of the entry
        // This marks the entry's 1-based position, node + 1, as absent in every node that spans
        // it.
        for (std::size_t i = node + 1; i <= count; i += i & (~i + 1)) {
            --tree[i];
        }
        --left;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!gone[i]) {
            regions[kept++] = regions[i];
        }
    }
    regions.resize(kept);
}

}  // namespace

PicturePair::~PicturePair() {
    dropView();
}

void PicturePair::dropView() {
    SDL_FreeSurface(mView);
    mView = nullptr;
    mViewRegions.clear();
    mViewSources.clear();
}

void PicturePair::resetForNewWidget() {
    dropView();
    mPicture.release();
    mDifference.release();
    mProblem = kNoPictureYet;
    mBottomLine.release();
    mLastMiss = 0;
    mDebug = false;
}

void PicturePair::releaseAll() {
    // This goes on to release the marker images, which resetForNewWidget keeps.
    resetForNewWidget();
    for (SpritePicture* image :
         {&mTargetCorner, &mTargetLine, &mTargetVline, &mHelpCorner, &mHelpLine, &mHelpVline}) {
        image->release();
    }
}

bool PicturePair::setPic(const char* path, int widgetHeight) {
    if (path == nullptr) {
        mProblem = "no picture path";
        return false;
    }
    const std::size_t length = std::strlen(path);
    if (length < kExtensionLength) {
        mProblem = std::string("picture ") + path + ": no extension";
        return false;
    }
    // For "img/a.png" the stem is "img/a" and the extension ".png", which gives the twin
    // "img/a_diff.png" and the difference file "img/a.xml". A path of exactly four characters
    // gives an empty stem.
    const std::string stem(path, length - kExtensionLength);
    const std::string extension(path + length - kExtensionLength);

    // The view is dropped before the pictures it was composed from are released, because the cache
    // compares source surfaces by address and a new picture could reuse one.
    dropView();
    mPicture.release();
    mDifference.release();
    std::string why;
    if (!loadImage(mPicture, path, why)) {
        mProblem = std::string("picture ") + path + ": " + why;
        return false;
    }
    const std::string twin = stem + "_diff" + extension;
    if (!loadImage(mDifference, twin.c_str(), why)) {
        mProblem = "difference picture " + twin + ": " + why;
        return false;
    }
    SDL_Surface* picture = mPicture.surface();
    SDL_Surface* difference = mDifference.surface();
    // Regions address both pictures with the same coordinates, so the sizes must match.
    if (difference->w != picture->w || difference->h != picture->h) {
        mProblem = "difference picture " + twin + ": " + std::to_string(difference->w) + "x" +
                   std::to_string(difference->h) + ", the picture " + std::to_string(picture->w) +
                   "x" + std::to_string(picture->h);
        mDifference.release();  // a twin of another size is no twin
        return false;
    }
    const std::string regionsName = stem + ".xml";
    char regionsPath[kPathSize];
    if (!makeDataPath(regionsPath, regionsName.c_str())) {
        gDiffRegions.clear();
        mProblem = "difference file " + regionsName + ": path too long";
        return false;
    }
    if (!DiffFileReader::readFile(regionsPath, picture->w, picture->h, widgetHeight, gDiffRegions,
                                  &why)) {
        mProblem = "difference file " + regionsName + ": " + why;
        return false;
    }
    // An empty problem string is what makes picProblem report null.
    mProblem.clear();
    return true;
}

void PicturePair::setGameImgPath(const char* directory) {
    if (directory == nullptr) {
        return;
    }
    const std::pair<SpritePicture*, const char*> images[] = {
        {&mBottomLine, "line.png"},        {&mTargetCorner, "target_corner.png"},
        {&mTargetLine, "target_line.png"}, {&mTargetVline, "target_vline.png"},
        {&mHelpCorner, "help_corner.png"}, {&mHelpLine, "help_line.png"},
        {&mHelpVline, "help_vline.png"},
    };
    // Marker images feed the cached view too, so it is dropped before any of them change.
    dropView();
    std::string why;
    for (const auto& [image, name] : images) {
        const std::string path = std::string(directory) + "/" + name;
        if (!loadImage(*image, path.c_str(), why)) {
            return;
        }
    }
}

void PicturePair::setDiffNumber(int32_t n) {
    // An n equal to the count would remove nothing, so it also returns early. With 7 regions and n
    // 5, two are removed.
    if (mDebug || n < 0 || static_cast<std::size_t>(n) >= gDiffRegions.size()) {
        return;
    }
    removeAtRandom(gDiffRegions, gDiffRegions.size() - static_cast<std::size_t>(n));
}

void PicturePair::help() {
    // List order decides which region a hint shows, and each call hints at most one region.
    for (DiffRegion& region : gDiffRegions) {
        if (!region.hinted && !region.found) {
            region.hinted = true;
            return;
        }
    }
}

bool PicturePair::hasPictures() const {
    return mPicture.surface() != nullptr && mDifference.surface() != nullptr;
}

int PicturePair::hitTest(int64_t px, int64_t py) const {
    const int count = static_cast<int>(gDiffRegions.size());
    for (int i = 0; i < count; ++i) {
        const DiffRegion& r = gDiffRegions[static_cast<std::size_t>(i)];
        if (r.found || r.hinted) {
            continue;
        }
        // Both comparisons are strict. For x 10 and w 20, a px from -4 to 44 hits, while -5 or 45
        // does not.
        if (r.x - kTolerance < px && px < r.x + r.w + kTolerance && r.y - kTolerance < py &&
            py < r.y + r.h + kTolerance) {
            return i;
        }
    }
    return -1;
}

TapOutcome PicturePair::tap(int ex, int ey, int width, int height, Uint32 now) {
    if (!hasPictures()) {
        return TapOutcome::Ignored;
    }
    const SDL_Surface* picture = mPicture.surface();
    // The sums are 64-bit so that large sizes cannot overflow. A widget 300 wide maps ex to ex -
    // 30 for a picture 240 wide, and to ex + 50 for one 400 wide.
    const int64_t px = ex - (static_cast<int64_t>(width) - picture->w) / 2;
    const int64_t py = ey - (static_cast<int64_t>(height) - picture->h) / 2;
    const int hit = hitTest(px, py);
    if (hit < 0) {
        // The miss time starts the tremble that draw reads through trembleOffset.
        mLastMiss = now;
        return TapOutcome::Miss;
    }
    gDiffRegions[static_cast<std::size_t>(hit)].found = true;
    return TapOutcome::Hit;
}

int PicturePair::trembleOffset(Uint32 now) const {
    if (!trembling(now)) {
        return 0;
    }
    return std::rand() % 10 - 1;
}

MarkerImages PicturePair::targetMarker() const {
    return {mTargetCorner.surface(), mTargetLine.surface(), mTargetVline.surface()};
}

MarkerImages PicturePair::helpMarker() const {
    return {mHelpCorner.surface(), mHelpLine.surface(), mHelpVline.surface()};
}

void PicturePair::draw(SDL_Surface* target, const SDL_Rect& area, bool isMain, Uint32 now) const {
    SDL_Surface* picture = mPicture.surface();
    SDL_Surface* difference = mDifference.surface();
    if (target == nullptr || picture == nullptr || difference == nullptr) {
        return;
    }
    // Only the horizontal position trembles.
    const int jitter = trembleOffset(now);
    const int aw = area.w;
    const int ah = area.h;
    const int vw = std::min(aw, picture->w);
    const int vh = std::min(ah, picture->h);
    // A picture wider than the area starts (picture - area) / 2 in, so 400 in 300 crops 50 from
    // the left. A narrower one is centred instead, so 240 in 300 gives ox = area.x + 30.
    const int left = picture->w >= aw ? (picture->w - aw) / 2 : 0;
    const int top = picture->h >= ah ? (picture->h - ah) / 2 : 0;
    const int ox = area.x + (aw - vw) / 2 + jitter;
    const int oy = area.y + (ah - vh) / 2;

    ClipToArea clip(target, area);
    SDL_Surface* view = nullptr;
    // The cache fits only the steady full-area case. The main widget, a trembling draw, or a
    // picture smaller than the area is drawn directly.
    if (!isMain && jitter == 0 && vw == aw && vh == ah) {
        view = composedView(target, aw, ah, left, top);
    }
    if (view != nullptr) {
        SpriteTransform::blit(view, 0, 0, aw, ah, target, area.x, area.y);
    } else {
        SpriteTransform::blit(picture, left, top, vw, vh, target, ox, oy);
        if (!isMain) {
            drawDifferences(target, area, ox - left, oy - top);
        }
    }
    // The line is drawn after either path, over the visible picture's bottom edge, so it is never
    // part of the cached view.
    if (SDL_Surface* line = mBottomLine.surface()) {
        SpriteTransform::blit(line, 0, 0, line->w, line->h, target, ox, oy + vh - line->h);
    }
}

void PicturePair::drawDifferences(SDL_Surface* target, const SDL_Rect& area, int rx, int ry) const {
    SDL_Surface* difference = mDifference.surface();
    for (const DiffRegion& r : gDiffRegions) {
        // Every difference is pasted first and every marker after, so no pasted region covers a
        // neighbour's marker.
        SpriteTransform::blit(difference, r.x, r.y, r.w, r.h, target, rx + r.x, ry + r.y);
    }
    const MarkerImages found = targetMarker();
    const MarkerImages hinted = helpMarker();
    const SDL_Surface* corner = mTargetCorner.surface();
    for (const DiffRegion& r : gDiffRegions) {
        // Debug draws every region with the found marker, hinted ones included.
        if (mDebug || r.found) {
            DiffMarker::draw(target, area, found, corner, rx + r.x, ry + r.y, r.w, r.h);
        } else if (r.hinted) {
            DiffMarker::draw(target, area, hinted, corner, rx + r.x, ry + r.y, r.w, r.h);
        }
    }
}

namespace {

bool sameRegions(const std::vector<DiffRegion>& a, const std::vector<DiffRegion>& b) {
    // The four-iterator form returns false for lists of different lengths.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const DiffRegion& p, const DiffRegion& q) {
                          return p.found == q.found && p.hinted == q.hinted && p.x == q.x &&
                                 p.y == q.y && p.w == q.w && p.h == q.h;
                      });
}

bool sameFormat(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    return a->BitsPerPixel == b->BitsPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask && a->Amask == b->Amask;
}

}  // namespace

SDL_Surface* PicturePair::composedView(const SDL_Surface* target, int width, int height, int left,
                                       int top) const {
    SDL_Surface* picture = mPicture.surface();
    const SDL_PixelFormat* format = target->format;
    // The picture must cover the area by itself, and the view's copy must be exact.
    if (width <= 0 || height <= 0 || format->Amask != 0 || format->palette != nullptr ||
        picture->format->Amask != 0 || (picture->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY)) != 0) {
        return nullptr;
    }
    const MarkerImages found = targetMarker();
    const MarkerImages hinted = helpMarker();
    // These eight surfaces depend on the view, together with the size, the offsets, the debug
    // switch, the target format and the region flags.
    const std::vector<const SDL_Surface*> sources = {
        picture,     mDifference.surface(), found.corner, found.line,
        found.vline, hinted.corner,         hinted.line,  hinted.vline};
    if (mView != nullptr && mView->w == width && mView->h == height && mViewLeft == left &&
        mViewTop == top && mViewDebug == mDebug && mViewSources == sources &&
        sameFormat(mView->format, format) && sameRegions(mViewRegions, gDiffRegions)) {
        return mView;
    }
    SDL_FreeSurface(mView);
    // The view uses the target's masks and an alpha mask of 0, so blitting it to the target copies
    // it exactly.
    mView = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, format->BitsPerPixel, format->Rmask,
                                 format->Gmask, format->Bmask, 0);
    if (mView == nullptr) {
        return nullptr;
    }
    const SDL_Rect whole{0, 0, static_cast<Uint16>(width), static_cast<Uint16>(height)};
    SpriteTransform::blit(picture, left, top, width, height, mView, 0, 0);
    // Negative offsets put the picture's point (left, top) at the view's origin, as the blit above
    // did.
    drawDifferences(mView, whole, -left, -top);
    mViewRegions = gDiffRegions;
    mViewSources = sources;
    mViewLeft = left;
    mViewTop = top;
    mViewDebug = mDebug;
    ++mViewsComposed;
    return mView;
}
