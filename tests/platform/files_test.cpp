/*
 * Tests of the platform file layer, which maps drive-letter logical paths such as
 * "c:\data\run.tdf" onto host folders set up by TempDrives and reads and writes files through
 * them. Each test makes a fresh TempDrives, places or inspects host files directly with
 * std::filesystem and the helpers below, then checks the platform call's result and the bytes left
 * on the host. Failure is reported as a negative return, and many cases check that a failing call
 * leaves the caller's buffer and any existing file as they were. The refusal hooks in
 * platform::testing make files or folders unwritable, and each test that sets them clears them at
 * its end.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/testing.h"
#include "support/drives.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDrives;

// Parent folders are created first so a test can place a file at any depth; binary mode keeps
// "\r\n" and embedded zero bytes exactly as given.
void putHostFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the platform call under test reads it.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The whole file as raw bytes; a missing file gives an empty string because the iterator over a
// failed stream is already at its end.
std::string hostBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every name in a host folder, to show that no temporary file is left behind.
std::vector<std::string> hostEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted so a comparison with an expected vector does not depend on the directory's iteration
    // order.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(LogicalPaths, MapDriveSeparatorsAndExistingComponentsWhateverTheirCase) {
    TempDrives drives;
    const std::string c = drives.host('c');
    const std::string e = drives.addDrive('e');
    fs::create_directories(c + "/Data/2024");
    fs::create_directories(c + "/ABC");
    fs::create_directories(c + "/abc");
    fs::create_directories(c + "/Mugello\xE8");  // a single-byte name that is not UTF-8

    // Each logical path with the host path it must map to; an empty host path means the mapping is
    // refused.
    struct Case {
        const char* logical;
        std::string host;
    } cases[] = {
        {"c:\\Data\\2024\\run.tdf", c + "/Data/2024/run.tdf"},
        {"C:\\data\\2024", c + "/Data/2024"},  // existing components found ignoring case
        {"c:\\DATA\\2024\\New\\Run.TDF",
         c + "/Data/2024/New/Run.TDF"},                // missing ones keep the program's case
        {"c:\\Abc", c + "/ABC"},                       // first match in name order
        {"c:\\MUGELLO\xE8\\x", c + "/Mugello\xE8/x"},  // bytes above ASCII kept as they are
        {"c:\\", c},
        {"c:", c},
        {"c:\\data\\x\\..\\2024\\", c + "/Data/2024"},
        {"c:/data/2024", c + "/Data/2024"},
        {"e:\\x.tdf", e + "/x.tdf"},
        {"c:\\..\\etc", ""},  // leaves the drive
        {"c:\\data\\..\\..\\etc\\passwd", ""},
        {"c:\\data\\2024\\../../../x", ""},
        {"d:\\x", ""},         // unmapped drive
        {"\\data\\2024", ""},  // no drive
        {"", ""},
    };
    // Streaming the logical path makes a failure name its case.
    for (const Case& k : cases) EXPECT_EQ(platform::hostPath(k.logical), k.host) << k.logical;

    // The reverse mapping writes the drive letter in lower case and separates components with
    // backslashes.
    EXPECT_EQ(platform::logicalPath(c + "/Data/2024/run.tdf"), "c:\\Data\\2024\\run.tdf");
    EXPECT_EQ(platform::logicalPath(c + "/"), "c:\\");
    EXPECT_EQ(platform::logicalPath(e + "/v/clip.mp4"), "e:\\v\\clip.mp4");
    EXPECT_EQ(platform::logicalPath(c + "x/elsewhere"), "");  // a sibling folder sharing the prefix
    EXPECT_EQ(platform::logicalPath("/"), "");
}

TEST(ByteImages, ShortOrMissingFilesLeaveTheRestOfTheBuffer) {
    TempDrives drives;
    putHostFile(drives.host() + "/cfg/Tcp.cfg", "abc");
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    // Every component differs in case from the host "cfg/Tcp.cfg" and the file is still found;
    // three bytes land in the buffer and the other five keep their 'x'.
    EXPECT_EQ(platform::readByteImage("c:\\CFG\\tcp.CFG", buf, sizeof buf), 3);
    EXPECT_EQ(std::string(buf, sizeof buf), "abcxxxxx");
    std::memset(buf, 'y', sizeof buf);
    EXPECT_LT(platform::readByteImage("c:\\cfg\\missing.cfg", buf, sizeof buf), 0);
    // A folder is refused like a missing file.
    EXPECT_LT(platform::readByteImage("c:\\cfg", buf, sizeof buf), 0);
    // Neither failed read touched the 'y' fill.
    EXPECT_EQ(std::string(buf, sizeof buf), "yyyyyyyy");

    putHostFile(drives.host() + "/cfg/Pilota\xE8.nam", "n");
    EXPECT_EQ(platform::readByteImage("c:\\cfg\\PILOTA\xE8.NAM", buf, sizeof buf), 1);
}

TEST(ByteImages, WholeWritesReplaceAndAppendsExtend) {
    TempDrives drives;
    const std::string dir = drives.host() + "/out";
    fs::create_directories(dir);
    EXPECT_EQ(platform::writeByteImage("c:\\out\\a.csv", "12345", 5), 5);
    // The second whole write replaces the five bytes, so the file holds only "xy" afterwards.
    EXPECT_EQ(platform::writeByteImage("c:\\out\\a.csv", "xy", 2), 2);
    EXPECT_EQ(hostBytes(dir + "/a.csv"), "xy");
    // The trailing true appends; the length of 3 includes the embedded zero byte, giving the five
    // bytes "xyz\0w".
    EXPECT_EQ(platform::writeByteImage("c:\\OUT\\A.CSV", "z\0w", 3, true), 3);
    EXPECT_EQ(hostBytes(dir + "/a.csv"), std::string("xyz\0w", 5));
    EXPECT_EQ(hostEntries(dir), std::vector<std::string>{"a.csv"});

    // A write never creates a missing folder, which the check below confirms.
    EXPECT_LT(platform::writeByteImage("c:\\nofolder\\a.csv", "x", 1), 0);
    EXPECT_LT(platform::writeByteImage("q:\\a.csv", "x", 1), 0);
    EXPECT_FALSE(fs::exists(drives.host() + "/nofolder"));
}

TEST(NumberArrays, ReadAnyWhiteSpaceAndReportShortFiles) {
    TempDrives drives;
    // Numbers separated by spaces, tabs, CRLF and an empty line, with a leading '+' and an
    // exponent: "+12e1" reads as 120.
    putHostFile(drives.host() + "/a.lin", " 1\t2.5\r\n-6.47 \r\n\r\n900\n\t+12e1 ");
    double values[6] = {0, 0, 0, 0, 0, -1};
    EXPECT_EQ(platform::readNumberArray("c:\\a.lin", values, 5), 5);
    // Only five numbers are in the file, so asking for six fails, yet the first five are still
    // stored and values[5] keeps its -1.
    EXPECT_LT(platform::readNumberArray("c:\\a.lin", values, 6), 0);
    const double expected[6] = {1, 2.5, -6.47, 900, 120, -1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(values[i], expected[i]) << i;

    // Into an int array the fractions are cut toward zero: 2.5 becomes 2 and -6.47 becomes -6.
    int ints[6] = {0, 0, 0, 0, 0, 7};
    EXPECT_LT(platform::readNumberArray("c:\\a.lin", ints, 6), 0);
    const int truncated[6] = {1, 2, -6, 900, 120, 7};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ints[i], truncated[i]) << i;

    // "oops" ends the read at the third value: 4 and 5 are stored, b[2] stays 0 and the call
    // fails.
    putHostFile(drives.host() + "/b.cfg", "4 5 oops 6");
    int b[3] = {0, 0, 0};
    EXPECT_LT(platform::readNumberArray("c:\\b.cfg", b, 3), 0);
    EXPECT_EQ(b[1], 5);
    EXPECT_EQ(b[2], 0);
    EXPECT_LT(platform::readNumberArray("c:\\missing.cfg", b, 1), 0);
}

TEST(NumberArrays, WriterTextIsGoldenAndReadsBackExactly) {
    TempDrives drives;
    const double doubles[] = {900, 12.5, -6.47, 100000, 0.1 + 0.2};
    // Two columns per row, tab-separated, each row ending "\r\n": five values make rows of 2, 2
    // and 1. Doubles use the shortest text that reads back exactly, so 0.1 + 0.2 prints as
    // 0.30000000000000004.
    EXPECT_EQ(platform::writeNumberArray("c:\\a.map", doubles, 5, 2), 5);
    EXPECT_EQ(hostBytes(drives.host() + "/a.map"), "900\t12.5\r\n-6.47\t100000\r\n0.30000000000000004\r\n");

    const int ints[] = {1, -2, 3};
    EXPECT_EQ(platform::writeNumberArray("c:\\a.cfg", ints, 3, 1), 3);
    EXPECT_EQ(hostBytes(drives.host() + "/a.cfg"), "1\r\n-2\r\n3\r\n");

    const double awkward[] = {1.0 / 3, -1e300, 1e-300, 123456789.123, 5e-7, -0.0, 4.5e15};
    constexpr int count = static_cast<int>(std::size(awkward));
    // Extreme magnitudes, a third and a negative zero in three columns must each read back equal
    // to what was written.
    EXPECT_EQ(platform::writeNumberArray("c:\\b.map", awkward, count, 3), count);
    double back[count] = {};
    EXPECT_EQ(platform::readNumberArray("c:\\b.map", back, count), count);
    for (int i = 0; i < count; ++i) EXPECT_EQ(back[i], awkward[i]) << i;

    // A column count of zero is refused.
    EXPECT_LT(platform::writeNumberArray("c:\\c.map", doubles, 5, 0), 0);
}

TEST(Streams, WordsAndDoublesAreLittleEndianAndShortReadsKeepTheRest) {
    TempDrives drives;
    const std::uint16_t words[] = {0x0102, 0xFFFE};
    // Words are stored low byte first: 0x0102 becomes the bytes 02 01.
    EXPECT_EQ(platform::writeWords("c:\\run.tdf", words, 2), 2);
    EXPECT_EQ(hostBytes(drives.host() + "/run.tdf"), std::string("\x02\x01\xFE\xFF", 4));

    putHostFile(drives.host() + "/odd.tdf", std::string("\x02\x01\xFE\xFF\x07", 5));
    std::uint16_t back[4] = {9, 9, 9, 9};
    EXPECT_EQ(platform::readWords("c:\\odd.tdf", back, 4), 2);  // the odd last byte is no word
    EXPECT_EQ(back[0], 0x0102);
    EXPECT_EQ(back[1], 0xFFFE);
    EXPECT_EQ(back[2], 9);
    EXPECT_LT(platform::readWords("c:\\none.tdf", back, 4), 0);

    const double values[] = {1.0, -2.5};
    EXPECT_EQ(platform::writeDoubles("c:\\run.gps", values, 2), 2);
    // Each double is its eight IEEE-754 bytes, low byte first.
    EXPECT_EQ(hostBytes(drives.host() + "/run.gps"),
              std::string("\0\0\0\0\0\0\xF0\x3F\0\0\0\0\0\0\x04\xC0", 16));
    double d[3] = {0, 0, 7};
    // Three asked for, two in the file: the result is 2 and d[2] keeps its 7.
    EXPECT_EQ(platform::readDoubles("c:\\RUN.GPS", d, 3), 2);
    EXPECT_EQ(d[0], 1.0);
    EXPECT_EQ(d[1], -2.5);
    EXPECT_EQ(d[2], 7);
}

TEST(FileOperations, RenameNeverOverwritesAndCopyDoes) {
    TempDrives drives;
    const std::string c = drives.host();
    putHostFile(c + "/run.tdf", "new");
    putHostFile(c + "/RUN.OLD", "backup");

    // The target "run.old" matches the existing "RUN.OLD" ignoring case, so the rename is refused
    // and both files keep their contents.
    EXPECT_LT(platform::renameFile("c:\\run.tdf", "c:\\run.old"), 0);
    EXPECT_EQ(hostBytes(c + "/run.tdf"), "new");
    EXPECT_EQ(hostBytes(c + "/RUN.OLD"), "backup");

    // Unlike rename, copy replaces an existing target.
    EXPECT_EQ(platform::copyFile("c:\\run.old", "c:\\run.tdf"), 0);
    EXPECT_EQ(hostBytes(c + "/run.tdf"), "backup");
    // A copy from a missing source fails and leaves the target unchanged.
    EXPECT_LT(platform::copyFile("c:\\none.old", "c:\\run.tdf"), 0);
    EXPECT_EQ(hostBytes(c + "/run.tdf"), "backup");

    EXPECT_EQ(platform::renameFile("c:\\run.tdf", "c:\\run2.tdf"), 0);
    EXPECT_EQ(hostBytes(c + "/run2.tdf"), "backup");
    // After the rename the source no longer exists, so a second rename of it fails.
    EXPECT_LT(platform::renameFile("c:\\run.tdf", "c:\\run3.tdf"), 0);
    // The listing shows "RUN.OLD" kept its host case through every call.
    EXPECT_EQ(hostEntries(c), (std::vector<std::string>{"RUN.OLD", "run2.tdf"}));
}

TEST(FileOperations, FoldersSizesAndPresence) {
    TempDrives drives;
    EXPECT_LT(platform::makeFolder("c:\\a\\b"), 0);  // one level only
    // makeFolders creates every missing level where makeFolder needs the parent to exist.
    EXPECT_EQ(platform::makeFolders("c:\\a\\b"), 0);
    EXPECT_EQ(platform::makeFolder("c:\\A\\B"), 0);  // existing, whatever the case
    EXPECT_TRUE(platform::folderExists("c:\\a\\B"));
    // fileExists is false for a folder, just as folderExists would be for a file.
    EXPECT_FALSE(platform::fileExists("c:\\a\\b"));

    putHostFile(drives.host() + "/a/b/x.dat", "12345");
    EXPECT_EQ(platform::fileSize("c:\\a\\b\\X.DAT"), 5);
    EXPECT_TRUE(platform::fileExists("c:\\a\\b\\x.dat"));
    // A readable file opens with a non-negative result; a folder is refused.
    EXPECT_GE(platform::testOpenRead("c:\\a\\b\\x.dat"), 0);
    EXPECT_LT(platform::testOpenRead("c:\\a\\b"), 0);
    EXPECT_EQ(platform::deleteFile("c:\\a\\b\\x.dat"), 0);
    EXPECT_LT(platform::fileSize("c:\\a\\b\\x.dat"), 0);
    EXPECT_LT(platform::deleteFile("c:\\a\\b\\x.dat"), 0);
    // deleteFile refuses a folder and leaves it in place.
    EXPECT_LT(platform::deleteFile("c:\\a\\b"), 0);
    EXPECT_TRUE(platform::folderExists("c:\\a\\b"));
}

TEST(FileOperations, ListingsAreInCaseInsensitiveNameOrder) {
    TempDrives drives;
    const std::string c = drives.host();
    for (const char* folder : {"gamma", "Delta", "beta", "Alpha", "dir.tdf"})
        fs::create_directories(c + "/" + folder);
    for (const char* file : {"RUN2.TDF", "run1.tdf", "notes.txt", "x.tdf.bak", "run10.tdf"})
        putHostFile(c + "/" + file, "");

    EXPECT_EQ(platform::listSubfolders("c:\\"),
              (std::vector<std::string>{"Alpha", "beta", "Delta", "dir.tdf", "gamma"}));
    // The pattern must match the whole name, so "x.tdf.bak" and the folder "dir.tdf" are left out;
    // names compare character by character, so "run10.tdf" sorts before "RUN2.TDF".
    EXPECT_EQ(platform::listFiles("c:\\", "*.tdf"),
              (std::vector<std::string>{"run1.tdf", "run10.tdf", "RUN2.TDF"}));
    // '?' stands for exactly one character, which drops "run10.tdf".
    EXPECT_EQ(platform::listFiles("c:\\", "run?.TDF"), (std::vector<std::string>{"run1.tdf", "RUN2.TDF"}));
    // "*.*" matches all five files and none of the five folders.
    EXPECT_EQ(platform::listFiles("c:\\", "*.*").size(), 5u);
    // A missing folder gives an empty list rather than an error.
    EXPECT_TRUE(platform::listFiles("c:\\missing", "*").empty());
}

// These helpers work on the logical string alone: an extension is only a dot inside the file name,
// so "data.v2" stays, and the root "c:\" has directory "c:" and an empty file name.
TEST(LogicalPaths, Helpers) {
    struct Case {
        const char* path;
        const char* directory;
        const char* fileName;
        const char* withoutExtension;
    } cases[] = {
        {"c:\\data.v2\\run.tdf", "c:\\data.v2", "run.tdf", "c:\\data.v2\\run"},
        {"c:\\data.v2\\run", "c:\\data.v2", "run", "c:\\data.v2\\run"},
        {"run.a.tdf", "", "run.a.tdf", "run.a"},
        {"c:\\", "c:", "", "c:\\"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(platform::pathDirectory(k.path), k.directory) << k.path;
        EXPECT_EQ(platform::pathFileName(k.path), k.fileName) << k.path;
        EXPECT_EQ(platform::pathWithoutExtension(k.path), k.withoutExtension) << k.path;
    }
    EXPECT_EQ(platform::joinPath("c:\\data", "run.tdf"), "c:\\data\\run.tdf");
    EXPECT_EQ(platform::joinPath("c:\\", "run.tdf"), "c:\\run.tdf");
    // An empty directory gives the bare name with no separator.
    EXPECT_EQ(platform::joinPath("", "run.tdf"), "run.tdf");
}

TEST(Readers, RefuseWhatIsNoFileAtOnce) {
    TempDrives drives;
    const std::string c = drives.host();
    // A reader opening this FIFO would wait for a writer that never comes, so the test would hang
    // unless each call refuses it before opening.
    ASSERT_EQ(::mkfifo((c + "/Tcp.cfg").c_str(), 0600), 0);  // nobody ever writes to it
    // Links to endless or empty device files: /dev/zero would never end a read, /dev/null gives no
    // data.
    fs::create_symlink("/dev/zero", c + "/zero.cfg");
    fs::create_symlink("/dev/null", c + "/null.rsi");
    fs::create_directories(c + "/folder.gpx");
    char buf[4] = {'k', 'k', 'k', 'k'};
    double numbers[2] = {7, 7};
    for (const char* path : {"c:\\Tcp.cfg", "c:\\zero.cfg", "c:\\null.rsi", "c:\\folder.gpx"}) {
        EXPECT_LT(platform::readByteImage(path, buf, sizeof buf), 0) << path;
        EXPECT_LT(platform::readNumberArray(path, numbers, 2), 0) << path;
        EXPECT_LT(platform::testOpenRead(path), 0) << path;
        EXPECT_LT(platform::readWords(path, reinterpret_cast<std::uint16_t*>(buf), 2), 0) << path;
    }
    // No refused read wrote into the buffers.
    EXPECT_EQ(std::string(buf, 4), "kkkk");
    EXPECT_EQ(numbers[1], 7);
    EXPECT_LT(platform::writeByteImage("c:\\Tcp.cfg", "x", 1), 0) << "a FIFO is not replaced either";
    EXPECT_TRUE(fs::is_fifo(c + "/Tcp.cfg"));
}

TEST(NumberArrays, AFileLargerThanItsFormatIsReadOnlyAsFarAsNeeded) {
    TempDrives drives;
    const std::string c = drives.host();
    putHostFile(c + "/a.cfg", "1 2 3 4 ");
    fs::resize_file(c + "/a.cfg", 8ull << 30);  // sparse: 8 GB of zero bytes after the numbers
    int values[3] = {};
    // Only three numbers are needed, so the read stops long before the gigabytes of zero bytes.
    EXPECT_EQ(platform::readNumberArray("c:\\a.cfg", values, 3), 3);
    EXPECT_EQ(values[2], 3);
    int more[5] = {};
    EXPECT_LT(platform::readNumberArray("c:\\a.cfg", more, 5), 0) << "zero bytes are no number";
    // The fourth number was stored before the zero bytes made the fifth fail.
    EXPECT_EQ(more[3], 4);
}

TEST(Writes, AFileTheUserMayNotWriteIsNeverReplaced) {
    TempDrives drives;
    const std::string dir = drives.host() + "/Run";
    putHostFile(dir + "/a.rsi", "old");
    // From here the file counts as one the user may not write, whatever case later paths use.
    platform::testing::refuseWriting("c:\\Run\\a.rsi");
    const std::uint16_t words[] = {1};
    EXPECT_LT(platform::writeByteImage("c:\\run\\A.RSI", "new", 3), 0);
    EXPECT_LT(platform::writeByteImage("c:\\Run\\a.rsi", "new", 3, true), 0);
    EXPECT_LT(platform::writeWords("c:\\Run\\a.rsi", words, 1), 0);
    // A copy onto the refused file, even from itself, is refused too.
    EXPECT_LT(platform::copyFile("c:\\Run\\a.rsi", "c:\\Run\\a.rsi"), 0);
    EXPECT_EQ(hostBytes(dir + "/a.rsi"), "old");
    EXPECT_EQ(platform::writeByteImage("c:\\Run\\b.rsi", "new", 3), 3) << "the folder still takes files";
    EXPECT_EQ(hostEntries(dir), (std::vector<std::string>{"a.rsi", "b.rsi"}));
    // Refusals persist across tests, so they are cleared here.
    platform::testing::clearFileRefusals();
}

TEST(Writes, AFolderRefusingNewFilesStillLetsAWritableFileBeSaved) {
    TempDrives drives;
    const std::string dir = drives.host() + "/Run";
    putHostFile(dir + "/a.rsi", "old contents");
    // The folder takes no new entries, yet a whole write of an existing file still succeeds, so
    // replacing its contents must not depend on creating a new file in that folder.
    platform::testing::refuseNewFiles("c:\\Run");
    EXPECT_EQ(platform::writeByteImage("c:\\Run\\a.rsi", "new", 3), 3);
    EXPECT_EQ(hostBytes(dir + "/a.rsi"), "new");
    const double values[] = {1.5};
    EXPECT_EQ(platform::writeNumberArray("c:\\Run\\a.rsi", values, 1, 1), 1);
    EXPECT_EQ(hostBytes(dir + "/a.rsi"), "1.5\r\n");
    EXPECT_LT(platform::writeByteImage("c:\\Run\\b.rsi", "new", 3), 0) << "a new file needs the folder";
    // An append that would create c.csv is refused like a whole write.
    EXPECT_LT(platform::writeByteImage("c:\\Run\\c.csv", "x", 1, true), 0);
    EXPECT_EQ(hostEntries(dir), std::vector<std::string>{"a.rsi"});
    platform::testing::clearFileRefusals();
}

TEST(LogicalPaths, DriveLinksMapOtherLettersWhileTheirFolderExists) {
    TempDrives drives;
    // A folder of links, each named by a drive letter and pointing at that drive's root.
    const std::string links = drives.driveLinks();
    QTemporaryDir stick, other;
    // canonical resolves any links in the temporary path so it compares equal to the root that
    // driveRoot reports.
    const std::string stickPath = fs::canonical(stick.path().toStdString()).string();
    fs::create_directories(stickPath + "/MORVEX/QUORVIST/data");
    fs::create_directory_symlink(stickPath, links + "/D");
    // E points at a folder that does not exist.
    fs::create_directory_symlink(links + "/missing", links + "/E");
    // A link for a letter the drive table already maps is ignored, as checked below.
    fs::create_directory_symlink(other.path().toStdString(), links + "/c");

    EXPECT_EQ(platform::driveRoot('d'), stickPath);
    EXPECT_EQ(platform::hostPath("D:\\morvex\\QUORVIST\\data"), stickPath + "/MORVEX/QUORVIST/data");
    EXPECT_TRUE(platform::folderExists("d:\\MORVEX\\QUORVIST\\data"));
    EXPECT_EQ(platform::logicalPath(stickPath + "/MORVEX"), "d:\\MORVEX");
    EXPECT_EQ(platform::logicalPath(links + "/D/MORVEX/QUORVIST"), "d:\\MORVEX\\QUORVIST")
        << "through the link";
    EXPECT_EQ(platform::hostPath("e:\\x"), "") << "a stick that is not there leaves its drive unmapped";
    EXPECT_EQ(platform::hostPath("c:\\x"), drives.host() + "/x") << "the drive table wins over a link";
    EXPECT_EQ(platform::hostPath("f:\\x"), "");

    // Once the drive roots are cleared, the linked letter no longer maps.
    platform::clearDriveRoots();
    EXPECT_EQ(platform::hostPath("d:\\x"), "") << "no links folder, no linked drive";
}

}  // namespace
