/*
 * Builds ten fixed puzzle scenes, renders each one and its twin (the same items with a list of
 * edits applied), and finds the answer rectangles by comparing the two rendered surfaces rather
 * than by reading the edits. makeScenes holds all scene data and scenes() caches it. render draws
 * either the plain item list or the list that twinItems produces, and findDifferences groups the
 * differing pixels into rectangles. writeAll ties these together: it writes two PNGs and one XML
 * file per scene plus an index, and it rejects any scene whose twin gives a different number of
 * regions than it has changes.
 */
#include "SceneGenerator.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>

#include "sprites/PngWriter.h"

namespace {

using K = SceneChange::Kind;

// Lets the scene tables give colours as unsigned literals, converted with hex; c2, variant and
// flip have defaults, so a one-colour plain thing needs only six arguments.
SceneItem item(const char* id, Thing thing, double x, double y, double s, unsigned c1,
               unsigned c2 = 0x000000, int variant = 0, bool flip = false) {
    return SceneItem{id, thing, x, y, s, hex(c1), hex(c2), variant, flip};
}

// Only kind and id matter for a removal; the other SceneChange fields keep their defaults.
SceneChange removed(const char* id) {
    return SceneChange{K::Remove, id};
}

// For Add, the id slot holds the anchor to insert after, not the new item's own id. With the
// default null, twinItems finds no match and appends, so the new item is drawn last, above
// everything. The city scene passes "cloud", so cloud2 is inserted right after cloud and drawn
// beneath every later item.
SceneChange added(const SceneItem& what, const char* after = nullptr) {
    SceneChange c{K::Add, after};
    c.item = what;
    return c;
}

// A negative argument means "leave this colour" and becomes an Rgb with red -1, the sentinel that
// twinItems tests with r >= 0. For example, recoloured("house", -1, 0x3F7FD0) changes only the
// meadow house's c2.
SceneChange recoloured(const char* id, int c1, int c2 = -1) {
    SceneChange c{K::Recolour, id};
    c.c1 = c1 < 0 ? Rgb{-1, 0, 0} : hex(static_cast<unsigned>(c1));
    c.c2 = c2 < 0 ? Rgb{-1, 0, 0} : hex(static_cast<unsigned>(c2));
    return c;
}

SceneChange moved(const char* id, double dx, double dy) {
    SceneChange c{K::Move, id};
    c.dx = dx;
    c.dy = dy;
    return c;
}

// The factor multiplies the current size factor, so 1.2 applied to tree2's 0.9 gives 1.08.
SceneChange resized(const char* id, double factor) {
    SceneChange c{K::Resize, id};
    c.factor = factor;
    return c;
}

// Replaces the variant outright; varied("tree1", 0) drops the fruit that variant 1 drew.
SceneChange varied(const char* id, int variant) {
    SceneChange c{K::Variant, id};
    c.variant = variant;
    return c;
}

// Each plan's changes must give exactly that many separate differing regions once rendered, which
// writeAll checks. So each change must visibly alter pixels and lie more than kMergeDistance
// pixels from the others. Items are listed back to front because render draws them in order. Ids
// should be unique within a scene, because twinItems acts on the first match.
std::vector<ScenePlan> makeScenes() {
    std::vector<ScenePlan> list;
    list.push_back(ScenePlan{
        "meadow",
        "Sunny meadow",
        Backdrop::Meadow,
        {
            item("sun", Thing::Sun, 204, 26, 0.9, 0xFFD54A, 0xFFB300),
            item("cloud1", Thing::Cloud, 58, 26, 1.0, 0xFFFFFF),
            item("cloud2", Thing::Cloud, 142, 20, 0.8, 0xFFFFFF),
            item("bird1", Thing::Bird, 98, 44, 1.0, 0x37324A),
            item("bird2", Thing::Bird, 112, 36, 0.8, 0x37324A),
            item("tree1", Thing::Tree, 28, 120, 1.15, 0x4CA64A, 0xE53935, 1),
            item("bush", Thing::Bush, 74, 126, 1.0, 0x3F9A3A, 0xD81B60, 1),
            item("house", Thing::House, 122, 112, 1.0, 0xF5E6C8, 0xD9534F),
            item("tree2", Thing::Tree, 190, 108, 0.9, 0x2E8B3E),
            item("fence", Thing::Fence, 210, 134, 1.0, 0xF4F1EA),
            item("flower1", Thing::Flower, 16, 142, 1.1, 0xF06292, 0xFFD54A),
            item("flower2", Thing::Flower, 46, 146, 1.0, 0xFFEB3B, 0xF57C00),
            item("flower3", Thing::Flower, 156, 144, 1.1, 0xAB47BC, 0xFFEB3B),
            item("flower4", Thing::Flower, 172, 147, 1.0, 0xFF7043, 0xFFF59D),
            item("butterfly", Thing::Butterfly, 62, 70, 1.0, 0xFF9800, 0x5D4037),
        },
        {
            recoloured("house", -1, 0x3F7FD0),
            removed("cloud2"),
            added(item("flower5", Thing::Flower, 98, 146, 1.2, 0x42A5F5, 0xFFF59D)),
            moved("butterfly", 0, -12),
            resized("tree2", 1.2),
            varied("tree1", 0),
        },
    });
    list.push_back(ScenePlan{
        "beach",
        "Summer beach",
        Backdrop::Beach,
        {
            item("sun", Thing::Sun, 30, 24, 0.85, 0xFFE066, 0xFFB300),
            item("cloud1", Thing::Cloud, 118, 22, 0.9, 0xFFFFFF),
            item("cloud2", Thing::Cloud, 204, 38, 0.7, 0xFFFFFF),
            item("gull", Thing::Bird, 84, 46, 1.2, 0x4A4A5A),
            item("boat", Thing::Boat, 160, 94, 0.85, 0xC0392B, 0xF7F7F7),
            item("palm", Thing::Palm, 26, 142, 1.0, 0x2E9E48),
            item("umbrella", Thing::Umbrella, 196, 140, 1.0, 0xE74C3C, 0xFFFFFF),
            item("ball", Thing::BeachBall, 118, 136, 1.0, 0xE53935, 0xFFD600),
            item("crab", Thing::Crab, 78, 146, 0.9, 0xE8572F),
            item("starfish", Thing::Starfish, 150, 138, 0.8, 0xFF8A3D, 0xFFE0B2),
            item("shell", Thing::Shell, 226, 147, 1.0, 0xF8BBD0),
        },
        {
            recoloured("boat", -1, 0xFFD54F),
            removed("cloud2"),
            added(item("gull2", Thing::Bird, 60, 58, 1.3, 0x4A4A5A)),
            moved("ball", 13, 0),
            resized("crab", 1.35),
        },
    });
    list.push_back(ScenePlan{
        "reef",
        "Coral reef",
        Backdrop::Reef,
        {
            item("weed1", Thing::Seaweed, 18, 140, 1.0, 0x2E9E5B),
            item("weed2", Thing::Seaweed, 204, 142, 1.1, 0x3BAF6A),
            item("weed3", Thing::Seaweed, 108, 138, 0.8, 0x4DB870),
            item("rock1", Thing::Rock, 60, 146, 1.3, 0x8D8A86),
            item("rock2", Thing::Rock, 178, 147, 1.0, 0x7E7A76),
            item("chest", Thing::Chest, 140, 147, 1.0, 0x8B5A2B, 0xE0B030),
            item("star", Thing::Starfish, 88, 140, 0.8, 0xFF7043, 0xFFCCBC),
            item("fish1", Thing::Fish, 66, 46, 1.0, 0xFF8C1A, 0xFFFFFF),
            item("fish2", Thing::Fish, 172, 40, 1.0, 0x3A7BD5, 0xFFD54A, 0, true),
            item("fish3", Thing::Fish, 124, 92, 0.9, 0xFFD23F, 0x3A3A3A, 0, true),
            item("fish4", Thing::Fish, 206, 96, 0.7, 0xF06292, 0xFFFFFF),
            item("jelly", Thing::Jellyfish, 26, 92, 0.9, 0xCE93D8),
            item("bubble1", Thing::Bubble, 100, 34, 1.5, 0xFFFFFF),
            item("bubble2", Thing::Bubble, 106, 22, 1.3, 0xFFFFFF),
            item("bubble3", Thing::Bubble, 98, 10, 1.7, 0xFFFFFF),
        },
        {
            recoloured("fish1", 0x43A047),
            removed("fish4"),
            added(item("crab", Thing::Crab, 224, 147, 0.8, 0xE8572F)),
            moved("fish2", -14, 0),
            resized("jelly", 1.25),
            removed("bubble3"),
            recoloured("chest", -1, 0xC9CED6),
        },
    });
    list.push_back(ScenePlan{
        "toys",
        "Toy room",
        Backdrop::Toyroom,
        {
            item("block1", Thing::Block, 30, 56, 0.9, 0xE53935, 0xFFEB3B, 0),
            item("block2", Thing::Block, 52, 56, 0.9, 0x1E88E5, 0xFFFFFF, 1),
            item("duck", Thing::Duck, 82, 56, 0.9, 0xFFD600, 0xFB8C00),
            item("balloon", Thing::Balloon, 122, 36, 1.0, 0xE91E63),
            item("train", Thing::Train, 120, 112, 0.9, 0x2E8B57, 0xF39C12),
            item("teddy", Thing::Teddy, 36, 130, 1.0, 0xB5793E, 0xE53935),
            item("ball", Thing::Ball, 68, 106, 1.0, 0xFFD54A, 0xE53935),
            item("rocket", Thing::Rocket, 194, 120, 1.0, 0xF2F2F2, 0xE74C3C),
            item("drum", Thing::Drum, 162, 136, 0.9, 0xE53935, 0xFFD54A),
            item("car", Thing::Car, 124, 146, 1.0, 0x3A7BD5),
        },
        {
            removed("duck"),
            recoloured("car", 0x43A047),
            added(item("block3", Thing::Block, 226, 146, 1.0, 0x8E24AA, 0xFFEB3B, 2)),
            moved("balloon", 0, -10),
            resized("ball", 1.35),
            varied("rocket", 1),
        },
    });
    list.push_back(ScenePlan{
        "winter",
        "Winter day",
        Backdrop::Winter,
        {
            item("pine1", Thing::Pine, 20, 122, 1.0, 0x2E7D4F, 0, 1),
            item("house", Thing::House, 64, 112, 0.9, 0xC9A27E, 0x7A4A3A, 2),
            item("pine2", Thing::Pine, 158, 108, 0.8, 0x357F58, 0, 1),
            item("pine3", Thing::Pine, 222, 120, 1.1, 0x2E7D4F, 0, 1),
            item("bird", Thing::Bird, 202, 52, 1.2, 0x37324A),
            item("flake1", Thing::Snowflake, 100, 22, 1.3, 0xFFFFFF),
            item("flake2", Thing::Snowflake, 160, 32, 1.2, 0xFFFFFF),
            item("flake3", Thing::Snowflake, 212, 18, 1.4, 0xFFFFFF),
            item("flake4", Thing::Snowflake, 28, 40, 1.2, 0xFFFFFF),
            item("snowman", Thing::Snowman, 118, 142, 1.0, 0x333333, 0xE53935),
            item("sled", Thing::Sled, 188, 146, 1.0, 0xC0392B),
        },
        {
            recoloured("snowman", -1, 0x1E88E5),
            removed("pine2"),
            added(item("flake5", Thing::Snowflake, 60, 26, 1.6, 0xFFFFFF)),
            moved("sled", -14, 0),
            resized("house", 1.2),
            removed("bird"),
        },
    });
    list.push_back(ScenePlan{
        "night",
        "Starry night",
        Backdrop::Night,
        {
            item("star1", Thing::Star, 40, 30, 1.2, 0xFFF1A8),
            item("star2", Thing::Star, 122, 16, 1.0, 0xFFF1A8),
            item("star3", Thing::Star, 150, 52, 0.9, 0xFFF1A8),
            item("star4", Thing::Star, 92, 62, 0.8, 0xFFF1A8),
            item("moon", Thing::Moon, 198, 32, 1.0, 0xFFF3C4),
            item("house1", Thing::House, 48, 122, 0.9, 0x8C7B6B, 0x5A3A4A, 1),
            item("pine", Thing::Pine, 94, 126, 0.8, 0x1E4D3A),
            item("house2", Thing::House, 166, 124, 0.8, 0x7D8CA3, 0x4A3A5A, 1),
            item("tree", Thing::Tree, 216, 128, 1.0, 0x2E5E3E),
            item("owl", Thing::Owl, 212, 100, 0.9, 0x8B6B4A, 0xFFC93C),
            item("lamp", Thing::Lamp, 120, 144, 0.9, 0xFFE08A),
            item("fence", Thing::Fence, 22, 146, 0.9, 0x6B5B4B),
        },
        {
            removed("star2"),
            recoloured("owl", 0xE8E4DC),
            added(item("comet", Thing::Comet, 74, 36, 0.7, 0xFFF8E1, 0x90CAF9)),
            moved("moon", -10, 0),
            resized("lamp", 1.2),
            recoloured("house1", -1, 0x2F5E8A),
        },
    });
    // Adding cloud2 after "cloud" keeps it early in the drawing order, so the buildings and
    // everything listed later are drawn over it.
    list.push_back(ScenePlan{
        "city",
        "Busy street",
        Backdrop::City,
        {
            item("cloud", Thing::Cloud, 184, 20, 0.9, 0xFFFFFF),
            item("balloon", Thing::Balloon, 146, 34, 0.9, 0xE91E63),
            item("b1", Thing::Building, 20, 112, 0.9, 0xD98C5F),
            item("b2", Thing::Building, 60, 112, 1.1, 0x8FA3BF),
            item("b3", Thing::Building, 100, 112, 0.7, 0xE0B860),
            item("b4", Thing::Building, 190, 112, 1.0, 0xA5667A),
            item("b5", Thing::Building, 230, 112, 0.8, 0x7FB08A),
            item("tree", Thing::Tree, 146, 116, 0.85, 0x3E9A48),
            item("bird", Thing::Bird, 128, 56, 1.0, 0x37324A),
            item("light", Thing::TrafficLight, 230, 124, 1.0, 0x000000, 0x000000, 0),
            item("car", Thing::Car, 56, 142, 1.0, 0xE74C3C),
            item("bus", Thing::Bus, 150, 146, 1.0, 0xF4B400, 0x3A7BD5),
        },
        {
            varied("light", 2),
            recoloured("car", 0x8E24AA),
            removed("balloon"),
            added(item("cloud2", Thing::Cloud, 40, 18, 0.8, 0xFFFFFF), "cloud"),
            moved("bus", 14, 0),
            resized("b3", 0.95),
            varied("b4", 1),
        },
    });
    list.push_back(ScenePlan{
        "space",
        "Outer space",
        Backdrop::Space,
        {
            item("comet", Thing::Comet, 26, 26, 0.8, 0xFFF8E1, 0x90CAF9),
            item("star1", Thing::Star, 120, 18, 1.4, 0xFFF1A8),
            item("star2", Thing::Star, 222, 22, 1.2, 0xFFF1A8),
            item("star3", Thing::Star, 18, 124, 1.2, 0xFFF1A8),
            item("planet1", Thing::Planet, 56, 62, 1.0, 0xE07A5F, 0xF2CC8F, 1),
            item("planet2", Thing::Planet, 200, 114, 0.8, 0x3D9BE9, 0xA7D8F5),
            item("ufo", Thing::Ufo, 184, 50, 1.0, 0x9AA5B1, 0xFFD54A),
            item("satellite", Thing::Satellite, 86, 118, 1.0, 0xD0D0D0, 0x3A6FD8),
            item("rocket", Thing::Rocket, 142, 132, 1.0, 0xF2F2F2, 0xE74C3C, 1),
        },
        {
            varied("planet1", 0),
            recoloured("ufo", 0xE98AA8),
            removed("star2"),
            added(item("planet3", Thing::Planet, 120, 64, 0.5, 0x8BC34A, 0xDCEDC8)),
            moved("satellite", 0, -12),
            resized("planet2", 1.35),
        },
    });
    list.push_back(ScenePlan{
        "garden",
        "Garden pond",
        Backdrop::Garden,
        {
            item("cloud", Thing::Cloud, 60, 20, 0.8, 0xFFFFFF),
            item("sun", Thing::Sun, 206, 22, 0.7, 0xFFE066, 0xFFB300),
            item("bush1", Thing::Bush, 20, 86, 1.1, 0x43A047, 0xE53935, 1),
            item("tree", Thing::Tree, 74, 88, 1.0, 0x4CAF50, 0xFFA000, 1),
            item("duck1", Thing::Duck, 130, 118, 1.0, 0xFFD600, 0xFB8C00),
            item("duck2", Thing::Duck, 172, 122, 0.8, 0xFFFFFF, 0xFB8C00, 0, true),
            item("mush1", Thing::Mushroom, 30, 138, 1.1, 0xE53935),
            item("mush2", Thing::Mushroom, 44, 142, 0.8, 0xE53935),
            item("flower1", Thing::Flower, 82, 142, 1.2, 0xF06292, 0xFFEB3B),
            item("flower2", Thing::Flower, 222, 140, 1.2, 0x7E57C2, 0xFFEB3B),
            item("flower3", Thing::Flower, 206, 146, 1.0, 0xFFEB3B, 0xF57C00),
            item("butterfly", Thing::Butterfly, 120, 62, 1.1, 0x42A5F5, 0xFFFFFF),
            item("bee", Thing::Bee, 214, 90, 1.3, 0xFFC107),
        },
        {
            recoloured("duck2", 0xFFD600),
            removed("mush2"),
            added(item("flower4", Thing::Flower, 110, 146, 1.2, 0xFF7043, 0xFFF59D)),
            moved("bee", 0, -12),
            resized("butterfly", 1.45),
            varied("tree", 0),
            removed("cloud"),
        },
    });
    list.push_back(ScenePlan{
        "farm",
        "Harvest farm",
        Backdrop::Farm,
        {
            item("cloud1", Thing::Cloud, 46, 22, 0.9, 0xFFFFFF),
            item("cloud2", Thing::Cloud, 124, 30, 0.7, 0xFFFFFF),
            item("bird", Thing::Bird, 214, 26, 1.2, 0x37324A),
            item("tree", Thing::Tree, 34, 104, 1.1, 0x4CAF50, 0xE53935, 1),
            item("house", Thing::House, 96, 102, 0.8, 0xFFF3E0, 0x6D4C41),
            item("fence1", Thing::Fence, 22, 126, 1.0, 0xF4F1EA),
            item("fence2", Thing::Fence, 222, 120, 1.0, 0xF4F1EA),
            item("kite", Thing::Kite, 150, 22, 0.8, 0x1E88E5, 0xFFEB3B),
            item("bush", Thing::Bush, 136, 104, 0.8, 0x558B2F),
            item("rock", Thing::Rock, 200, 142, 1.0, 0x9E9E9E),
            item("mush", Thing::Mushroom, 68, 142, 1.0, 0xE53935),
            item("heart", Thing::Heart, 112, 136, 1.0, 0xE91E63),
        },
        {
            recoloured("kite", 0xE53935),
            removed("bird"),
            added(item("flower", Thing::Flower, 150, 140, 1.3, 0xAB47BC, 0xFFEB3B)),
            moved("mush", 12, 0),
            resized("rock", 1.4),
        },
    });
    return list;
}

// Applies plan.changes in order to a copy of plan.items, so the plan stays untouched and a later
// change can act on an item that an earlier Add inserted. Each change looks up its id afresh,
// which also avoids using an iterator made stale by the previous erase or insert. A change whose
// id matches nothing is skipped, except Add, which then appends.
std::vector<SceneItem> twinItems(const ScenePlan& plan) {
    std::vector<SceneItem> items = plan.items;
    // A null id on either side never matches, so a null id finds end(); this is what sends an Add
    // without an anchor to the end of the list.
    auto find = [&items](const char* id) {
        return std::find_if(items.begin(), items.end(), [id](const SceneItem& it) {
            return it.id != nullptr && id != nullptr && std::strcmp(it.id, id) == 0;
        });
    };
    for (const SceneChange& c : plan.changes) {
        auto it = find(c.id);
        switch (c.kind) {
            case K::Remove:
                if (it != items.end()) {
                    items.erase(it);
                }
                break;
            case K::Add:
                // it + 1 places the new item right after its anchor in drawing order, just above
                // it. The inserted copy keeps its own id, so later changes can refer to it.
                items.insert(it == items.end() ? items.end() : it + 1, c.item);
                break;
            case K::Recolour:
                if (it != items.end()) {
                    // A red value below zero is the keep sentinel set by recoloured, so c1 and c2
                    // are each optional.
                    if (c.c1.r >= 0) {
                        it->c1 = c.c1;
                    }
                    if (c.c2.r >= 0) {
                        it->c2 = c.c2;
                    }
                }
                break;
            case K::Move:
                if (it != items.end()) {
                    it->x += c.dx;
                    it->y += c.dy;
                }
                break;
            case K::Resize:
                if (it != items.end()) {
                    it->s *= c.factor;
                }
                break;
            case K::Variant:
                if (it != items.end()) {
                    it->variant = c.variant;
                }
                break;
        }
    }
    return items;
}

// Reads one pixel as a 32-bit word at byte offset y * pitch + x * 4. Rows are stepped by pitch
// because they may be padded beyond w * 4. The surface needs 4 bytes per pixel and must be locked,
// and two pixels count as equal only if their raw words are equal.
Uint32 pixel(SDL_Surface* s, int x, int y) {
    return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch +
                                            x * 4);
}

