#pragma once

// The answers of the RAR layer: the codes the viewer tells apart.
namespace platform::rar {

enum Code : int {
  kOk = 0,
  kEndOfArchive = 10,
  kBadData = 12,
  kBadVolume = 13,
  kUnknownFormat = 14,
  kOpenError = 15,
  kCreateError = 16,
  kCloseError = 17,
  kReadError = 18,
  kWriteError = 19,
  kPasswordNeeded = 21,
  // Not a code of the reader: bad data in an encrypted entry (a wrong password).
  kWrongPassword = 69,
  // Not a code of the reader: the run was given up because the program's end was requested.
  kStopped = 70,
  // A failure that is no code (a missing tool); its text is the layer's FailureText.
  kFailure = -1,
};

}  // namespace platform::rar
