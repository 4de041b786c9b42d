#pragma once

#include <guichan/widgets/container.hpp>

#include "widgets/ScriptContainer.h"
#include "widgets/SpriteHolder.h"

class SpriteManager;

// The script class "SpriteContain": a container that shows a sprite as its background, at its
// top-left corner, under its children. It never fills its background.
class SpriteContain : public ScriptContainer<gcn::Container>, public SpriteHolder {
  public:
    SpriteContain();
    // With the manager's sprite of that name (none when the manager does not define it).
    SpriteContain(SpriteManager* manager, const char* name);

    void draw(gcn::Graphics* graphics) override;

    // Accepted and ignored: a sprite container has no fill to switch on.
    void setOpaque(bool opaque);
};
