/* glyphor: ASCII art. Turns a picture already scaled to 3 x 5 pixels per character cell into
 * one character code per cell and, on request, one palette colour per cell.
 *
 * Plain C interface. The library draws nothing and knows no fonts: it chooses among glyphs
 * described by fixed grey maps.
 *
 * State: one calibration per process (the glyphs, the grey levels of each of a cell's 15
 * sub-cells, the palette) and two caches filled lazily by conversions. It is empty when the
 * library is loaded and after glyphor_Unload; a calibration replaces it whole, and a calibration
 * that fails leaves the previous state exactly as it was. A cell's sub-cells are numbered
 * k = 3 x row + column (rows 0 to 4 from the top, columns 0 to 2 from the left); every array of
 * 15 values below is in that order.
 *
 * Threads: call from one thread at a time. Every function that reads or changes the state takes
 * one internal lock, so a call from a second thread waits and never sees a half-built
 * calibration.
 *
 * Ownership: every buffer is allocated and freed by the caller. The library reads the arrays
 * marked "read only", writes only through the pointers named as outputs, never keeps a pointer
 * after the call returns and never hands memory back.
 *
 * Results: 1 = done, 0 = refused (nothing changed). There are no error texts.
 */
#ifndef GLYPHOR_H_
#define GLYPHOR_H_

#include <stdint.h>

#if defined(GLYPHOR_BUILDING_LIBRARY)
#define GLYPHOR_EXPORT __attribute__((visibility("default")))
#else
#define GLYPHOR_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* What glyphor_GetVersion returns. */
#define GLYPHOR_VERSION 101

/* A cell is 3 x 5 sub-cells. */
#define GLYPHOR_SUBCELLS 15

/* Calibration limits: grey levels per sub-cell 1 to GLYPHOR_MAX_LEVELS, offsets 0 to
 * GLYPHOR_MAX_OFFSET, at most GLYPHOR_MAX_GLYPHS glyphs and GLYPHOR_MAX_COLOURS palette colours,
 * and the product of the 15 level counts at most GLYPHOR_MAX_CHAR_CACHE. */
#define GLYPHOR_MAX_LEVELS 255
#define GLYPHOR_MAX_OFFSET 254
#define GLYPHOR_MAX_GLYPHS 255
#define GLYPHOR_MAX_COLOURS 255
#define GLYPHOR_MAX_CHAR_CACHE (1 << 30)

/* The number of built-in glyphs glyphor_CalibrateDefaultChars installs. */
#define GLYPHOR_DEFAULT_GLYPHS 97

/* Returns 1: the library is present and callable. No buffers, no state. */
GLYPHOR_EXPORT int32_t glyphor_TestLibrary(void);

/* Returns GLYPHOR_VERSION. No buffers, no state. */
GLYPHOR_EXPORT int32_t glyphor_GetVersion(void);

/* Releases the calibration and both caches; the state is empty afterwards. Any state, any number
 * of times. No buffers. Returns 1. */
GLYPHOR_EXPORT int32_t glyphor_Unload(void);

/* Proposes the sampling size and the character grid for a width x height picture drawn with
 * cell_width x cell_height pixel cells, no wider than the larger of the two limits, keeping the
 * picture's proportions. Reads and changes no state.
 * out_sampling_width, out_sampling_height, out_columns, out_rows: caller-owned, each one int32;
 * all four written, with 0 when a size or both limits are 0 or negative.
 * Returns 1, or 0 without writing when an output pointer is null. */
GLYPHOR_EXPORT int32_t glyphor_ComputeRescaleAndConvertSize(int32_t width, int32_t height, int32_t first_limit,
                                                            int32_t second_limit, int32_t cell_width,
                                                            int32_t cell_height, int32_t* out_sampling_width,
                                                            int32_t* out_sampling_height, int32_t* out_columns,
                                                            int32_t* out_rows);

/* Calibrates for refchars_num blank glyphs (grey 255 in every sub-cell, code 0): builds the grey
 * levels of each sub-cell, the palette and empty caches, replacing the whole previous state.
 * num_div, offset_div: GLYPHOR_SUBCELLS values each, read only: the number of grey levels of each
 * sub-cell, and the grey at and below which the sub-cell counts as its darkest level.
 * ref_colors: ref_color_num palette colours, read only (may be null when ref_color_num is 0);
 * 0x00RRGGBB, or 0x00BBGGRR when inverted_colours is not 0.
 * Returns 1, or 0 with the state unchanged when an argument is outside the limits above, an
 * array is null or memory runs out. */
