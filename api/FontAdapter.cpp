// Script classes "ImageFont" and "TrueType_Font".
#include <new>
#include <string>

#include "api/BoundClasses.h"
#include "lua/binding/ScriptArgs.h"
#include "widgets/ImageFont.h"
#include "widgets/TrueType_Font.h"

namespace {

// load(image file, glyphs): with exactly two arguments, both strings; any other count does
// nothing.
int loadImageFont(ImageFont* font, lua_State* L) {
    if (lua_gettop(L) != 2) {
        return 0;
    }
    std::size_t fileLength = 0;
    std::size_t glyphsLength = 0;
    const char* file = ScriptArgs::checkString(L, 1, &fileLength);
    const char* glyphs = ScriptArgs::checkString(L, 2, &glyphsLength);
    font->LoadFont(std::string(file, fileLength), std::string(glyphs, glyphsLength));
    return 0;
}

const MethodEntry<ImageFont> kImageFontRows[] = {
    QMD_ROW(ImageFont, "load", loadImageFont),
    QMD_METHODS_END(ImageFont),
};

// load(path or nil, size [, style] or [, red, green, blue]) -> whether a font is open.
bool loadTrueType(TrueType_Font* font, lua_State* L) {
    const int32_t size = ScriptArgs::checkInt(L, 2);
    const char* path = lua_isnil(L, 1) ? nullptr : ScriptArgs::checkString(L, 1);
    switch (lua_gettop(L)) {
        case 3:
            return font->load(path, size, ScriptArgs::toInt(L, 3));
        case 5:
            return font->load(path, size, ScriptArgs::toInt(L, 3), ScriptArgs::toInt(L, 4),
                              ScriptArgs::toInt(L, 5));
        default:
            return font->load(path, size);
    }
}

const MethodEntry<TrueType_Font> kTrueTypeRows[] = {
    QMD_ROW(TrueType_Font, "load",
            [](TrueType_Font* font, lua_State* L) {
                lua_pushboolean(L, loadTrueType(font, L));
                return 1;
            }),
    QMD_ROW(TrueType_Font, "close",
            [](TrueType_Font* font, lua_State*) {
                font->close();
                return 0;
            }),
    QMD_ROW(TrueType_Font, "setStyle",
            [](TrueType_Font* font, lua_State* L) {
                font->setStyle(ScriptArgs::checkInt(L, 1));
                return 0;
            }),
    QMD_METHODS_END(TrueType_Font),
};

}  // namespace

const char ScriptClass<ImageFont>::kScriptName[] = "ImageFont";

// ImageFont() or ImageFont(image file, glyphs). The strings are checked before the font is
// made; a load error (a C++ exception) deletes the new font again.
ImageFont* ScriptClass<ImageFont>::construct(lua_State* L) {
    const bool load = lua_gettop(L) == 2;
    if (load) {
        ScriptArgs::checkString(L, 1);
        ScriptArgs::checkString(L, 2);
    }
    ImageFont* font = new (std::nothrow) ImageFont();
    if (font != nullptr && load) {
        try {
            loadImageFont(font, L);
        } catch (...) {
            delete font;
            throw;
        }
    }
    return font;
}

const MethodEntry<ImageFont>* const ScriptClass<ImageFont>::kMethods[] = {kImageFontRows, nullptr};

const char ScriptClass<TrueType_Font>::kScriptName[] = "TrueType_Font";

// TrueType_Font(the arguments of load): the size is required.
TrueType_Font* ScriptClass<TrueType_Font>::construct(lua_State* L) {
    ScriptArgs::checkInt(L, 2);
    if (!lua_isnil(L, 1)) {
        ScriptArgs::checkString(L, 1);
    }
    TrueType_Font* font = new (std::nothrow) TrueType_Font();
    if (font != nullptr) {
        loadTrueType(font, L);
    }
    return font;
}

const MethodEntry<TrueType_Font>* const ScriptClass<TrueType_Font>::kMethods[] = {kTrueTypeRows,
                                                                                  nullptr};
