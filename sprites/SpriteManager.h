#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/ScriptLink.h"
#include "formats/ScrambledXmlDocument.h"

class SpriteDef;
class SpriteInstance;
class SpritePicture;

// Reads sprite sheets and owns what they define: one picture and one sprite definition per
// sprite name, over every sheet loaded into it (the first definition of a name stays). Also
// the script class "SpriteManager", through which scripts load sheets, switch the pictures
// to a language variant and release or reload the picture memory (the class's script methods
// are in the script-facing layer).
//
// A sheet is <Game><Sprites> with one child element per sprite (attributes "name", "pic",
// "pic_<code>", "alpha_channel", "key_color", "width"/"w", "height"/"h", "zoom"), one child
// per action ("name", "fps") and one child per frame (see SpriteFrame). Files may be plain or
// in the scrambled "QMD#" form.
class SpriteManager : public ScriptLink {
  public:
    // The language code is at most this long ("pic_" and the code fit 16 bytes).
    static constexpr std::size_t kMaxLangCode = 11;

    SpriteManager();
    ~SpriteManager();
    SpriteManager(const SpriteManager&) = delete;
    SpriteManager& operator=(const SpriteManager&) = delete;

    // Loads the sheet path (below the application directory) and defines its sprites,
    // loading their pictures unless loadImages is false. True when the document held
    // afterwards has "Game" and "Sprites", else whether the file loaded. A file that cannot
    // be loaded is reported on standard error and in lastError(); so is (as a warning) a
    // picture that does not load.
    bool loadXml(const char* path, bool loadImages);
    // Releases every picture's surface.
    void freeImageMemory();
    // Loads every picture again from its file (warning of those that do not load); nothing
    // without pictures.
    void reloadImageMemory();
    // Releases the surface of the picture of that name, if any.
    void freeImage(const char* name);
    // The current size of the named sprite; false when there is none.
    bool getSpriteSize(const char* name, int& width, int& height) const;
    // Switches the pictures of the sprites of the last loaded sheet to the files of the
    // attribute "pic_<code>" ("pic" for a null or empty code). Codes longer than
    // kMaxLangCode are refused. Pictures that do not load are warned of.
    void changeLang(const char* code);

    SpriteDef* findSprite(const char* name) const;
    SpritePicture* findPicture(const char* name) const;

    bool imagesReleased() const { return mImagesReleased; }
    const char* picAttr() const { return mPicAttr; }
    const std::map<std::string, std::unique_ptr<SpritePicture>>& pictures() const {
        return mPictures;
    }
    const std::map<std::string, std::unique_ptr<SpriteDef>>& sprites() const { return mSprites; }
    ScrambledXmlDocument& document() { return mDocument; }

    // Instances made from this manager; they are detached when it is destroyed.
    void attachInstance(SpriteInstance* instance);
    void detachInstance(SpriteInstance* instance);

    // Warns (once) that no sheet loaded into the manager defines a sprite of that name.
    void warnNoSprite(const char* name) const;
    // The sheet files loaded so far, as messages show them (relative to the application
    // directory), each once, in the order of their first load.
    const std::vector<std::string>& sheets() const { return mSheets; }

    // The text of the last sheet that could not be loaded: "Can't load xml file:<path>".
    static const char* lastError();
    // Whether a sheet that cannot be loaded is also reported on standard error (on unless
    // switched off; lastError() keeps the text either way). For callers that load many
    // documents expected to fail, such as the sheet fuzz target.
    static void setReportLoadErrors(bool on);

  private:
    // Warns (once) that the picture of the sprite name, defined in sheet, did not load.
    static void warnPicture(const std::string& sheet, const char* name,
                            const SpritePicture& picture);

    bool mImagesReleased = true;
    char mPicAttr[32] = "pic";
    std::map<std::string, std::unique_ptr<SpritePicture>> mPictures;
    std::map<std::string, std::unique_ptr<SpriteDef>> mSprites;
    ScrambledXmlDocument mDocument;
    std::unordered_set<SpriteInstance*> mInstances;  // detached in constant time
    std::vector<std::string> mSheets;
    std::string mDocumentSheet;  // the file mDocument was read from
};
