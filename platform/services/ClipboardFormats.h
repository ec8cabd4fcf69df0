#pragma once
// Clipboard and drag formats by name: each registered name gets a number of its own for
// the run of the program, the same number again when it is registered twice.
#include "platform/base/WinTypes.h"
#include <string>

// The number of the named format (from 0xC000 on); 0 for an empty name.
UINT RegisterClipboardFormat(const std::string& name);
// The name a number was registered under; empty for a number never handed out.
std::string GetClipboardFormatName(UINT format);
// The MIME type a private format travels under in drags between programs: "application/x-"
// and the name up to its first blank, in lower case with '_' as '-' ("QVD_Doc6" gives
// "application/x-qvd-doc6", "QVD_Cmd + docVer" "application/x-qvd-cmd"); empty for an
// empty name.
std::string FormatMimeType(const std::string& formatName);
