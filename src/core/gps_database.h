// The circuit database file "gpsdatabase.gpx" in the Gps folder under the data folder: 100 records of 134
// characters, each character stored as its code taken as a signed byte, one decimal number per CR LF
// line. Names are Windows-1252 in the file and UTF-8 here. Everything reads or writes the whole file.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace core {

constexpr int kGpsRecords = 100;
constexpr int kGpsRecordSize = 134;
constexpr int kGpsImageSize = kGpsRecords * kGpsRecordSize;
constexpr int kGpsNameWidth = 25;
constexpr int kGpsNumberWidth = 11;
constexpr int kGpsHeadingWidth = 3;
constexpr int kGpsNumberFields = 8;

// The eight number fields, in file order.
enum GpsField { kS1Lat, kS1Long, kS2Lat, kS2Long, kS3Lat, kS3Long, kLatError, kLongError };

struct GpsCircuitRecord {
    std::string name;  // UTF-8
    std::array<double, kGpsNumberFields> numbers{};
    std::array<int, 3> headings{};
};

// Creates the Gps folder under the data folder (an existing folder is kept, a failure is not reported)
// and tests for the circuit database file "gpsdatabase.gpx" in it, without creating it. Returns >= 0 when
// the file is there and readable, negative otherwise.
int openGpsDatabase();
// The file's logical path; the folder is made when missing.
std::string gpsDatabasePath();

// The 134 characters of a record: name cut to 25 characters and filled with blanks, the numbers as "%f"
// in 11 columns, the headings in 3, a code 0, eleven blanks. A name character outside Windows-1252 is
// stored as '?'.
std::string buildGpsRecord(const GpsCircuitRecord& record);
// The 134 characters of record `index` (0 to 99) of a whole image.
inline std::string_view gpsRecordText(std::string_view image, int index) {
    return image.substr(static_cast<std::size_t>(index) * kGpsRecordSize, kGpsRecordSize);
}
// A record read back: the name is its 25 columns less blanks at either end; each number is read from
// its own columns alone.
GpsCircuitRecord parseGpsRecord(std::string_view record);
// Whether every number and heading field of a record holds a plain decimal number, as the writer makes
// them, and no character but column 122 is a code 0; a file with any other record is damaged.
bool gpsRecordReadable(std::string_view record);
// One number field as the record stores it: "%f" filled or cut to 11 columns.
std::string gpsNumberField(double value);
// Whether a value's "%f" text fits its 11 columns whole.
bool gpsNumberFits(double value);

// The file text of an image, and the image of a file text: exactly 13,400 numbers in -128..127,
// separated by white space, each wholly decimal digits after an optional sign. False, `image` untouched,
// for any other text (a code 0 among the digits included).
std::string gpsImageText(std::string_view image);
bool parseGpsImageText(std::string_view text, std::string& image);

enum class GpsDbRead { Ok, Missing, Damaged };
// The whole image from the file; Damaged, `image` untouched, when the text is no image or a record is
// not readable.
GpsDbRead readGpsDatabase(std::string& image);
// The whole image to the file, through a temporary file: the old file stays when the write fails.
// >= 0 on success.
int writeGpsDatabase(std::string_view image);

}  // namespace core
