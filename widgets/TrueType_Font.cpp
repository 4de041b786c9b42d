/*
 * Holds one SDL_ttf font handle. Each load closes any earlier handle before opening, setStyle and
 * the measuring and drawing methods act only while it is open, and close or destruction releases
 * it. Text reaches SDL_ttf as zero-terminated 16-bit characters from toUnicode. Each draw renders
 * a new surface, copies it to the ScreenGraphics target at the widget's offset, and frees it.
 */
#include "widgets/TrueType_Font.h"

#include <string>

#include "platform/AppPaths.h"
#include "platform/Utf8.h"
#include "platform/Warnings.h"
#include "widgets/ScreenGraphics.h"

namespace {

void warnCannotOpen(const char* path, const std::string& why) {
    Warnings::once(std::string("cannot open the font ") + shownPath(path) + ": " + why);
}

}  // namespace

TrueType_Font::~TrueType_Font() {
    // Widgets are released from this font while its handle is still open.
    releaseFromWidgets(this);
    close();
}

void TrueType_Font::openFont(const char* path, int32_t pointSize) {
    // Closing first means a failed load leaves no font open: loading a missing file after a good
    // one makes isOpen false.
    close();
    // Refused before TTF_OpenFont is reached, so sizes such as 0 or 20000 open nothing.
    if (pointSize < kMinPointSize || pointSize > kMaxPointSize) {
        warnCannotOpen(path, "the point size " + std::to_string(pointSize) + " is not between " +
                                 std::to_string(kMinPointSize) + " and " +
                                 std::to_string(kMaxPointSize));
        return;
    }
    // Initialises SDL_ttf only when it is not yet initialised; a failure here warns and leaves the
    // font closed.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        warnCannotOpen(path, TTF_GetError());
        return;
    }
    mTtfFont = TTF_OpenFont(path, pointSize);
    if (mTtfFont == nullptr) {
        // An error about opening the file itself is reported in place of SDL_ttf's message
        // whenever openError gives one.
        const char* why = Warnings::openError(path);
        warnCannotOpen(path, why != nullptr ? why : TTF_GetError());
    }
}

bool TrueType_Font::load(const char* path, int32_t pointSize) {
    if (path == nullptr) {
        return false;
    }
    openFont(path, pointSize);
    return isOpen();
}

bool TrueType_Font::load(const char* path, int32_t pointSize, int32_t style) {
    if (path == nullptr) {
        return false;
    }
    openFont(path, pointSize);
    // setStyle does nothing when the open failed, so the style is lost.
    setStyle(style);
    return isOpen();
}

bool TrueType_Font::load(const char* path, int32_t pointSize, int32_t red, int32_t green,
                         int32_t blue) {
    if (path == nullptr) {
        return false;
    }
    openFont(path, pointSize);
    // Set even when the font failed to open; a red of 256 becomes 0.
    mTextColor.r = static_cast<Uint8>(red & 0xFF);
    mTextColor.g = static_cast<Uint8>(green & 0xFF);
    mTextColor.b = static_cast<Uint8>(blue & 0xFF);
    return isOpen();
}

void TrueType_Font::close() {
    if (mTtfFont != nullptr) {
        TTF_CloseFont(mTtfFont);
        mTtfFont = nullptr;
    }
}

void TrueType_Font::setStyle(int32_t style) {
    if (mTtfFont != nullptr) {
        TTF_SetFontStyle(mTtfFont, style);
    }
}

int TrueType_Font::getWidth(const std::string& text) const {
    if (mTtfFont == nullptr) {
        return 0;
    }
    const std::vector<Uint16> unicode = toUnicode(text);
    int width = 0;
    int height = 0;
    // A measuring error gives width 0, just as a closed font does.
    if (TTF_SizeUNICODE(mTtfFont, unicode.data(), &width, &height) != 0) {
        return 0;
    }
    return width;
}

int TrueType_Font::getHeight() const {
    return mTtfFont != nullptr ? TTF_FontHeight(mTtfFont) : 0;
}

void TrueType_Font::drawString(gcn::Graphics* graphics, const std::string& text, int x, int y) {
    drawString(graphics, text, x, y,
               gcn::Color(mTextColor.r, mTextColor.g, mTextColor.b, SDL_ALPHA_OPAQUE));
}

void TrueType_Font::drawString(gcn::Graphics* graphics, const std::string& text, int x, int y,
                               const gcn::Color& color) {
    auto* screen = dynamic_cast<ScreenGraphics*>(graphics);
    if (mTtfFont == nullptr || screen == nullptr) {
        return;
    }
    int offsetX = 0;
    int offsetY = 0;
    screen->GetTopOffset(offsetX, offsetY);
    const std::vector<Uint16> unicode = toUnicode(text);
    // The alpha passed to SDL_ttf is 0, and the given colour's alpha is not used.
    const SDL_Color colour{static_cast<Uint8>(color.r & 0xFF), static_cast<Uint8>(color.g & 0xFF),
                           static_cast<Uint8>(color.b & 0xFF), 0};
    SDL_Surface* rendered = TTF_RenderUNICODE_Solid(mTtfFont, unicode.data(), colour);
    if (rendered == nullptr) {
        return;  // an empty text, or one too wide for a surface
    }
    // The offsets are added in 64 bits, so a large x or y plus the offset cannot overflow int.
    screen->blitToTarget(rendered, static_cast<int64_t>(x) + offsetX,
                         static_cast<int64_t>(y) + offsetY);
    // Each draw frees its own surface, so nothing is kept between calls.
    SDL_FreeSurface(rendered);
}

std::vector<Uint16> TrueType_Font::toUnicode(const std::string& text) {
    std::vector<Uint16> unicode;
    // Each pass uses at least one byte and adds one unit, so size + 1 units is always enough and
    // the vector never grows.
    unicode.reserve(text.size() + 1);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t left = text.size();
    while (left > 0 && *bytes != 0) {
        std::size_t length = Utf8::sequenceLength(bytes, left);
        std::uint32_t character = Utf8::kReplacement;
        // A length of 0 turns exactly one byte into kReplacement and moves on by one byte.
        if (length == 0) {
            length = 1;
        } else {
            std::size_t used = 0;
            character = Utf8::decode(bytes, length, &used);
            // A four-byte character above U+FFFF becomes one kReplacement unit and advances all
            // four bytes.
            if (character > 0xFFFF || character == 0xFFFE) {
                character = Utf8::kReplacement;
            }
        }
        unicode.push_back(static_cast<Uint16>(character));
        bytes += length;
        left -= length;
    }
    // The terminator SDL_ttf's 16-bit functions need; an empty text gives just this zero.
    unicode.push_back(0);
    return unicode;
}
