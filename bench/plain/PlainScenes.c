/* The drawing scenes as a plain C/SDL 1.2 program draws them (see PlainScenes.h). Layouts and
 * motions match the engine's scenes in DrawSceneBench.cpp. */
#include "PlainScenes.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_rotozoom.h>
#include <SDL_ttf.h>

#include <stdio.h>
#include <stdlib.h>

#define PERIOD 2000 /* ms of one way of a glide */
#define MAX_TEXTS 128

typedef struct {
    int x0, y0, x1, y1;
    int turning;
    int angle;
} Mover;

typedef struct {
    int x, y, w, h;
} Region;

enum { SPRITES, BUTTONS, GAME };

struct PlainScene {
    int kind;
    SDL_Surface* screen;
    TTF_Font* font;
    int time;
    int frame;
    Uint32 background;
    SDL_Surface* picture; /* sprite or button */
    Mover* movers;
    int count;
    SDL_Surface* texts[MAX_TEXTS];
    int textX[MAX_TEXTS], textY[MAX_TEXTS];
    int textCount;
    /* the game screen */
    SDL_Surface *bg, *scene, *diff, *line, *corner, *hline, *vline, *bar;
    Region regions[5];
};

static SDL_Surface* load(const char* dir, const char* name, int alpha) {
    char path[512];
    SDL_Surface* loaded;
    SDL_Surface* converted;
    snprintf(path, sizeof path, "%s/%s", dir, name);
    loaded = IMG_Load(path);
    if (loaded == NULL) {
        return NULL;
    }
    converted = alpha ? SDL_DisplayFormatAlpha(loaded) : SDL_DisplayFormat(loaded);
    SDL_FreeSurface(loaded);
    return converted;
}

static void draw(SDL_Surface* picture, int x, int y, SDL_Surface* screen) {
    SDL_Rect to;
    to.x = (Sint16)x;
    to.y = (Sint16)y;
    SDL_BlitSurface(picture, NULL, screen, &to);
}

static void drawPart(SDL_Surface* picture, int sx, int sy, int w, int h, int x, int y,
                     SDL_Surface* screen) {
    SDL_Rect from, to;
    if (w <= 0 || h <= 0) {
        return;
    }
    from.x = (Sint16)sx;
    from.y = (Sint16)sy;
    from.w = (Uint16)w;
    from.h = (Uint16)h;
    to.x = (Sint16)x;
    to.y = (Sint16)y;
    SDL_BlitSurface(picture, &from, screen, &to);
}

static void addText(PlainScene* s, const char* text, int x, int y) {
    SDL_Color white = {255, 255, 255, 0};
    if (s->textCount < MAX_TEXTS) {
        s->texts[s->textCount] = TTF_RenderUTF8_Solid(s->font, text, white);
        s->textX[s->textCount] = x;
        s->textY[s->textCount] = y;
        s->textCount++;
    }
}

static PlainScene* open(int kind, const char* font, int size) {
    PlainScene* s = calloc(1, sizeof *s);
    if (s == NULL) {
        return NULL;
    }
    s->kind = kind;
    s->screen = SDL_GetVideoSurface();
    if (!TTF_WasInit()) {
        TTF_Init();
    }
    s->font = TTF_OpenFont(font, size);
    s->background = SDL_MapRGB(s->screen->format, 30, 40, 60);
    return s;
}

PlainScene* plain_sprites_open(const char* dir, const char* font, int count, int rotating,
                               int labels) {
    PlainScene* s = open(SPRITES, font, 13);
    char text[32];
    int i;
    if (s == NULL) {
        return NULL;
    }
    s->picture = load(dir, "sprite.png", 1);
    s->movers = calloc((size_t)count, sizeof *s->movers);
    s->count = count;
    for (i = 0; i < count; i++) {
        s->movers[i].x0 = i * 37 % 208;
        s->movers[i].y0 = i * 53 % 288;
        s->movers[i].x1 = (i * 71 + 100) % 208;
        s->movers[i].y1 = (i * 29 + 150) % 288;
        s->movers[i].turning = i < rotating;
    }
    for (i = 0; i < labels; i++) {
        snprintf(text, sizeof text, "Label %d", i + 1);
        addText(s, text, 8 + i % 2 * 120, 8 + i / 2 * 30);
    }
    return s;
}

PlainScene* plain_buttons_open(const char* dir, const char* font, int count, int gliding) {
    PlainScene* s = open(BUTTONS, font, 11);
    char text[32];
    int i, w, h;
    if (s == NULL) {
        return NULL;
    }
    s->picture = load(dir, "button.png", 1);
    s->movers = calloc((size_t)count, sizeof *s->movers);
    s->count = count;
    for (i = 0; i < count; i++) {
        Mover* m = &s->movers[i];
        m->x0 = i % 5 * 48 + 2;
        m->y0 = i / 5 * 16;
        m->x1 = m->x0;
        m->y1 = m->y0;
        if (i % 4 == 0 && i / 4 < gliding) {
            m->x1 = (m->x0 + 96) % 200;
        }
        snprintf(text, sizeof text, "B%d", i + 1);
        addText(s, text, 0, 0);
        TTF_SizeUTF8(s->font, text, &w, &h);
        s->textX[i] = (44 - w) / 2;
        s->textY[i] = (18 - h) / 2;
    }
    return s;
}

