/*
 * One named animation of a sprite sheet: its frames parsed from XML, the picture they are cut
 * from, and the surfaces derived from them for drawing. drawActionFrame takes the zoomed path when
 * zoomFrames has pre-scaled the frames, and otherwise the direct path. The direct path blits from
 * the picture, or, for a non-zero angle, from a rotated copy of a widened turn source. Rotated
 * copies are cached in the caller's Rotation or in the action's own mRotSurface. That cache is
 * keyed by an identity number, the frame and the angle. clearZoom, releaseRotation and
 * releaseTurnSources free the derived surfaces, and the destructor calls all three.
 */
#include "sprites/SpriteAction.h"

#include <tinyxml.h>

#include <cmath>

#include "platform/Truncate.h"
#include "sprites/SheetAttributes.h"
#include "sprites/SpritePicture.h"
#include "sprites/SpriteTransform.h"

namespace {

// A single counter starting at 1 serves every action and every zoom. Identities never repeat, and
// 0 never matches a live one.
unsigned long nextIdentity() {
    static unsigned long last = 0;
    return ++last;
}

// A rotated image is encoded for the colour key once it is drawn a second time: encoding an
// image drawn once would cost more than it saves.
void encodeReused(SDL_Surface* rotated) {
    // Skips surfaces already marked for RLE, so each surface is marked only once.
    if (rotated != nullptr && (rotated->flags & SDL_RLEACCELOK) == 0) {
        SDL_SetColorKey(rotated, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0);
    }
}

}  // namespace

SpriteAction::SpriteAction() : mIdentity(nextIdentity()) {}

SpriteAction::~SpriteAction() {
    clearZoom();
    releaseRotation();
    releaseTurnSources();
}

void SpriteAction::releaseTurnSources() {
    for (SDL_Surface* source : mTurnSources) {
        SDL_FreeSurface(source);
    }
    mTurnSources.clear();
}

SDL_Surface* SpriteAction::turnSource(int index) {
    const SDL_Surface* video = SDL_GetVideoSurface();
    if (mPicture == nullptr || mPicture->surface() == nullptr || video == nullptr) {
        return nullptr;
    }
    const int depth = video->format->BitsPerPixel;
    // The cached turn sources are dropped when the picture object, its version or the screen depth
    // changes.
    if (mTurnPicture != mPicture || mTurnVersion != mPicture->version() || mTurnDepth != depth) {
        releaseTurnSources();
        mTurnPicture = mPicture;
        mTurnVersion = mPicture->version();
        mTurnDepth = depth;
    }
    // resize keeps built entries and pads with null, keeping the list aligned with mFrames.
    mTurnSources.resize(mFrames.size(), nullptr);
    // index is not checked here; drawDirect bounds-checks it before the rotation path can reach
    // this.
    SDL_Surface*& source = mTurnSources[static_cast<std::size_t>(index)];
    if (source == nullptr) {
        SDL_Surface* copy = cutFrame(*mFrames[static_cast<std::size_t>(index)], false);
        // widen may hand back the same surface or a new one; the cut copy is freed only in the
        // second case, so each surface has one owner.
        source = SpriteTransform::widen(copy);
        if (source != copy) {
            SDL_FreeSurface(copy);
        }
    }
    return source;
}

bool SpriteAction::parse(const TiXmlElement* element) {
    const char* name = element->Attribute("name");
    double fps = 0.0;
    // Without a name or an fps attribute, parsing fails before any member is changed.
    if (name == nullptr || !SheetAttributes::readReal(element, "fps", fps)) {
        return false;
    }
    mName = name;
    mFps = static_cast<float>(fps);
    int32_t count = 0;
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        // Every child element becomes a frame, whatever its tag name.
        mFrames.push_back(std::make_unique<SpriteFrame>(SpriteFrame::fromElement(child)));
        ++count;
    }
    mFrameCount = count;
    return true;
}

void SpriteAction::setPicture(SpritePicture* picture) {
    mPicture = picture;
    // Stays -1 without a picture. Only frames with zero width or height take the picture's size: a
    // 0-wide frame on a 256×128 picture becomes 256 wide.
    int width = -1;
    int height = -1;
    if (picture != nullptr) {
        picture->getSize(width, height);
    }
    for (const std::unique_ptr<SpriteFrame>& frame : mFrames) {
        if (frame->width == 0) {
            frame->width = width;
        }
        if (frame->height == 0) {
            frame->height = height;
        }
    }
}

