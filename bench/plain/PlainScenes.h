/* The drawing benchmarks' scenes written as a plain C/SDL 1.2 program would draw them: pictures
 * loaded with IMG_Load and converted with SDL_DisplayFormatAlpha, drawn with SDL_BlitSurface,
 * rotated with SDL_gfx's rotozoomSurface at every frame, texts rendered once with SDL_ttf and
 * then blitted. The pictures and the font come from the same files as the engine's scenes;
 * the screen is SDL's current video surface. */
#ifndef QMD_BENCH_PLAIN_SCENES_H
#define QMD_BENCH_PLAIN_SCENES_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PlainScene PlainScene;

/* count moving sprites (sprite.png, 32 x 32 with alpha), the first `rotating` of them turning,
 * and `labels` texts. */
PlainScene* plain_sprites_open(const char* dir, const char* font, int count, int rotating,
                               int labels);
/* count buttons (button.png) with captions, the first `gliding` of every four gliding. */
PlainScene* plain_buttons_open(const char* dir, const char* font, int count, int gliding);
/* The game screen: background, picture pair with 5 marked differences, time bar, two texts. */
PlainScene* plain_game_open(const char* dir, const char* font);
/* Draws the next frame (40 ms later than the last) and flips the screen. */
void plain_frame(PlainScene* scene);
void plain_close(PlainScene* scene);

#ifdef __cplusplus
}
#endif

#endif
