#pragma once

#include <map>
#include <string>

#include "widgets/SpriteButton.h"

class RadioButton;

// The radio buttons of every group, by group name (not owned). A button in a group has exactly
// one entry, from setGroup until it changes its group or dies.
extern std::multimap<std::string, RadioButton*> gRadioGroups;

// The script class "RadioButton": a sprite button that can be selected, at most one at a time
// within its group. Its sprite shows "focus" while focused (when the sprite has that action),
// else "checked" or "unchecked"; the action is started again at every update, so every event
// restarts its animation. A tap selects it and fires its action twice (on the release, as
// every button, and on the click). A focus sprite, when set, is drawn over it while focused.
// Its caption is kept for the script but not drawn, and its icon is not drawn.
class RadioButton : public SpriteButton {
  public:
    // The library's button, not selected.
    RadioButton();
    // As SpriteButton's, then not selected (which shows "unchecked").
    RadioButton(SpriteManager* manager, const char* name);
    ~RadioButton() override;

    void updateButtonState() override;
    void draw(gcn::Graphics* graphics) override;

    void mouseClicked(gcn::MouseEvent& event) override;
    void keyPressed(gcn::KeyEvent& event) override;

    // Selecting a button of a group first deselects every selected button of the group.
    void setSelected(bool selected);
    bool isSelected() const { return mSelected; }
    // Moves the button to the group of that name (none for an empty name); the selection stays.
    void setGroup(const std::string& name);
    const std::string& group() const { return mGroup; }

    // The caption scripts set and read back.
    void setRadioCaption(const std::string& caption) { mRadioCaption = caption; }
    const std::string& radioCaption() const { return mRadioCaption; }

    // Sets the focus overlay's sprite (when both are given) and plays its "focus" action.
    void setFocusSprite(SpriteManager* manager, const char* name);
    SpriteHolder& focusHolder() { return mFocusHolder; }

  private:
    SpriteHolder mFocusHolder;
    bool mSelected = false;
    std::string mRadioCaption;
    std::string mGroup;
};