// Truncates any existing file. The result is the stream state after writing, so a failed open and
// a failed write both return false.
bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

// Built on the first call and kept for the program's lifetime, so the returned reference stays
// valid; the function-local static is initialised once even if callers race.
const std::vector<ScenePlan>& SceneGenerator::scenes() {
    static const std::vector<ScenePlan> list = makeScenes();
    return list;
}

// The backdrop is painted first and the items are drawn in vector order, so later items cover
// earlier ones. writeAll frees each returned surface with SDL_FreeSurface.
SDL_Surface* SceneGenerator::render(const ScenePlan& plan, bool twin) {
    Canvas canvas(kWidth, kHeight);
    SceneArt::background(canvas, plan.backdrop);
    for (const SceneItem& it : twin ? twinItems(plan) : plan.items) {
        SceneArt::draw(canvas, it);
    }
    return canvas.toSurface();
}

std::vector<DiffRect> SceneGenerator::findDifferences(SDL_Surface* a, SDL_Surface* b,
                                                      int mergeDistance) {
    // Only a's size is used, so b must be at least as wide and as tall and must share a's pixel
    // format; the surfaces from render all have kWidth by kHeight pixels.
    const int w = a->w;
    const int h = a->h;
    // One flag per pixel in row-major order at index y * w + x, filled while both surfaces are
    // locked for direct pixel access.
    std::vector<char> differs(static_cast<std::size_t>(w) * h, 0);
    SDL_LockSurface(a);
    SDL_LockSurface(b);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            differs[static_cast<std::size_t>(y) * w + x] = pixel(a, x, y) != pixel(b, x, y);
        }
    }
    SDL_UnlockSurface(b);
    SDL_UnlockSurface(a);

    // Groups of differing pixels, each pixel joined to those within mergeDistance.
    std::vector<DiffRect> rects;
    std::vector<char> seen(differs.size(), 0);
    std::deque<int> queue;
    // Breadth-first flood fill from each differing pixel not yet claimed. A pixel's neighbourhood
    // is the square of side 2 * mergeDistance + 1 around it, so two differing pixels join when
    // both their x and y distances are at most mergeDistance. With 6, pixels at x 10 and 16 on one
    // row join, while pixels at 10 and 17 join only through a differing pixel between them. A
    // pixel is marked seen when it is queued, so it is queued only once and lands in exactly one
    // group.
    for (int start = 0; start < w * h; ++start) {
        if (!differs[start] || seen[start]) {
            continue;
        }
        // These sentinels lie outside the picture, and the first pixel popped replaces them. The
        // bounds are inclusive, hence w = x1 - x0 + 1.
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        seen[start] = 1;
        queue.push_back(start);
        while (!queue.empty()) {
            const int p = queue.front();
            queue.pop_front();
            const int px = p % w;
            const int py = p / w;
            x0 = std::min(x0, px);
            y0 = std::min(y0, py);
            x1 = std::max(x1, px);
            y1 = std::max(y1, py);
            for (int ny = std::max(0, py - mergeDistance);
                 ny <= std::min(h - 1, py + mergeDistance); ++ny) {
                for (int nx = std::max(0, px - mergeDistance);
                     nx <= std::min(w - 1, px + mergeDistance); ++nx) {
                    const int q = ny * w + nx;
                    if (differs[q] && !seen[q]) {
                        seen[q] = 1;
                        queue.push_back(q);
                    }
                }
            }
        }
        rects.push_back(DiffRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1});
    }
    // Rectangles that overlap or nearly touch become one.
    bool joined = true;
    while (joined) {
        joined = false;
        for (std::size_t i = 0; i < rects.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < rects.size() && !joined; ++j) {
                const DiffRect& r = rects[i];
                const DiffRect& s = rects[j];
                if (r.x <= s.x + s.w + mergeDistance && s.x <= r.x + r.w + mergeDistance &&
                    r.y <= s.y + s.h + mergeDistance && s.y <= r.y + r.h + mergeDistance) {
                    const int x0 = std::min(r.x, s.x);
                    const int y0 = std::min(r.y, s.y);
                    const int x1 = std::max(r.x + r.w, s.x + s.w);
                    const int y1 = std::max(r.y + r.h, s.y + s.h);
                    rects[i] = DiffRect{x0, y0, x1 - x0, y1 - y0};
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
            }
        }
    }
    // Sorts by top edge, then by left edge; this is the order in which NAME.xml lists the
    // rectangles. If no pixel differs, the result is empty.
    std::sort(rects.begin(), rects.end(), [](const DiffRect& r, const DiffRect& s) {
        return r.y != s.y ? r.y < s.y : r.x < s.x;
    });
    return rects;
}