SDL_Surface* SpriteAction::cutFrame(const SpriteFrame& frame, bool zoom, double zx,
                                    double zy) const {
    if (mPicture == nullptr) {
        return nullptr;
    }
    return SpriteTransform::cutFrame(mPicture->surface(), frame, zoom, zx, zy);
}

void SpriteAction::zoomFrames(double zx, double zy) {
    clearZoom();
    // A fresh identity makes every Rotation cached for the previous zoom stop matching.
    mZoomIdentity = nextIdentity();
    for (const std::unique_ptr<SpriteFrame>& frame : mFrames) {
        SDL_Surface* zoomed = cutFrame(*frame, true, zx, zy);
        if (zoomed == nullptr) {
            // Null placeholders keep zoomed indexes aligned with mFrames, and drawZoomed skips
            // them.
            mZoomedSurfaces.push_back(nullptr);
            mScaledFrames.push_back(nullptr);
            continue;
        }
        mZoomedSurfaces.push_back(zoomed);
        // Pixel value 0 (black in the display format) becomes transparent.
        SDL_SetColorKey(zoomed, SDL_SRCCOLORKEY, 0);
        auto scaled = std::make_unique<SpriteFrame>(*frame);
        // A zoomed surface holds only its frame, so the frame is cut from its origin.
        scaled->x = 0;
        scaled->y = 0;
        // Sizes scale and truncate: width 25 at zx 1.5 gives 37.
        scaled->width = truncateToInt32(static_cast<double>(frame->width) * zx);
        scaled->height = truncateToInt32(static_cast<double>(frame->height) * zy);
        mScaledFrames.push_back(std::move(scaled));
    }
}

void SpriteAction::clearZoom() {
    for (SDL_Surface* surface : mZoomedSurfaces) {
        SDL_FreeSurface(surface);
    }
    mZoomedSurfaces.clear();
    mScaledFrames.clear();
    // 0 marks no zoom, a value nextIdentity never returns.
    mZoomIdentity = 0;
}

void SpriteAction::releaseRotation() {
    SDL_FreeSurface(mRotSurface);
    mRotSurface = nullptr;
}

void SpriteAction::drawActionFrame(SDL_Surface* target, int index, int x, int y, float angle,
                                   int alpha, Rotation* rotation) {
    if (target == nullptr || mPicture == nullptr || mPicture->surface() == nullptr) {
        return;
    }
    // Any zoomed surface selects the zoomed path for every frame; only that path applies alpha.
    if (!mZoomedSurfaces.empty()) {
        drawZoomed(target, index, x, y, angle, alpha, rotation);
    } else {
        drawDirect(target, index, x, y, angle, rotation);
    }
}

void SpriteAction::drawZoomed(SDL_Surface* target, int index, int x, int y, float angle, int alpha,
                              Rotation* rotation) {
    if (index < 0 || static_cast<std::size_t>(index) >= mScaledFrames.size()) {
        return;
    }
    const SpriteFrame* scaled = mScaledFrames[static_cast<std::size_t>(index)].get();
    SDL_Surface* zoomed = mZoomedSurfaces[static_cast<std::size_t>(index)];
    if (scaled == nullptr || zoomed == nullptr) {
        return;
    }
    // Summed as 64-bit values so a large position plus an offset cannot overflow int.
    const int64_t px = static_cast<int64_t>(x) + scaled->offsetx;
    const int64_t py = static_cast<int64_t>(y) + scaled->offsety;
    if (angle == 0.0f) {
        // Only the low 8 bits of alpha are used: 300 draws with 44. The setting stays on the
        // zoomed surface.
        SDL_SetAlpha(zoomed, SDL_SRCALPHA, static_cast<Uint8>(alpha & 0xFF));
        SpriteTransform::blit(zoomed, 0, 0, scaled->width, scaled->height, target, px, py);
        return;
    }
    SDL_Surface* rotated = nullptr;
    // The zoomed path reuses a rotation only at exactly the same angle, unlike the direct path's
    // tolerance.
    if (rotation != nullptr && rotation->surface != nullptr && rotation->source == mZoomIdentity &&
        rotation->index == index && rotation->angle == angle) {
        rotated = rotation->surface;
        encodeReused(rotated);
    } else {
        // The opacity of unrotated draws must not leak into the rotation's copy of the image.
        SDL_SetAlpha(zoomed, 0, SDL_ALPHA_OPAQUE);
        rotated = SpriteTransform::rotate(zoomed, angle);
        if (rotated == nullptr) {
            return;
        }
        SDL_SetColorKey(rotated, SDL_SRCCOLORKEY, 0);
        if (rotation != nullptr) {
            // The Rotation owns its surface, so the old one is freed before being replaced.
            SDL_FreeSurface(rotation->surface);
            rotation->surface = rotated;
            rotation->source = mZoomIdentity;
            rotation->index = index;
            rotation->angle = angle;
            ++rotation->builds;
        }
    }
    // Centres the rotated image on the scaled frame: a 40-wide frame rotated to 56 wide is drawn 8
    // pixels further left.
    SpriteTransform::blit(rotated, 0, 0, rotated->w, rotated->h, target,
                          px - (rotated->w - scaled->width) / 2,
                          py - (rotated->h - scaled->height) / 2);
    // Without a caller's cache the rotated copy lasts for this one draw.
    if (rotation == nullptr) {
        SDL_FreeSurface(rotated);
    }
}

