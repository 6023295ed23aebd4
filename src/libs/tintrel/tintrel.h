/* tintrel: pixel filters, margins, border colour, quarter turns, flips, the spine shadow, tone
 * filters, smoothing and the per-frame work of the page-turn effects.
 *
 * Plain C interface. Every function is reentrant and keeps no state between calls.
 *
 * Pixel buffers: arrays of 32-bit integers, one per pixel, rows top to bottom, no padding,
 * each 0x00RRGGBB. On reading, a value whose top byte is 0 or 0xFF gives its three low bytes;
 * any other value counts as white when positive and black when negative. Written pixels have
 * top byte 0 (callers feeding a Qt RGB32 image must set it back to 0xFF).
 *
 * Ownership: every buffer is allocated and freed by the caller. The library reads the buffers
 * marked "read only", writes only into the one named as output, never keeps a pointer after the
 * call returns and never hands memory back. Sizes are not checked: the caller passes buffers of
 * at least the stated number of values. Source and destination must not overlap.
 *
 * Results: 1 = done (also when a size is zero or negative and nothing was done), 0 = nothing
 * done. A call whose first argument is not TINTREL_GUARD does nothing, touches no buffer (nor
 * CropMarg's out sizes) and returns 0; so does a call given a null buffer for a non-empty picture.
 */
#ifndef TINTREL_H_
#define TINTREL_H_

#include <stdint.h>

#if defined(TINTREL_BUILDING_LIBRARY)
#define TINTREL_EXPORT __attribute__((visibility("default")))
#else
#define TINTREL_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The guard number: the first argument of every pixel function, the same in every call. */
#define TINTREL_GUARD ((int32_t)0x54524C31)

/* What tintrel_GetVersion returns. */
#define TINTREL_VERSION 108

/* tintrel_Rotate's type. Not the page cache's rotation states, which count the other way. */
typedef enum tintrel_rotate_type {
  TINTREL_ROTATE_QUARTER_ANTICLOCKWISE = 1,
  TINTREL_ROTATE_QUARTER_CLOCKWISE = 2,
  TINTREL_ROTATE_HALF = 3
} tintrel_rotate_type;

/* tintrel_FlipMoreBrightness's direction. */
typedef enum tintrel_flip_direction { TINTREL_FLIP_UPSIDE_DOWN = 0, TINTREL_FLIP_MIRROR = 1 } tintrel_flip_direction;

/* Returns 1: the library is present and callable. No buffers. */
TINTREL_EXPORT int32_t tintrel_TestLibrary(void);

/* Returns TINTREL_VERSION. No buffers. */
TINTREL_EXPORT int32_t tintrel_GetVersion(void);

/* Turns a picture by a quarter or half turn (type: tintrel_rotate_type).
 * source: width x height values, read only. destination: caller-owned, width x height values;
 * for quarter turns it receives a picture height pixels wide and width pixels tall. Values are
 * copied as they are. Returns 1, or 0 without writing for any other type. */
TINTREL_EXPORT int32_t tintrel_Rotate(int32_t guard, int32_t type, int32_t width, int32_t height, const int32_t* source,
                                      int32_t* destination);

/* Finds uniform margins by comparing the mean colours of small blocks along bands, and copies
 * the picture without them (keeping margin_kept pixels on each side).
 * source: width x height values, read only. destination: caller-owned, room for width x height
 * values; receives out_width x out_height values. out_width, out_height: caller-owned, always
 * written (with width and height when nothing is cropped).
 * Returns 1 with the cropped picture, or 0 with the destination untouched when no margin is
 * worth cropping or the picture is too small for the blocks and bands asked for. */
TINTREL_EXPORT int32_t tintrel_CropMarg(int32_t guard, int32_t width, int32_t height, const int32_t* source,
                                        double start_fraction, double step_fraction, int32_t extra_attempts,
                                        int32_t blocks_needed, int32_t margin_kept, double short_side_fraction,
                                        double long_side_fraction, double threshold, int32_t reference_factor,
                                        int32_t* out_width, int32_t* out_height, int32_t* destination);

/* The mean colour of a ring along the picture's border (band_fraction wide, inset_fraction in
 * from the edge, both shares of the shorter side), leaving out pixels farther from the ring's
 * mean than outlier_factor times the mean squared distance.
 * pixels: width x height values, read only. Returns the colour 0x00RRGGBB, or 0 when the ring
 * does not fit (or the guard is wrong). */
TINTREL_EXPORT int32_t tintrel_AverageBackColour(int32_t guard, double band_fraction, double inset_fraction,
                                                 double outlier_factor, int32_t width, int32_t height,
                                                 const int32_t* pixels);