PlainScene* plain_game_open(const char* dir, const char* font) {
    PlainScene* s = open(GAME, font, 11);
    int i;
    if (s == NULL) {
        return NULL;
    }
    s->bg = load(dir, "bg.png", 0);
    s->scene = load(dir, "scene.png", 0);
    s->diff = load(dir, "scene_diff.png", 0);
    s->line = load(dir, "marker/line.png", 1);
    s->corner = load(dir, "marker/help_corner.png", 1);
    s->hline = load(dir, "marker/help_line.png", 1);
    s->vline = load(dir, "marker/help_vline.png", 1);
    s->bar = load(dir, "timebar.png", 1);
    for (i = 0; i < 5; i++) {
        s->regions[i].x = 10 + i * 45;
        s->regions[i].y = 20 + i % 3 * 35;
        s->regions[i].w = 20 + i * 3;
        s->regions[i].h = 16 + i * 2;
    }
    addText(s, "Found 0/5", 100, 4);
    addText(s, "3", 200, 4);
    return s;
}

/* Where a glide between (x0, y0) and (x1, y1) is at time ms: there and back, PERIOD each way. */
static void glide(const Mover* m, int time, int* x, int* y) {
    int phase = time % (2 * PERIOD);
    int along = phase < PERIOD ? phase : 2 * PERIOD - phase;
    *x = m->x0 + (m->x1 - m->x0) * along / PERIOD;
    *y = m->y0 + (m->y1 - m->y0) * along / PERIOD;
}

static void drawSprites(PlainScene* s) {
    int i, x, y;
    SDL_FillRect(s->screen, NULL, s->background);
    for (i = 0; i < s->count; i++) {
        glide(&s->movers[i], s->time, &x, &y);
        if (s->movers[i].turning) {
            double angle = (s->frame * 5 + i * 36) % 360;
            SDL_Surface* turned = rotozoomSurface(s->picture, angle, 1.0, SMOOTHING_OFF);
            draw(turned, x + 16 - turned->w / 2, y + 16 - turned->h / 2, s->screen);
            SDL_FreeSurface(turned);
        } else {
            draw(s->picture, x, y, s->screen);
        }
    }
    for (i = 0; i < s->textCount; i++) {
        draw(s->texts[i], s->textX[i], s->textY[i], s->screen);
    }
}

static void drawButtons(PlainScene* s) {
    int i, x, y;
    SDL_FillRect(s->screen, NULL, s->background);
    for (i = 0; i < s->count; i++) {
        glide(&s->movers[i], s->time, &x, &y);
        draw(s->picture, x, y, s->screen);
        draw(s->texts[i], x + s->textX[i], y + s->textY[i], s->screen);
    }
}

static int clamp(int v, int low, int high) {
    return v < low ? low : v > high ? high : v;
}

/* A frame 4 pixels outside the region, at least 30 x 30, within the picture's area. */
static void drawMarker(PlainScene* s, const Region* r, int top) {
    int q = s->corner->w / 2;
    int x = r->x - s->vline->w, y = top + r->y - s->hline->h;
    int w = r->w + 2 * s->vline->w, h = r->h + 2 * s->hline->h;
    if (w < 30) {
        x -= (30 - w) / 2;
        w = 30;
    }
    if (h < 30) {
        y -= (30 - h) / 2;
        h = 30;
    }
    x = clamp(x, 0, 240 - w);
    y = clamp(y, top, top + 150 - h);
    drawPart(s->corner, 0, 0, q, q, x, y, s->screen);
    drawPart(s->corner, q, 0, q, q, x + w - q, y, s->screen);
    drawPart(s->corner, 0, q, q, q, x, y + h - q, s->screen);
    drawPart(s->corner, q, q, q, q, x + w - q, y + h - q, s->screen);
    drawPart(s->hline, 0, 0, w - 2 * q, s->hline->h, x + q, y, s->screen);
    drawPart(s->hline, 0, 0, w - 2 * q, s->hline->h, x + q, y + h - s->hline->h, s->screen);
    drawPart(s->vline, 0, 0, s->vline->w, h - 2 * q, x, y + q, s->screen);
    drawPart(s->vline, 0, 0, s->vline->w, h - 2 * q, x + w - s->vline->w, y + q, s->screen);
}

static void drawGame(PlainScene* s) {
    int i;
    draw(s->bg, 0, 0, s->screen);
    draw(s->scene, 0, 20, s->screen);
    draw(s->line, 0, 20 + 150 - s->line->h, s->screen);
    draw(s->scene, 0, 170, s->screen);
    for (i = 0; i < 5; i++) {
        const Region* r = &s->regions[i];
        drawPart(s->diff, r->x, r->y, r->w, r->h, r->x, 170 + r->y, s->screen);
    }
    for (i = 0; i < 5; i++) {
        drawMarker(s, &s->regions[i], 170);
    }
    draw(s->line, 0, 170 + 150 - s->line->h, s->screen);
    drawPart(s->bar, 0, 0, s->bar->w * 60 / 100, s->bar->h, 78, 6, s->screen);
    for (i = 0; i < s->textCount; i++) {
        draw(s->texts[i], s->textX[i], s->textY[i], s->screen);
    }
}

void plain_frame(PlainScene* s) {
    s->time += 40;
    s->frame++;
    if (s->kind == SPRITES) {
        drawSprites(s);
    } else if (s->kind == BUTTONS) {
        drawButtons(s);
    } else {
        drawGame(s);
    }
    SDL_Flip(s->screen);
}

void plain_close(PlainScene* s) {
    int i;
    if (s == NULL) {
        return;
    }
    SDL_FreeSurface(s->picture);
    SDL_FreeSurface(s->bg);
    SDL_FreeSurface(s->scene);
    SDL_FreeSurface(s->diff);
    SDL_FreeSurface(s->line);
    SDL_FreeSurface(s->corner);
    SDL_FreeSurface(s->hline);
    SDL_FreeSurface(s->vline);
    SDL_FreeSurface(s->bar);
    for (i = 0; i < s->textCount; i++) {
        SDL_FreeSurface(s->texts[i]);
    }
    free(s->movers);
    if (s->font != NULL) {
        TTF_CloseFont(s->font);
    }
    free(s);
}
