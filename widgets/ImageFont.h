#pragma once

#include <guichan/imagefont.hpp>
#include <guichan/rectangle.hpp>

#include <string>

#include "platform/ScriptLink.h"
#include "widgets/EngineFont.h"

namespace gcn {
class Image;
}

// A bitmap font cut out of an image: the GUI library's image font (256 glyph rectangles indexed
// by byte value; text is 8-bit, one glyph per byte) with the engine's font additions and a
// loader that can run again on the same font. Glyphs keep the image's colours: the colour
// given to the coloured drawString is ignored.
//
// Font image layout: glyphs stand in rows, each glyph surrounded by the separator colour (the
// colour of the top-left pixel); a glyph row is as high as the first glyph column runs down
// before meeting the separator; the next glyph row starts one pixel below.
class ImageFont : public gcn::ImageFont, public EngineFont, public ScriptLink {
  public:
    // An empty font: no image, every glyph empty.
    ImageFont();
    ~ImageFont() override;

    // Loads the image file through the GUI library's image loader and cuts the glyphs that
    // glyphs names, in order, out of it. Glyphs of byte values that glyphs does not name keep
    // their earlier rectangles. Throws gcn::Exception, leaving the font as it was:
    //   "Unable to load image file: <file>" (the library's loader),
    //   "Corrupt image." when the image's top row is all separator,
    //   "Image <file> with font is corrupt near character '<glyph>'" when a glyph runs off
    //   the image.
    // The image is converted to the display format when there is a video mode; loaded before
    // one, it keeps its pixels and is converted the first time a glyph is drawn.
    void LoadFont(const std::string& imageFile, const std::string& glyphs);

    using gcn::ImageFont::drawString;
    void drawString(gcn::Graphics* graphics, const std::string& text, int x, int y,
                    const gcn::Color& color) override;
    int drawGlyph(gcn::Graphics* graphics, unsigned char glyph, int x, int y) override;
    int getFontType() const override { return kImageFont; }

    // The glyph rectangle of a byte value in the image (empty when never loaded).
    const gcn::Rectangle& glyph(unsigned char value) const { return mGlyph[value]; }
    // The font image (none while empty) and the file it came from.
    gcn::Image* image() const { return mImage; }
    const std::string& fileName() const { return mFilename; }

  private:
    // Converts the image to the display format once there is a video mode.
    void convertPending();
    void dropSurfaceAlpha();

    bool mConverted = false;
};
