#include "sprites/SpriteManager.h"

extern "C" {
#include <lauxlib.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/AppPaths.h"
#include "script/ScriptBinding.h"
#include "sprites/SheetAttributes.h"
#include "sprites/SpriteDef.h"
#include "sprites/SpriteInstance.h"
#include "sprites/SpritePicture.h"

namespace {

// "Can't load xml file:" and a path of at most 255 characters.
char gLoadError[32 + kPathSize] = "";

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

const char SpriteManager::kScriptName[] = "SpriteManager";

const MethodEntry<SpriteManager> SpriteManager::kMethods[] = {
    QMD_METHOD(SpriteManager, LoadXml),
    QMD_METHOD(SpriteManager, FreeImageMemory),
    QMD_METHOD(SpriteManager, ReloadImageMemory),
    QMD_METHOD(SpriteManager, getSpriteSize),
    QMD_METHOD(SpriteManager, changeLang),
    QMD_METHOD(SpriteManager, FreeImage),
    QMD_METHODS_END(SpriteManager),
};

SpriteManager::SpriteManager() = default;

SpriteManager::SpriteManager(lua_State*) {}

SpriteManager::~SpriteManager() {
    for (SpriteInstance* instance : mInstances) {
        instance->detachManager();
    }
    mInstances.clear();
}

void SpriteManager::attachInstance(SpriteInstance* instance) {
    mInstances.push_back(instance);
}

void SpriteManager::detachInstance(SpriteInstance* instance) {
    mInstances.erase(std::remove(mInstances.begin(), mInstances.end(), instance), mInstances.end());
}

const char* SpriteManager::lastError() {
    return gLoadError;
}

bool SpriteManager::loadXml(const char* path, bool loadImages) {
    char fullPath[kPathSize];
    bool loaded = makeDataPath(fullPath, path) && mDocument.LoadFile(fullPath);
    if (!loaded) {
        // A path that does not fit is named as it would have been built.
        const std::string shown = std::string(gAppDir) + "/" + path;
        std::snprintf(gLoadError, sizeof gLoadError, "Can't load xml file:%.255s", shown.c_str());
        std::fprintf(stderr, "quelmarind: %s\n", gLoadError);
    }

    const TiXmlElement* sprites = spritesOf(mDocument);
    if (sprites == nullptr) {
        return loaded;
    }
    for (const TiXmlElement* element = sprites->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        const char* name = element->Attribute("name");
        if (name == nullptr || mSprites.count(name) != 0) {
            continue;
        }
        SpritePicture* picture = findPicture(name);
        if (picture == nullptr) {
            const char* pic = element->Attribute("pic");
            const PictureOptions options(element);
            auto created = std::make_unique<SpritePicture>();
            if (pic != nullptr) {
                created->loadFile(pic, false, !loadImages, options.alpha);
            }
            if (options.hasKey) {
                created->setColorKey(options.key);
            }
            picture = created.get();
            mPictures.emplace(name, std::move(created));
        }
        auto def = std::make_unique<SpriteDef>();
        def->setPicture(picture);
        if (def->parse(element)) {
            mSprites.emplace(name, std::move(def));
        }
    }
    mImagesReleased = false;
    return true;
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
        entry.second->reload();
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
    char attribute[16] = "pic";
    if (code != nullptr && code[0] != '\0') {
        if (std::strlen(code) > kMaxLangCode) {
            return;
        }
        std::snprintf(attribute, sizeof attribute, "pic_%s", code);
    }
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
        if (picture == nullptr) {
            continue;
        }
        picture->loadFile(file, false, mImagesReleased, options.alpha);
        if (options.hasKey) {
            picture->setColorKey(options.key);
        }
    }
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

// Script methods: arguments are checked before anything is built.

int SpriteManager::LoadXml(lua_State* L) {
    const char* path = luaL_checkstring(L, 1);
    // The second argument counts only when exactly two are given.
    const bool loadImages = lua_gettop(L) == 2 ? lua_toboolean(L, 2) != 0 : true;
    lua_pushboolean(L, loadXml(path, loadImages));
    return 1;
}

int SpriteManager::FreeImageMemory(lua_State*) {
    freeImageMemory();
    return 0;
}

int SpriteManager::ReloadImageMemory(lua_State*) {
    reloadImageMemory();
    return 0;
}

int SpriteManager::getSpriteSize(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    int width = 0;
    int height = 0;
    if (!getSpriteSize(name, width, height)) {
        return 0;
    }
    lua_pushinteger(L, width);
    lua_pushinteger(L, height);
    return 2;
}

int SpriteManager::changeLang(lua_State* L) {
    changeLang(lua_isstring(L, 1) ? lua_tostring(L, 1) : nullptr);
    return 0;
}

int SpriteManager::FreeImage(lua_State* L) {
    freeImage(luaL_checkstring(L, 1));
    return 0;
}
