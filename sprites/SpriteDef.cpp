/*
 * Builds a sprite definition from its sheet element. The declared size comes from the element, or
 * else from the attached picture. Each named child becomes an action that shares that picture, and
 * a "zoom" attribute resizes every action at once. setPicture has to come first, since parse reads
 * the picture's size and hands the picture to each action. A clone of the element is kept, so that
 * copyFrom can parse a second definition with zoom caches of its own.
 */
#include "sprites/SpriteDef.h"

#include <tinyxml.h>

#include "platform/Truncate.h"
#include "sprites/SheetAttributes.h"
#include "sprites/SpriteAction.h"
#include "sprites/SpritePicture.h"

SpriteDef::SpriteDef() = default;

SpriteDef::~SpriteDef() = default;

void SpriteDef::setPicture(SpritePicture* picture) {
    mPicture = picture;
    int width = -1;
    int height = -1;
    if (picture != nullptr) {
        picture->getSize(width, height);
    }
    mWidth = width;
    mHeight = height;
    mCurWidth = width;
    mCurHeight = height;
}

bool SpriteDef::parse(const TiXmlElement* element) {
    const char* name = element->Attribute("name");
    const char* pic = element->Attribute("pic");
    if (name == nullptr || pic == nullptr) {
        return false;
    }
    mName = name;
    mPicPath = pic;

    // Width and height attributes override the picture's size; with neither a picture nor an
    // attribute the size stays -1.
    int pictureWidth = -1;
    int pictureHeight = -1;
    if (mPicture != nullptr) {
        mPicture->getSize(pictureWidth, pictureHeight);
    }
    mHeight = pictureHeight;
    SheetAttributes::readIntEither(element, "height", "h", mHeight);
    mWidth = pictureWidth;
    SheetAttributes::readIntEither(element, "width", "w", mWidth);
    double zoom = 0.0;
    if (SheetAttributes::readReal(element, "zoom", zoom)) {
        mZoom = static_cast<float>(zoom);
    }
    mCurWidth = mWidth;
    mCurHeight = mHeight;

    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const char* actionName = child->Attribute("name");
        // Children without a name are skipped, and so are later children that repeat a name: the
        // first one wins.
        if (actionName == nullptr || mActions.count(actionName) != 0) {
            continue;
        }
        auto action = std::make_unique<SpriteAction>();
        // A child whose action fails to parse is dropped without failing the sprite.
        if (!action->parse(child)) {
            continue;
        }
        action->setPicture(mPicture);
        mActions.emplace(actionName, std::move(action));
    }

    mElement.reset(static_cast<TiXmlElement*>(element->Clone()));

    // -1 means no zoom was read. For example, 64x32 with zoom 1.5 resizes to 96x48.
    if (mZoom != -1.0f) {
        resize(truncateToInt32(static_cast<float>(mWidth) * mZoom),
               truncateToInt32(static_cast<float>(mHeight) * mZoom));
    }
    return true;
}

void SpriteDef::resize(int32_t width, int32_t height) {
    // Factors are relative to the declared size: 64x32 resized to 128x16 gives zx 2 and zy 0.5.
    const double zx = static_cast<double>(width) / static_cast<double>(mWidth);
    const double zy = static_cast<double>(height) / static_cast<double>(mHeight);
    // At the declared size the zoom caches are emptied rather than rebuilt with a factor of 1.
    const bool declared = width == mWidth && height == mHeight;
    for (auto& entry : mActions) {
        if (declared) {
            entry.second->clearZoom();
        } else {
            entry.second->zoomFrames(zx, zy);
        }
    }
    mCurWidth = width;
    mCurHeight = height;
}

bool SpriteDef::copyFrom(const SpriteDef& other) {
    // Picture and sheet are taken before the element check, so they change even when false is
    // returned.
    mPicture = other.mPicture;
    mSheet = other.mSheet;
    if (other.mElement == nullptr) {
        return false;
    }
    return parse(other.mElement.get());
}

SpriteAction* SpriteDef::findAction(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    auto found = mActions.find(name);
    return found != mActions.end() ? found->second.get() : nullptr;
}
