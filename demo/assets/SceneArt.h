#pragma once

#include <cstdint>

#include "Canvas.h"

// Everything a puzzle picture can show, drawn at an anchor point: "base" kinds stand on
// (x, y) with (x, y) the middle of their bottom edge, the others are centred on it.
enum class Thing {
    Cloud,         // centre; about 44 x 20
    Sun,           // centre; radius 13 with rays
    Moon,          // centre; a crescent with a soft glow
    Star,          // centre; radius 4
    Bird,          // centre; wings 12 wide
    Tree,          // base; 40 high; variant 1: fruit of colour c2
    Pine,          // base; 52 high; variant 1: snow on the branches
    Palm,          // base; 60 high; flip bends it left
    House,         // base; 56 wide; c1 walls, c2 roof; variant +1: lit windows, +2: snow
    Flower,        // base; 14 high; c1 petals, c2 heart
    Bush,          // base; 30 wide
    Fence,         // base; 44 wide
    Rock,          // base; 26 wide
    Butterfly,     // centre; 16 wide; c1 wings, c2 spots
    Balloon,       // centre of the balloon; string below
    Kite,          // centre; c1 and c2 quarters, tail
    Fish,          // centre; 28 long; c1 body, c2 stripes; flip faces left
    Seaweed,       // base; 40 high
    Bubble,        // centre; radius 3
    Starfish,      // centre; radius 9
    Shell,         // base; 14 wide
    Chest,         // base; 32 wide; c2 bands
    Crab,          // base; 26 wide
    Boat,          // base on the water line; c1 hull, c2 sail
    Umbrella,      // base; c1 and c2 panels
    BeachBall,     // centre; radius 8
    Jellyfish,     // centre of the dome
    Block,         // base; 18 wide cube; c2 sign; variant picks the sign
    Ball,          // centre; radius 9; c2 band
    Teddy,         // base; 40 high; c2 bow
    Car,           // base; 46 wide; flip faces left
    Rocket,        // base; 46 high; c2 nose and fins; variant 1: flame
    Duck,          // base; 22 wide; flip faces left
    Drum,          // base; 26 wide
    Snowman,       // base; 50 high; c1 hat, c2 scarf
    Sled,          // base; 34 wide
    Snowflake,     // centre; radius 5
    Building,      // base; 40 wide; variant 1: lit windows; s scales the height only
    Bus,           // base; 74 wide
    TrafficLight,  // base; variant: lit lamp 0 red, 1 amber, 2 green
    Lamp,          // base; 50 high
    Planet,        // centre; radius 16; c2 bands; variant 1: ring
    Ufo,           // centre; 40 wide
    Comet,         // centre of the head; tail to the upper right
    Owl,           // base; 26 high
    Satellite,     // centre; 40 wide
    Mushroom,      // base; 16 high; c1 cap
    Train,         // base; 70 wide; c1 engine, c2 wagon
    Bee,           // centre; 10 wide
    Heart,         // centre; 10 wide
};

// One thing in a picture.
struct SceneItem {
    const char* id;  // name the twin's changes refer to; may be null
    Thing thing;
    double x;
    double y;
    double s;  // size factor
    Rgb c1;
    Rgb c2;
    int variant = 0;
    bool flip = false;
};

// The backgrounds of the puzzle pictures.
enum class Backdrop { Meadow, Beach, Reef, Toyroom, Winter, Night, City, Space, Garden, Farm };

// Draws the backgrounds and things of the puzzle pictures.
class SceneArt {
  public:
    static void background(Canvas& canvas, Backdrop backdrop);
    static void draw(Canvas& canvas, const SceneItem& item);
};
