/*
 * Builds the sprite sheets for the value and text widget tests. Each picture is drawn as filled
 * rectangles, written into the temporary directory and freed. Then one XML file naming those
 * pictures and their frame rectangles is written and loaded into the manager. scoreCell gives the
 * colours the strip is painted with, so tests can compare pixels against it.
 */
#include "ValueTextTestSprites.h"

#include "SdlTestSupport.h"
#include "TempAppDir.h"
#include "sprites/SpriteManager.h"

// Red rises by 24 per cell and blue falls by 24, with green fixed at 0x80, so the ten cells
// differ. For example, k = 3 gives 72, 128, 176, which is 0x4880B0, and k = 10 wraps to 0x0080F8.
Uint32 scoreCell(int k) {
    k %= 10;
    return (static_cast<Uint32>(k * 24) << 16) | 0x008000 | static_cast<Uint32>(248 - k * 24);
}

bool loadValueTextSprites(const TempAppDir& dir, SpriteManager& manager) {
    // The top 40 rows hold the two 80-wide "bar" frames. Rows 40 to 59 hold the 100 x 10 "track"
    // frame and the two 20 x 20 "knob" frames, at the x and y the XML below gives.
    SDL_Surface* picture = makePicture(160, 60);
    fillRect(picture, 0, 0, 80, 40, kSpriteRed);
    fillRect(picture, 80, 0, 80, 40, kSpriteGreen);
    fillRect(picture, 0, 40, 100, 10, kSpriteBlue);
    fillRect(picture, 100, 40, 20, 20, kSpriteGreen);
    fillRect(picture, 120, 40, 20, 20, kSpriteYellow);
    dir.writePicture("img/values.png", picture);
    SDL_FreeSurface(picture);

    SDL_Surface* strip = makePicture(10, 220);
    // Cell k covers rows 20k to 20k + 19. The last value, k = 10, wraps to cell 0's colour.
    for (int k = 0; k < 11; ++k) {
        fillRect(strip, 0, k * 20, 10, 20, scoreCell(k));
    }
    dir.writePicture("img/strip.png", strip);
    SDL_FreeSurface(strip);

    SDL_Surface* thin = makePicture(10, 5);
    fillRect(thin, 0, 0, 10, 5, kSpriteBlue);
    dir.writePicture("img/thin.png", thin);
    SDL_FreeSurface(thin);

    dir.write("values.xml",
              "<Game><Sprites>"
              "<bar name=\"bar\" pic=\"img/values.png\" w=\"80\" h=\"40\">"
              "<show name=\"show\" fps=\"1\"><f x=\"0\" y=\"0\" w=\"80\" h=\"40\"/></show>"
              "<run name=\"run\" fps=\"10\"><f x=\"0\" y=\"0\" w=\"80\" h=\"40\"/>"
              "<f x=\"80\" y=\"0\" w=\"80\" h=\"40\"/></run>"
              "</bar>"
              "<track name=\"track\" pic=\"img/values.png\" w=\"100\" h=\"10\">"
              "<pic name=\"pic\" fps=\"1\"><f x=\"0\" y=\"40\" w=\"100\" h=\"10\"/></pic>"
              "</track>"
              "<knob name=\"knob\" pic=\"img/values.png\" w=\"20\" h=\"20\">"
              "<unpress name=\"unpress\" fps=\"1\"><f x=\"100\" y=\"40\" w=\"20\" h=\"20\"/>"
              "</unpress>"
              "<focus name=\"focus\" fps=\"1\"><f x=\"120\" y=\"40\" w=\"20\" h=\"20\"/></focus>"
              "</knob>"
              "<strip name=\"strip\" pic=\"img/strip.png\"/>"
              "<thin name=\"thin\" pic=\"img/thin.png\"/>"
              "</Sprites></Game>");
    // Success needs the XML to load and "bar", "strip" and "thin" to be found by name.
    return manager.loadXml("values.xml", true) && manager.findSprite("bar") != nullptr &&
           manager.findSprite("strip") != nullptr && manager.findSprite("thin") != nullptr;
}
