// Leaks of the codec libraries themselves, which the leak checker of the sanitizer builds leaves
// out: the HEVC encoder that makes the HEIC fixtures keeps a block per encoding, and the AV1
// decoder's input block is not given back when a damaged AVIF makes it refuse that input.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libx265.so\nleak:libdav1d.so\n";
}