GLYPHOR_EXPORT int32_t glyphor_CalibrationStart(const int32_t* num_div, const int32_t* offset_div, int32_t refchars_num,
                                                int32_t ref_color_num, const int32_t* ref_colors,
                                                int32_t inverted_colours);

/* glyphor_CalibrationStart for the GLYPHOR_DEFAULT_GLYPHS built-in glyphs, with their grey maps
 * and Windows-1252 codes. The same arrays, read only. Returns 1, or 0 with the state unchanged. */
GLYPHOR_EXPORT int32_t glyphor_CalibrateDefaultChars(const int32_t* num_div, const int32_t* offset_div,
                                                     int32_t ref_color_num, const int32_t* ref_colors,
                                                     int32_t inverted_colours);

/* The first field of every glyphor_convert_params record. */
#define GLYPHOR_GUARD ((int32_t)0x474C5931)

/* One conversion, passed by value. The pixel buffer is width x height pixels 0x00RRGGBB, rows
 * from the top, read only; width must be 3 x columns and height 5 x rows. The three outputs are
 * caller-owned arrays of columns x rows int32, cell (row r, column c) at r x columns + c:
 * pl_out_colors the chosen palette entry as the caller passed it, pl_out_color_index its index
 * (both 0 without colours), pl_out_chars the Windows-1252 character code. */
typedef struct glyphor_convert_params {
  int32_t l_guard; /* GLYPHOR_GUARD */
  int32_t l_width;
  int32_t l_height;
  const int32_t* pl_pixels;
  double d_grey_floor;    /* 0 to below 255: where a pixel as dark as the cell's ink lands */
  double d_low_fraction;  /* share of pixels auto-levels treats as the dark tail */
  double d_high_fraction; /* share of pixels auto-levels treats as the bright tail */
  double d_max_gain;      /* largest auto-levels stretch */
  double d_contrast;      /* contrast about each channel's mapped mean */
  int32_t l_use_colours;  /* 0: no colours */
  int32_t l_columns;
  int32_t l_rows;
  int32_t* pl_out_colors;
  int32_t* pl_out_color_index;
  int32_t* pl_out_chars;
} glyphor_convert_params;

/* Chooses a character and, with l_use_colours and a palette, a colour for every cell, filling
 * both caches as it goes. Returns 1 with all three outputs written, or 0 with every output
 * untouched: a wrong guard, sizes that do not fit, a null array, no calibration or one without
 * glyphs, a floor outside 0 to below 255, or a double that is not finite. */
GLYPHOR_EXPORT int32_t glyphor_Convert(glyphor_convert_params params);

/* The cache tools. Each returns 0 and does nothing in the empty state or with 0 glyphs. */

/* Computes every character-cache entry. Slow with fine levels: meant for preparing caches. */
GLYPHOR_EXPORT int32_t glyphor_ForceCharCalibration(void);

/* Computes every colour-cache entry with the plain squared RGB distance (not the weighted one a
 * conversion uses); with an empty palette every entry becomes index 0. */
GLYPHOR_EXPORT int32_t glyphor_ForceColourCalibration(void);

/* The share of character-cache entries already computed, 0 to 1; 0 when there is nothing to
 * compute. */
GLYPHOR_EXPORT double glyphor_GetCharCacheCoverage(void);

/* For each i below the low 8 bits of count: flags[i] = 1 when codes[i] occurs in the character
 * cache, else 0. Code 1 stands for entries not computed yet. codes read only, flags written;
 * either may be null only when count is 0. Returns 1, or 0 without writing. */
GLYPHOR_EXPORT int32_t glyphor_GetUsedChars(int32_t count, const int32_t* codes, int32_t* flags);

/* Writes the glyph calibration as source lines (CR LF) to path, a NUL-terminated byte string,
 * through a temporary file that is on the disk whole before it is renamed into place. Works in
 * any state: the empty state writes the first line with 0 glyphs. Returns 1, or 0 with nothing
 * left behind when the file cannot be written. */
GLYPHOR_EXPORT int32_t glyphor_WriteCharCalibrationToFile(const char* path);

#ifdef __cplusplus
}
#endif

#endif /* GLYPHOR_H_ */