void SpriteAction::drawDirect(SDL_Surface* target, int index, int x, int y, float angle,
                              Rotation* rotation) {
    if (index < 0 || static_cast<std::size_t>(index) >= mFrames.size()) {
        return;
    }
    const SpriteFrame* frame = mFrames[static_cast<std::size_t>(index)].get();
    int64_t px = static_cast<int64_t>(x) + frame->offsetx;
    int64_t py = static_cast<int64_t>(y) + frame->offsety;
    if (angle == 0.0f) {
        SpriteTransform::blit(mPicture->surface(), frame->x, frame->y, frame->width, frame->height,
                              target, px, py);
        return;
    }
    // A non-finite angle draws nothing; a zero angle was handled just above.
    if (!std::isfinite(angle)) {
        return;
    }
    SDL_Surface* rotated = rotatedFrame(index, angle, rotation);
    if (rotated == nullptr) {
        return;
    }
    SpriteTransform::placeRotated(angle, frame->height, rotated->w, rotated->h, px, py);
    SpriteTransform::blit(rotated, 0, 0, rotated->w, rotated->h, target, px, py);
}

SDL_Surface* SpriteAction::rotatedFrame(int index, float angle, Rotation* rotation) {
    const SpriteFrame* frame = mFrames[static_cast<std::size_t>(index)].get();
    // Valid while (int)(cached angle - angle) lies in -1..1, that is, the difference is below 2.
    const float difference = (rotation != nullptr ? rotation->angle : mRotAngle) - angle;
    // For example, with a cached angle of 10.0, an angle of 11.5 gives -1.5 and reuses the copy,
    // while 12.0 gives -2 and rebuilds it.
    const bool near = std::isfinite(difference) && difference > -2.0f && difference < 2.0f;
    if (rotation != nullptr) {
        // The caller's cache is matched on this action's unzoomed identity, the frame index and a
        // near angle.
        if (rotation->surface != nullptr && rotation->source == mIdentity &&
            rotation->index == index && near) {
            encodeReused(rotation->surface);
            return rotation->surface;
        }
        SDL_FreeSurface(rotation->surface);
        rotation->surface = SpriteTransform::rotate(turnSource(index), angle);
        if (rotation->surface != nullptr) {
            SDL_SetColorKey(rotation->surface, SDL_SRCCOLORKEY, 0);
        }
        // The key is recorded even when rotate returns null; the null check above then forces a
        // rebuild next time.
        rotation->source = mIdentity;
        rotation->index = index;
        rotation->angle = angle;
        ++rotation->builds;
        return rotation->surface;
    }
    // The action's own cache is keyed by frame pointer instead of index.
    if (mRotSurface != nullptr && mRotFrame == frame && near) {
        encodeReused(mRotSurface);
        return mRotSurface;
    }
    // Stored before the rebuild, so later draws are compared with the angle of this build.
    mRotAngle = angle;
    releaseRotation();
    ++mRotationBuilds;
    mRotSurface = SpriteTransform::rotate(turnSource(index), angle);
    if (mRotSurface != nullptr) {
        SDL_SetColorKey(mRotSurface, SDL_SRCCOLORKEY, 0);
    }
    mRotFrame = frame;
    return mRotSurface;
}
