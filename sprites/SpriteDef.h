#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class SpriteAction;
class SpritePicture;
class TiXmlElement;

// One sprite of a sheet: its declared and current size, its picture and its actions by name.
// It keeps a copy of its sheet element, so that a private copy of the definition (a zoomed
// sprite instance's) can be parsed again from it.
class SpriteDef {
  public:
    SpriteDef();
    ~SpriteDef();
    SpriteDef(const SpriteDef&) = delete;
    SpriteDef& operator=(const SpriteDef&) = delete;

    // Attaches the picture; the declared size becomes the picture's (-1 by -1 without a
    // surface) until parse reads the element.
    void setPicture(SpritePicture* picture);
    // Reads a sprite element: "name" and "pic" are required (else false); the size from
    // "width"/"w" and "height"/"h" or the picture; the actions; "zoom" resizes at once.
    bool parse(const TiXmlElement* element);
    // Shows the sprite at width x height: every action is zoomed by the factors relative to
    // the declared size, or unzoomed when the size is the declared one.
    void resize(int32_t width, int32_t height);
    // Becomes a definition of its own, parsed from other's element with other's picture.
    bool copyFrom(const SpriteDef& other);

    SpriteAction* findAction(const char* name) const;

    // The sheet file that defined the sprite, as messages show it (copied by copyFrom).
    const std::string& sheet() const { return mSheet; }
    void setSheet(const std::string& sheet) { mSheet = sheet; }

    int32_t width() const { return mWidth; }
    int32_t height() const { return mHeight; }
    int32_t curWidth() const { return mCurWidth; }
    int32_t curHeight() const { return mCurHeight; }
    float zoom() const { return mZoom; }
    const TiXmlElement* element() const { return mElement.get(); }
    SpritePicture* picture() const { return mPicture; }
    const std::string& name() const { return mName; }
    const std::string& picPath() const { return mPicPath; }
    const std::map<std::string, std::unique_ptr<SpriteAction>>& actions() const { return mActions; }

  private:
    int32_t mWidth = -1;
    int32_t mHeight = -1;
    int32_t mCurWidth = -1;
    int32_t mCurHeight = -1;
    float mZoom = -1.0f;
    std::unique_ptr<TiXmlElement> mElement;
    SpritePicture* mPicture = nullptr;
    std::string mName;
    std::string mPicPath;
    std::string mSheet;
    std::map<std::string, std::unique_ptr<SpriteAction>> mActions;
};