/* Flips a picture upside down or mirrors it (direction: tintrel_flip_direction) and adds amount
 * to every channel (channels stay within 0..255); pixels equal to key_colour are copied
 * unchanged. source: width x height values, read only. destination: caller-owned, width x height
 * values. Returns 1; writes nothing for an unknown direction. */
TINTREL_EXPORT int32_t tintrel_FlipMoreBrightness(int32_t guard, int32_t key_colour, int32_t direction, int32_t amount,
                                                  int32_t width, int32_t height, const int32_t* source,
                                                  int32_t* destination);

/* Darkens the band along a spine, in place: position is the spine's row (horizontal not 0) or
 * column (horizontal 0), strength (0..255) the darkening at the spine, extent (0..1, clamped)
 * the reach as a share of the distance to the nearer edge. pixels: caller-owned, width x height
 * values, read and written. Returns 1; writes nothing when the spine lies outside the picture. */
TINTREL_EXPORT int32_t tintrel_AddShadow(int32_t guard, int32_t width, int32_t height, int32_t position,
                                         int32_t horizontal, int32_t strength, double extent, int32_t* pixels);

/* The tone filters below work on a flat run of count pixels (a count of 0 or less: 1, nothing
 * written). Each output channel is truncated toward zero and limited to 0..255; the grey of a
 * pixel is 0.222 R + 0.707 G + 0.071 B. */

/* Per-channel auto-levels, contrast, brightness and saturation, then, when radius is above 0,
 * blurring (smooth_mode 1 or more) or sharpening (0) as tintrel_Smooth does.
 * Levels: low_fraction and high_fraction of the pixels are clipped at each end of every channel
 * and the channel stretched around its mid level, each gain at most max_gain. strength: the
 * contrast factor around the channel mean (1 keeps it); brightness: added to every channel;
 * saturation: 0 keeps it, -1 gives grey. width, height: used only when radius is above 0, and
 * then count must be width x height (else 0, nothing written).
 * source: count values, read only. destination: caller-owned, count values, not the source.
 * Returns 1, or 0 without writing when working memory cannot be had. */
TINTREL_EXPORT int32_t tintrel_NormalizeColorsBrightSaturationSmooth(
    int32_t guard, int32_t smooth_mode, int32_t radius, double weight, int32_t width, int32_t height, double strength,
    int32_t brightness, double saturation, double low_fraction, double high_fraction, double max_gain, int32_t count,
    const int32_t* source, int32_t* destination);

/* The same without smoothing. Buffers as above. */
TINTREL_EXPORT int32_t tintrel_NormalizeColorsBrightSaturation(int32_t guard, double strength, int32_t brightness,
                                                               double saturation, double low_fraction,
                                                               double high_fraction, double max_gain, int32_t count,
                                                               const int32_t* source, int32_t* destination);

/* The same with saturation 0 and no smoothing. Buffers as above. */
TINTREL_EXPORT int32_t tintrel_NormalizeColorsBright(int32_t guard, double strength, int32_t brightness,
                                                     double low_fraction, double high_fraction, double max_gain,
                                                     int32_t count, const int32_t* source, int32_t* destination);

/* The same with brightness 0, saturation 0 and no smoothing. Buffers as above. */
TINTREL_EXPORT int32_t tintrel_NormalizeColors(int32_t guard, double strength, double low_fraction,
                                               double high_fraction, double max_gain, int32_t count,
                                               const int32_t* source, int32_t* destination);

/* Each pixel becomes its truncated grey g as g x 0x010101 (white gives 0xFEFEFE).
 * source: count values, read only. destination: caller-owned, count values. Returns 1. */
TINTREL_EXPORT int32_t tintrel_GreyScale(int32_t guard, int32_t count, const int32_t* source, int32_t* destination);

/* Truncated grey below 128 gives 0x000000, else 0xFFFFFF.
 * source: count values, read only. destination: caller-owned, count values. Returns 1. */
TINTREL_EXPORT int32_t tintrel_BlackWhite(int32_t guard, int32_t count, const int32_t* source, int32_t* destination);

/* Each channel c becomes c + (c - grey) x factor (0 keeps the picture, -1 gives grey).
 * source: count values, read only. destination: caller-owned, count values. Returns 1. */
TINTREL_EXPORT int32_t tintrel_ChangeSaturation(int32_t guard, int32_t count, const int32_t* source, double factor,
                                                int32_t* destination);

/* Each channel c becomes c + delta. source: count values, read only. destination: caller-owned,
 * count values. Returns 1. */
TINTREL_EXPORT int32_t tintrel_ChangeBrigtness(int32_t guard, int32_t delta, int32_t count, const int32_t* source,
                                               int32_t* destination);

/* x <= -1: black; -1 < x < 0: each channel c x (1 + x); 0: the source copied as it is;
 * 0 < x < 1: c x (1 - x) + 255 x; x >= 1: white. source: count values, read only.
 * destination: caller-owned, count values. Returns 1. */