// Handles the scenes in list order and stops at the first failure, leaving earlier scenes' files
// on disk. scenes.xml is written last, only after every scene has passed.
bool SceneGenerator::writeAll(const std::string& dir, std::string& error) {
    std::ostringstream list;
    list << "<?xml version=\"1.0\"?>\n<scenes w=\"" << kWidth << "\" h=\"" << kHeight << "\">\n";
    for (const ScenePlan& plan : scenes()) {
        SDL_Surface* picture = render(plan, false);
        SDL_Surface* twin = render(plan, true);
        const std::vector<DiffRect> rects = findDifferences(picture, twin, kMergeDistance);
        const std::string stem = dir + "/" + plan.name;
        // && short-circuits, so the twin is saved only if the first save succeeded. Both surfaces
        // are freed before the result is checked, so an early return does not leak them.
        const bool written =
            PngWriter::save(picture, stem + ".png") && PngWriter::save(twin, stem + "_diff.png");
        SDL_FreeSurface(picture);
        SDL_FreeSurface(twin);
        if (!written) {
            error = "cannot write the pictures of " + stem;
            return false;
        }
        // Checks the scene table for consistency. Two changes within kMergeDistance of each other
        // merge into one region, and a change that alters no pixel yields none. The message lists
        // every region found, so the offending entries can be located.
        if (rects.size() != plan.changes.size()) {
            std::ostringstream why;
            why << plan.name << ": " << plan.changes.size() << " changes but " << rects.size()
                << " differing places:";
            for (const DiffRect& r : rects) {
                why << " (" << r.x << "," << r.y << " " << r.w << "x" << r.h << ")";
            }
            error = why.str();
            return false;
        }
        std::ostringstream xml;
        xml << "<?xml version=\"1.0\"?>\n<diffs w=\"" << kWidth << "\" h=\"" << kHeight << "\">\n";
        for (const DiffRect& r : rects) {
            xml << "  <diff x=\"" << r.x << "\" y=\"" << r.y << "\" w=\"" << r.w << "\" h=\"" << r.h
                << "\"/>\n";
        }
        xml << "</diffs>\n";
        if (!writeText(stem + ".xml", xml.str())) {
            error = "cannot write " + stem + ".xml";
            return false;
        }
        // Records each scene's name, title and region count; by now the count equals the scene's
        // change count.
        list << "  <scene name=\"" << plan.name << "\" title=\"" << plan.title << "\" diffs=\""
             << rects.size() << "\"/>\n";
    }
    list << "</scenes>\n";
    if (!writeText(dir + "/scenes.xml", list.str())) {
        error = "cannot write " + dir + "/scenes.xml";
        return false;
    }
    return true;
}
