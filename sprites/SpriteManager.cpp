/*
 * Loads sprite sheets and owns what they define. loadXml turns the Sprites element of a sheet into
 * one picture and one definition per new sprite name. Instances register themselves, so that the
 * destructor can detach each one. Pictures can be released and reloaded all together or one at a
 * time. changeLang reloads them from a language-specific attribute of the loaded document. Load
 * errors go to one process-wide buffer that lastError returns, and to stderr unless turned off.
 */
#include "sprites/SpriteManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/AppPaths.h"
#include "platform/Warnings.h"
#include "sprites/SheetAttributes.h"
#include "sprites/SpriteDef.h"
#include "sprites/SpriteInstance.h"
#include "sprites/SpritePicture.h"

namespace {

// "Can't load xml file:" and a path of at most 255 characters.
char gLoadError[32 + kPathSize] = "";
bool gReportLoadErrors = true;

// The "Sprites" element of a sheet document, or null.
const TiXmlElement* spritesOf(const TiXmlDocument& document) {
    const TiXmlElement* game = document.FirstChildElement("Game");
    return game != nullptr ? game->FirstChildElement("Sprites") : nullptr;
}

// The picture attributes of a sprite element: alpha on when "alpha_channel" reads non-zero;
// a key colour when "key_color" is present.
struct PictureOptions {
    bool alpha = false;
    bool hasKey = false;
    Uint32 key = 0;

    explicit PictureOptions(const TiXmlElement* element) {
        int32_t alphaChannel = 0;
        alpha =
            SheetAttributes::readInt(element, "alpha_channel", alphaChannel) && alphaChannel != 0;
        hasKey = SheetAttributes::readHex(element, "key_color", key);
    }
};

}  // namespace

SpriteManager::SpriteManager() = default;

SpriteManager::~SpriteManager() {
    // Each instance drops its pointers into mSprites before the definitions are destroyed along
    // with the members.
    for (SpriteInstance* instance : mInstances) {
        instance->detachManager();
    }
    mInstances.clear();
}

void SpriteManager::attachInstance(SpriteInstance* instance) {
    mInstances.insert(instance);
}

void SpriteManager::detachInstance(SpriteInstance* instance) {
    mInstances.erase(instance);
}

const char* SpriteManager::lastError() {
    return gLoadError;
}

void SpriteManager::setReportLoadErrors(bool on) {
    gReportLoadErrors = on;
}

bool SpriteManager::loadXml(const char* path, bool loadImages) {
    char fullPath[kPathSize];
    // A path that does not fit the buffer is never loaded.
    const bool fits = makeDataPath(fullPath, path);
    bool loaded = fits && mDocument.LoadFile(fullPath);
    if (!loaded) {
        // A path that does not fit is named as it would have been built.
        const std::string shown = std::string(gAppDir) + "/" + path;
        // %.255s bounds the path so the message fits gLoadError.
        std::snprintf(gLoadError, sizeof gLoadError, "Can't load xml file:%.255s", shown.c_str());
        if (gReportLoadErrors) {
            std::fprintf(stderr, "quelmarind: %s\n", gLoadError);
        }
    }
    // A file that could not be opened leaves the document as it was.
    const bool replaced =
        fits && mDocument.fileReader().status() != DataFileReader::Status::kCannotOpen;
    if (replaced) {
        mDocumentSheet = shownPath(fullPath);
    }

    const TiXmlElement* sprites = spritesOf(mDocument);
    // The sheet is listed when it replaced the document and either loaded or still yields a
    // Sprites element; each sheet appears once.
    if (replaced && (loaded || sprites != nullptr)) {
        if (std::find(mSheets.begin(), mSheets.end(), mDocumentSheet) == mSheets.end()) {
            mSheets.push_back(mDocumentSheet);
        }
    }
    // Without a Sprites element the result is whether the file loaded; once that element is found,
    // the result is true.
    if (sprites == nullptr) {
        return loaded;
    }
    for (const TiXmlElement* element = sprites->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        const char* name = element->Attribute("name");
        // The first definition of a name across all sheets wins.
        if (name == nullptr || mSprites.count(name) != 0) {
            continue;
        }
        // Pictures are keyed by sprite name, so a picture left behind by an earlier sprite whose
        // parse failed is reused here.
        SpritePicture* picture = findPicture(name);
        if (picture == nullptr) {
            const char* pic = element->Attribute("pic");
            const PictureOptions options(element);
            auto created = std::make_unique<SpritePicture>();
            // Failures are warned only when loadImages is set, and the picture is stored either
            // way.
            if (pic != nullptr && !created->loadFile(pic, false, !loadImages, options.alpha) &&
                loadImages) {
                warnPicture(mDocumentSheet, name, *created);
            }
            if (options.hasKey) {
                created->setColorKey(options.key);
            }
            picture = created.get();
            mPictures.emplace(name, std::move(created));
        }
        auto def = std::make_unique<SpriteDef>();
        def->setPicture(picture);
        def->setSheet(mDocumentSheet);
        if (def->parse(element)) {
            mSprites.emplace(name, std::move(def));
        }
    }
    mImagesReleased = false;
    return true;
}

