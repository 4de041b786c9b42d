#pragma once

#include <guichan/mouselistener.hpp>
#include <guichan/widget.hpp>

#include <cstddef>
#include <cstdint>

#include "widgets/ScriptWidget.h"

// The script class "FindDiffPic": one picture of the puzzle's pair (gPicturePair). The widget
// whose setPic read the difference file is the main one and shows the plain picture; every
// other one shows the differences still in gDiffRegions pasted in, with frame markers around
// found and hinted ones. A click (press and release over the widget, any button) is a tap:
// it is tested against the regions and reported through sOnHit.
//
// Creating one forgets the pair's pictures, bottom line, last miss and debug switch, so
// scripts create their picture widgets before they load images.
class FindDiffPic : public ScriptWidget<gcn::Widget>, public gcn::MouseListener {
  public:
    // Told of every tap on a loaded puzzle: true when it found a difference, false for a
    // miss. Installed by the script side; none: taps still mark regions and misses.
    static inline void (*sOnHit)(bool found) = nullptr;

    FindDiffPic();
    ~FindDiffPic() override;

    void draw(gcn::Graphics* graphics) override;
    void mouseClicked(gcn::MouseEvent& event) override;

    // Accepted; nothing depends on it.
    void setOtherPicControl(gcn::Widget*) {}
    // Loads the pair from path (and its "_diff" twin and ".xml" difference file) for this
    // widget's current height; the widget becomes the main one when the file was read. Null
    // changes nothing. Always false, as scripts expect.
    bool setPic(const char* path);
    void setDiffNumber(int32_t n);
    // Why the last setPic (on any picture widget: they share the pair) did not load the
    // whole puzzle (PicturePair::problem), or null when it did.
    const char* picProblem() const;
    // The differences in play (the shared region list).
    std::size_t diffCount() const;
    void help();
    void setGameImgPath(const char* directory);
    void setDebugMode(bool on);

    bool isMain() const { return mIsMain; }

  private:
    bool mIsMain = false;
};
