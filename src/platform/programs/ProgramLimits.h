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

// Zero (or less, for the times) leaves that limit out.
struct ProgramLimits {
  int64_t timeoutMs = -1;  // from the start, on the installed clock
  // Its work (ProcessWork.h): the processor time the program and what it starts take in all, the
  // processor time they may take without reading or writing a byte (spinning), and the time on the
  // installed clock they may pass without taking processor time, reading or writing (stuck).
  int64_t cpuMs = -1;
  int64_t stallCpuMs = -1;
  int64_t stillMs = -1;
  uint64_t addressSpaceBytes = 0;  // the program's own limit from its start
  uint64_t fileBytes = 0;          // no file it writes grows past this (the write fails)
  uint64_t writeBudgetBytes = 0;   // what it may add in all under the request's output folder
};

// The readers of archives get no time here: their work is bounded by LimitWork.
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

// How long a reader of archives (the archive helper, 7zz, unar, lsar) may work: never a time of the
// clock, which a busy machine stretches, but the processor time it takes, which only its work does.
// It is stopped when it spins (no byte read or written for a span of its processor time), when it
// is stuck (neither working nor reading nor writing for a while), or past a processor time scaled
// to what the archive may unpack to (ArchiveBudgetBytes of what it holds on disk): the slowest
// genuine decoder takes a small part of that. Reading a hole of a sparse archive is reading, never
// spinning, so only what the file holds bounds a reader that goes through terabytes of zeros.
struct WorkTime {
  int64_t stallCpuMs = 10000;
  int64_t stillMs = 60000;
  int64_t baseCpuMs = 30000;               // in all: this, and a second more per ...
  uint64_t bytesPerCpuSecond = 16u << 20;  // ... this many bytes the archive may unpack to
};

// Sets the work limits of `time` for a reader of `archive`, scaled to what it holds on disk
// (ArchiveBytesHeld), and no time of the clock.
void LimitWork(ProgramLimits& limits, const WorkTime& time, const std::string& archive);

// The limits of `program`, one of the readers of archives, reading `archive`: its row scaled to
// what the archive holds on disk, and its work as LimitWork sets it.
ProgramLimits ArchiveReaderLimits(BoundedProgram program, const WorkTime& time, const std::string& archive);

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
