// The archive map-name scanner behind "Select Maps" on the Maps page.
//
// ScanPakForMaps turns one chosen file into map names in a list box: a path
// ending in "bsp" names a map file and gives its name without being opened;
// any other file is read as a .pk3 (ZIP) archive. The scanner does not follow
// the archive's directory: it searches the last 320000 bytes of the file (a
// shorter file from offset 30, behind the local file header at its start)
// for the signature of the central directory file header, reads the fixed
// part of each header found and the entry name behind it, and offers every
// entry name ending in "bsp" less its directory and extension. While it
// searches, the "Reading Data" progress dialog shows the share of 320000
// bytes searched.
//
//   fw::ListBox available(fw::ListBox::kSorted | fw::ListBox::kMultiSel);
//   ScanPakForMaps("/games/baseq3/pak0.pk3", available);
//
// Map names go unchanged into the server script, and archives come from
// anywhere, so a name is offered only when it is a safe script token of at
// most 31 bytes (IsSafeMapName, settings/Settings.h: config.dmc's names are
// held to the same rule); other names are passed over in silence.
// Failures are told to the operator in a message box: "ERROR Cannot open
// file" and "ERROR Invalid pk3 file".
#pragma once

#include <cstdio>

namespace fw {
class ListBox;
}

// Only the last PAK_SEARCH_TAIL bytes of an archive are searched; the same
// number is the divisor of the progress bar.
inline constexpr long PAK_SEARCH_TAIL = 320000;
// The most bytes one search step examines as a possible signature start.
inline constexpr int PAK_STEP_LIMIT = 8092;
// The name buffer: entry names of more bytes than PAK_NAME_LEN - 1 are
// passed over.
inline constexpr int PAK_NAME_LEN = 128;
inline constexpr int ZIP_LOCAL_HEADER_LEN = 30;
inline constexpr int ZIP_CENTRAL_HEADER_LEN = 42;  // behind the signature
inline constexpr unsigned ZIP_LOCAL_SIGNATURE = 0x04034B50;  // "PK\3\4"

// The fixed part of the local file header at the start of the archive.
extern unsigned char g_zipLocalHeader[ZIP_LOCAL_HEADER_LEN];
// The fixed part of the last central directory file header found, less its
// 4-byte signature: header offsets 4 to 45. The name length is at 24..25.
extern unsigned char g_zipCentralHeader[ZIP_CENTRAL_HEADER_LEN];

// Outcome of one search step.
enum SearchStep { SEARCH_FOUND, SEARCH_LIMIT, SEARCH_END };

// Adds the map name of the file at path, or of the .bsp entries of the
// archive at path, to list. No result; failures are shown as messages.
void ScanPakForMaps(const char* path, fw::ListBox& list);

// Works on the zero-terminated name in place: when it ends in "bsp" (lower
// case, no dot needed), cuts it to its base name (behind the last '/' or
// '\') less the last four bytes and returns true; the base name "bsp" itself
// leaves an empty name. Otherwise returns false and leaves the name as it
// was.
bool ExtractBspName(char* name);

// Reads the 30 bytes of the local file header into g_zipLocalHeader; true
// when all were read and they begin with the signature "PK\3\4".
bool ReadLocalHeader(std::FILE* stream);

// One step of the signature search from where the stream stands. Examines at
// most PAK_STEP_LIMIT bytes as possible starts of "PK\1\2" and stores their
// number in *count. On SEARCH_FOUND the stream stands behind the signature.
// A byte that broke a partial match is put back and examined again, in this
// step or first thing in the next.
SearchStep FindCentralHeader(std::FILE* stream, int* count);
