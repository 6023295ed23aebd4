#pragma once

#include <cstdint>
#include <string>

#include "platform/programs/DiskBudget.h"

// What an outside program may take while it reads a file a user did not make: its time, its
// address space, the size of any one file it writes and the bytes it writes in all. The process
// runner (Process.h) applies them; this table says them for each program, scaled to its input.
namespace platform {

// What ffmpeg's address-space limit allows each of its threads: each decoding thread of each input
// reserves a stack and an allocation arena (8 and 64 MiB), most of it never used: 7 GiB of address
// space for eleven 1080p pictures on eight processors.
inline constexpr uint64_t kFfmpegThreadBytes = 96 * 1024 * 1024;

// Zero (or less, for the time) leaves that limit out.
struct ProgramLimits {
  int64_t timeoutMs = -1;          // from the start, on the installed clock
  uint64_t addressSpaceBytes = 0;  // the program's own limit from its start
  uint64_t fileBytes = 0;          // no file it writes grows past this (the write fails)
  uint64_t writeBudgetBytes = 0;   // what it may add in all under the request's output folder
};

enum class BoundedProgram {
  SevenZip,      // 7zz unpacking a whole archive
  Unar,          // unar unpacking one entry
  Lsar,          // lsar listing an archive
  PdfTool,       // pdftocairo, pdfimages or pdftohtml writing page pictures
  PdfInfo,       // pdfinfo listing the pages and their sizes
  FfmpegVideo,   // ffmpeg making a video of the pages
  FfmpegFrames,  // ffmpeg writing a video's frames as pictures
  FfmpegProbe,   // ffmpeg naming a video's length
};

// The limits of one run over `inputs` inputs of `inputBytes` in all (the archive, document or
// video; the pictures of a video).
ProgramLimits LimitsFor(BoundedProgram program, uint64_t inputBytes, int inputs = 1);

// The PdfTool limits of a tool that renders pages into pictures of at most `pagePixels` pixels:
// its address space is its own share and room for the page (and a picture drawn over the whole
// of it), within the row's. Unknown pages (0) leave the row's.
ProgramLimits PdfRenderLimits(uint64_t inputBytes, int64_t pagePixels);

// What the outside programs one run keeps going at the same time may take together: half the
// machine's memory, the rest left to the system, this program and the rest of the session.
uint64_t ProgramsMemoryBytes();

// The size of a regular file, following links; 0 when it is none or cannot be read.
uint64_t InputBytes(const std::string& path);

}  // namespace platform