void SpriteManager::warnPicture(const std::string& sheet, const char* name,
                                const SpritePicture& picture) {
    Warnings::once(sheet + ": sprite '" + name + "': cannot load picture " + picture.loadError());
}

void SpriteManager::warnNoSprite(const char* name) const {
    std::string text = std::string("no sprite '") + name + "'";
    if (mSheets.empty()) {
        text += ": no sheet loaded";
    } else {
        text += " in ";
        for (std::size_t i = 0; i < mSheets.size(); ++i) {
            text += (i == 0 ? "" : ", ") + mSheets[i];
        }
    }
    Warnings::once(text);
}

void SpriteManager::freeImageMemory() {
    for (auto& entry : mPictures) {
        entry.second->release();
    }
    mImagesReleased = true;
}

void SpriteManager::reloadImageMemory() {
    if (mPictures.empty()) {
        return;
    }
    for (auto& entry : mPictures) {
        SpritePicture& picture = *entry.second;
        // A picture whose first load failed has no file to load again (that was warned).
        if (!picture.reload() && picture.path()[0] != '\0') {
            // The warning names the sheet of the sprite's definition, or the current sheet when no
            // definition took that name.
            const SpriteDef* def = findSprite(entry.first.c_str());
            warnPicture(def != nullptr ? def->sheet() : mDocumentSheet, entry.first.c_str(),
                        picture);
        }
    }
    mImagesReleased = false;
}

void SpriteManager::freeImage(const char* name) {
    SpritePicture* picture = findPicture(name);
    if (picture != nullptr) {
        picture->release();
    }
}

bool SpriteManager::getSpriteSize(const char* name, int& width, int& height) const {
    const SpriteDef* def = findSprite(name);
    if (def == nullptr) {
        return false;
    }
    width = def->curWidth();
    height = def->curHeight();
    return true;
}

void SpriteManager::changeLang(const char* code) {
    // Without a code the attribute is "pic"; otherwise it is "pic_" and the code, for example
    // "pic_fr". Longer codes are ignored.
    char attribute[16] = "pic";
    if (code != nullptr && code[0] != '\0') {
        if (std::strlen(code) > kMaxLangCode) {
            return;
        }
        std::snprintf(attribute, sizeof attribute, "pic_%s", code);
    }
    // Nothing is reloaded when the attribute matches the one applied last.
    if (std::strcmp(attribute, mPicAttr) == 0) {
        return;
    }
    const TiXmlElement* sprites = spritesOf(mDocument);
    if (sprites == nullptr) {
        return;
    }
    for (const TiXmlElement* element = sprites->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        const char* name = element->Attribute("name");
        const char* file = element->Attribute(attribute);
        if (name == nullptr || file == nullptr) {
            continue;
        }
        const PictureOptions options(element);
        SpritePicture* picture = findPicture(name);
        // Only names that already own a picture are changed.
        if (picture == nullptr) {
            continue;
        }
        // While images are released, loadFile gets the same flag and failures are not warned.
        if (!picture->loadFile(file, false, mImagesReleased, options.alpha) && !mImagesReleased) {
            warnPicture(mDocumentSheet, name, *picture);
        }
        if (options.hasKey) {
            picture->setColorKey(options.key);
        }
    }
    // The attribute is recorded only after a full pass, so the early returns leave the previous
    // one in place.
    std::snprintf(mPicAttr, sizeof mPicAttr, "%s", attribute);
}

SpriteDef* SpriteManager::findSprite(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    auto found = mSprites.find(name);
    return found != mSprites.end() ? found->second.get() : nullptr;
}

SpritePicture* SpriteManager::findPicture(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    auto found = mPictures.find(name);
    return found != mPictures.end() ? found->second.get() : nullptr;
}
