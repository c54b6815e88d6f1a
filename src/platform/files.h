// Files and folders. Paths inside the program are Windows-style logical paths ("c:\MORVEX\QUORVIST\data");
// they are mapped to the host only here: the drive letter to a folder from the drive table, '\' to '/',
// and each existing component found case-insensitively (first match in listing order). New files and
// folders get the case the program gives. Every status is >= 0 on success and < 0 on failure.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Drive table. By default "c:" maps to the user's home folder. Another letter is mapped when set here,
// or by a link named after it (either case) in the drive links folder, ~/.quorvist/drives by default:
// "D" -> a USB stick's mount point maps d: while that folder exists. A letter set here wins over a link.
void setDriveRoot(char drive, std::string hostFolder);
void clearDriveRoots();                            // every drive unmapped and no links folder (tests)
void setDriveLinksFolder(std::string hostFolder);  // empty: no links folder
std::string driveLinksFolder();
std::string driveRoot(char drive);  // empty when unmapped
// The host folder of every mapped drive by letter; a linked drive as its link, as the user finds it.
std::vector<std::pair<char, std::string>> mappedDriveFolders();
std::string hostPath(std::string_view logicalPath);  // empty when the drive is unmapped
std::string logicalPath(std::string_view hostPath);  // inverse, for paths under a mapped drive; else empty

// Byte images: reads up to n bytes into the front of buf and returns the count read; a short file fills
// only the front, and a missing file leaves buf untouched and returns < 0.
int readByteImage(std::string_view path, char* buf, int n);
// Writes exactly n bytes, replacing the file through a temporary file and a rename (append: in place).
int writeByteImage(std::string_view path, const char* buf, int n, bool append = false);

// A file written piece by piece: `fill` hands each piece to the sink it is given, in order. The target is
// replaced only once every piece is written and synced (a temporary file beside it, renamed over it); on a
// failure, or when `fill` returns false, the temporary file is removed and the target stays as it was.
// 0 on success; < 0 on failure with `reason` set to the system's account of it.
using PieceSink = std::function<bool(std::string_view piece)>;
int writeFileInPieces(std::string_view path, const std::function<bool(const PieceSink&)>& fill, std::string& reason);

// Numeric text arrays: the first n numbers in file order, whatever white space separates them. Returns
// the count read when all n are there; < 0 when the file is missing or holds fewer (those read are stored).
int readNumberArray(std::string_view path, double* out, int n);
int readNumberArray(std::string_view path, int* out, int n);
// n numbers, perLine to a line separated by tabs, CR LF after each line; doubles as the shortest text
// that reads back exactly. Replaces the file through a temporary file.
int writeNumberArray(std::string_view path, const double* values, int n, int perLine);
int writeNumberArray(std::string_view path, const int* values, int n, int perLine);

// 16-bit little-endian word streams: returns the number of words read (those past the end of the file
// are untouched), < 0 when missing.
int readWords(std::string_view path, std::uint16_t* out, int n);
int writeWords(std::string_view path, const std::uint16_t* words, int n);
// The same, but never written in place: fails, the file as it was, when its folder takes no new file.
int replaceWords(std::string_view path, const std::uint16_t* words, int n);
// 8-byte IEEE little-endian double streams, from the start of the file.
int readDoubles(std::string_view path, double* out, int n);
int writeDoubles(std::string_view path, const double* values, int n);

long long fileSize(std::string_view path);  // < 0 when missing
bool fileExists(std::string_view path);
bool folderExists(std::string_view path);
int testOpenRead(std::string_view path);                         // >= 0 when present and readable
int makeFolder(std::string_view path);                           // one level; an existing folder is success
int makeFolders(std::string_view path);                          // every missing level
std::vector<std::string> listSubfolders(std::string_view path);  // name order, case ignored
std::vector<std::string> listFiles(std::string_view path,
                                   std::string_view pattern);  // pattern like "*.tdf", case ignored
int renameFile(std::string_view from, std::string_view to);    // fails, changing nothing, when `to` exists
int copyFile(std::string_view from, std::string_view to);  // overwrites `to` (temporary file, then replace)
int deleteFile(std::string_view path);

// Logical path helpers.
std::string_view pathDirectory(std::string_view path);         // up to, without, the last '\'
std::string_view pathFileName(std::string_view path);          // after the last '\'
std::string_view pathWithoutExtension(std::string_view path);  // cut at the last '.' after the last '\'
std::string joinPath(std::string_view folder, std::string_view name);

}  // namespace platform