TINTREL_EXPORT int32_t tintrel_ChangeRelativeBrigtness(int32_t guard, double x, int32_t count, const int32_t* source,
                                                       int32_t* destination);

/* Black becomes colour, white stays white, tones between spread linearly: with
 * t = (R + G + B) / 765, each channel becomes k + (255 - k) x t for the colour's channel k.
 * pixels: caller-owned, count values, read and written in place. Returns 1. */
TINTREL_EXPORT int32_t tintrel_ChangeBlackRGB(int32_t guard, int32_t colour, int32_t count, int32_t* pixels);

/* White becomes colour and black stays black: each channel becomes k x t, t as above.
 * pixels: caller-owned, count values, read and written in place. Returns 1. */
TINTREL_EXPORT int32_t tintrel_ChangeWhiteRGB(int32_t guard, int32_t colour, int32_t count, int32_t* pixels);

/* Blurs (mode 1 or more) or sharpens (mode 0) over a square window of radius pixels (limited to
 * 0..20; 0 copies), weighing a neighbour at Manhattan distance k from the centre by
 * weight^(2 radius - k), truncated. Windows are cut at the picture's edges; with radius 1 on a
 * picture larger than 30 x 30 a 3 x 3 kernel runs instead and keeps the outermost rows and
 * columns as they are. Callers pass weights from 1 to 11; a weight sum of 0 (possible only below
 * 1) keeps the pixel's own value.
 * source: width x height values, read only. destination: caller-owned, width x height values,
 * not the source. Returns 1, or 0 without writing when working memory cannot be had. */
TINTREL_EXPORT int32_t tintrel_Smooth(int32_t guard, int32_t mode, int32_t radius, double weight, int32_t width,
                                      int32_t height, const int32_t* source, int32_t* destination);

/* The page-turn effects' frames. x is the share of the effect done, 0 to 1. */

/* Cross-fade: each channel becomes trunc(a x (1 - x) + b x x) of the two pictures' channels.
 * first, second: count values, read only. destination: caller-owned, count values (it may be
 * first or second). Returns 1. */
TINTREL_EXPORT int32_t tintrel_Swapping(int32_t guard, double x, int32_t count, const int32_t* first,
                                        const int32_t* second, int32_t* destination);

/* Fade through a colour: each channel becomes trunc(c x (1 - x) + k x x), k the colour's channel.
 * source: count values, read only. destination: caller-owned, count values (it may be the
 * source). Returns 1. */
TINTREL_EXPORT int32_t tintrel_FadeToColour(int32_t guard, double x, int32_t count, const int32_t* source,
                                            int32_t colour, int32_t* destination);

/* Every pixel takes the colour of the centre pixel of its block x block square (the centre
 * capped at the last row and column); a block below 1 counts as 1, which copies the picture.
 * source: width x height values, read only. destination: caller-owned, width x height values,
 * not the source. Returns 1. */
TINTREL_EXPORT int32_t tintrel_Pixelate(int32_t guard, int32_t block, int32_t width, int32_t height,
                                        const int32_t* source, int32_t* destination);

/* The polar tables of a width x height picture, once per whirlpool: each pixel's distance from
 * the centre and its angle, in coordinates normalised by width and height, y growing upward.
 * Angles lie from -pi/2 up to 3pi/2; the centre pixel (width/2, height/2) has radius 0 and a NaN
 * angle. No guard number. radius, angle: caller-owned, width x height doubles each, written.
 * Returns 1, or 0 without writing when a table is null. */
TINTREL_EXPORT int32_t tintrel_ComputeModuleAndAngle(int32_t width, int32_t height, double* radius, double* angle);

/* One whirlpool frame: the source shrunk by x about the centre and turned by
 * (1 - x) x direction x turns full turns; holes take the nearest placed pixel of their row half,
 * or fill_colour before the first one. At x = 1 the picture stays in place (a pixel may move by
 * one where rounding meets a pixel boundary); at x = 0 the last source pixel sits on the centre.
 * radius, angle: read only, width x height doubles from tintrel_ComputeModuleAndAngle for this
 * size (a NaN angle, the centre, is not placed). source: width x height values, read only.
 * destination: caller-owned, width x height values, not the source. mask: caller-owned, width x
 * height values, cleared and set to 1 where a source pixel was placed. Returns 1. */
TINTREL_EXPORT int32_t tintrel_Desaguelate(int32_t guard, double x, int32_t turns, int32_t direction, int32_t width,
                                           int32_t height, int32_t fill_colour, const double* radius,
                                           const double* angle, const int32_t* source, int32_t* destination,
                                           int32_t* mask);

#ifdef __cplusplus
}
#endif

#endif /* TINTREL_H_ */
