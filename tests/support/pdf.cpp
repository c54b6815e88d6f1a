/*
 * Reads back a printed PDF by running the poppler command-line tools through a shell and parsing
 * what they print. It gets the page count and size, the laid-out text, the list of embedded
 * images, and the first page as RGB pixels. printedBox then finds the bounding box of the
 * non-white pixels. pagePoint maps a point in a panel's window onto that box by scaling the
 * window's width to the box's width, and printedColour samples the most common colour around such
 * a point. A missing tool or an unreadable file gives empty results, not an error.
 */
#include "support/pdf.h"

#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/testing.h"

namespace testsupport {

namespace {

// Returns everything the command wrote to standard output, or an empty string if the pipe cannot
// be opened.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

std::string quoted(const std::string& path) {
    std::string q = "'";
    // Single-quotes a path for the shell. Each quote inside becomes '\'' (close, escaped quote,
    // reopen), so a'b becomes 'a'\''b'.
    for (char c : path) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

PdfInfo pdfInfo(const std::string& pdf) {
    PdfInfo info;
    std::istringstream lines(run("pdfinfo " + quoted(pdf) + " 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        // Offsets 6 and 10 skip the "Pages:" and "Page size:" labels; a line such as "Page size:
        // 595.276 x 841.89 pts" fills width and height.
        if (line.starts_with("Pages:")) info.pages = std::atoi(line.c_str() + 6);
        if (line.starts_with("Page size:")) std::sscanf(line.c_str() + 10, " %lf x %lf", &info.width, &info.height);
    }
    return info;
}

std::string pdfText(const std::string& pdf) { return run("pdftotext -layout " + quoted(pdf) + " - 2>/dev/null"); }

std::vector<PdfImage> pdfImages(const std::string& pdf) {
    std::vector<PdfImage> images;
    std::istringstream lines(run("pdfimages -list " + quoted(pdf) + " 2>/dev/null"));
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        int page = 0, num = 0, comp = 0, bpc = 0, object = 0, generation = 0;
        std::string type, colour, interpolate;
        PdfImage image;
        // Heading and separator lines fail the numeric reads and are skipped. The object ID column
        // holds two numbers, read into object and generation, before x-ppi.
        if (!(fields >> page >> num >> type >> image.width >> image.height >> colour >> comp >> bpc >>
              image.encoding >> interpolate >> object >> generation >> image.xPpi))
            continue;  // the heading lines
        // Soft masks appear as rows of their own and are dropped.
        if (type != "smask") images.push_back(image);
    }
    return images;
}

int PdfPicture::count(int colour, int tolerance) const {
    // Compares one 8-bit channel at the given shift; with tolerance 2, a red channel of 0x7E
    // matches a wanted 0x80.
    auto near = [&](std::uint32_t p, int shift) { return std::abs(int((p >> shift) & 0xFF) - ((colour >> shift) & 0xFF)) <= tolerance; };
    int n = 0;
    for (std::uint32_t p : pixels) n += near(p, 16) && near(p, 8) && near(p, 0);
    return n;
}

PdfPicture pdfPicture(const std::string& pdf, int dpi) {
    // One binary PPM: "P6 width height 255", then RGB triplets.
    const std::string ppm = run("pdftoppm -f 1 -l 1 -r " + std::to_string(dpi) + " " + quoted(pdf) + " 2>/dev/null");
    PdfPicture picture;
    std::istringstream in(ppm);
    std::string magic;
    int max = 0;
    in >> magic >> picture.width >> picture.height >> max;
    // Consumes the single whitespace byte after the header, so the pixel data starts at the next
    // byte.
    in.get();
    // Only P6 with 8 bits per channel is parsed; any other header gives an empty picture.
    if (magic != "P6" || picture.width <= 0 || picture.height <= 0 || max != 255) return {};
    picture.pixels.resize(std::size_t(picture.width) * picture.height);
    for (auto& p : picture.pixels) {
        unsigned char rgb[3] = {};
        in.read(reinterpret_cast<char*>(rgb), 3);
        p = (std::uint32_t(rgb[0]) << 16) | (std::uint32_t(rgb[1]) << 8) | rgb[2];
    }
    // A short read leaves the stream failed, and the whole picture is then discarded rather than
    // returned partly filled.
    if (!in) return {};
    return picture;
}

PageBox printedBox(const PdfPicture& page) {
    // Starts with an inverted box, so the first non-white pixel sets all four edges. If right is
    // still -1, the page is blank and an empty box is returned.
    int left = page.width, top = page.height, right = -1, bottom = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y) != 0xFFFFFF) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // Non-white pixels from x 10 to x 19 give left 10 and width 10.
    return right < 0 ? PageBox{} : PageBox{left, top, right - left + 1, bottom - top + 1};
}

PagePoint pagePoint(const PageBox& box, int panel, double x, double y) {
    auto* window = static_cast<QWidget*>(platform::testing::panelWidget(panel));
    if (!window || window->width() == 0 || box.width == 0) return {};
    PagePoint p;
    // Maps the window's width onto the box's width: a 400-pixel window printed 800 pixels wide
    // gives scale 2.
    p.scale = double(box.width) / window->width();
    p.x = box.left + int(x * p.scale);
    // Vertical positions are measured up from the box's bottom, so a heading printed above the
    // panel does not shift them. With box top 100, height 900, window height 300, y 250 and scale
    // 2, the point lands at 100 + 900 - 100 = 900.
    p.y = box.top + box.height - int((window->height() - y) * p.scale);
    return p;
}

PagePoint pagePoint(const PdfPicture& page, int panel, int control, double fx, double fy) {
    auto* window = static_cast<QWidget*>(platform::testing::panelWidget(panel));
    auto* widget = static_cast<QWidget*>(platform::testing::controlWidget(panel, control));
    if (!window || !widget) return {};
    const QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return pagePoint(printedBox(page), panel, r.left() + fx * r.width(), r.top() + fy * r.height());
}

int printedColour(const PdfPicture& page, int panel, int control, double fx, double fy) {
    const PagePoint at = pagePoint(page, panel, control, fx, fy);
    // Scale 0 means the panel or the print was not found.
    if (at.scale == 0) return -1;
    const int cx = at.x, cy = at.y;
    std::map<int, int> seen;
    // Samples a 9 by 9 square centred on the point and clipped to the page, so the fill colour
    // outvotes stray edge pixels.
    for (int y = cy - 4; y <= cy + 4; ++y)
        for (int x = cx - 4; x <= cx + 4; ++x)
            if (x >= 0 && y >= 0 && x < page.width && y < page.height) ++seen[page.at(x, y)];
    if (seen.empty()) return -1;
    // When counts tie, the smallest colour value wins, because max_element keeps the first maximum
    // and the map is in ascending order.
    return std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

}  // namespace testsupport
