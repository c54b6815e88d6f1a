// Reading back a PDF the program printed, with the poppler tools: its pages, its text and its pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct PdfInfo {
    int pages = 0;
    double width = 0, height = 0;  // the first page, in points
};
PdfInfo pdfInfo(const std::string& pdf);
// The text of every page, laid out as on the page; "" when the file cannot be read.
std::string pdfText(const std::string& pdf);

// The pictures placed on the pages, as pdfimages lists them (soft masks left out).
struct PdfImage {
    int width = 0, height = 0;
    std::string encoding;  // "jpeg" (lossy DCT), "image" (lossless), ...
    int xPpi = 0;          // the picture's pixels to an inch of the page, across
};
std::vector<PdfImage> pdfImages(const std::string& pdf);

// The first page as pixels at `dpi`.
struct PdfPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row
    int at(int x, int y) const { return int(pixels[std::size_t(y) * width + x]); }
    // Pixels within `tolerance` of `colour` in each channel.
    int count(int colour, int tolerance = 0) const;
};
PdfPicture pdfPicture(const std::string& pdf, int dpi);

// Where a printed panel lies on the page: the box around every pixel that is not white.
struct PageBox {
    int left = 0, top = 0, width = 0, height = 0;
};
PageBox printedBox(const PdfPicture& page);
// Where a point lies on a page where `panel` printed whole in `box`, at the bottom of what is printed (a
// heading may stand above it), and the page pixels per screen pixel; scale 0 when the panel or the print is
// not found.
struct PagePoint {
    int x = 0, y = 0;
    double scale = 0;
};
// A point in pixels of the panel's window.
PagePoint pagePoint(const PageBox& box, int panel, double x, double y);
// The point at fractions (fx, fy) of a control's rectangle.
PagePoint pagePoint(const PdfPicture& page, int panel, int control, double fx, double fy);
// The colour most pixels show around the point at fractions (fx, fy) of a control's rectangle, on a page
// where `panel` printed whole, at the bottom of what is printed (a heading may stand above it); -1 outside
// the page.
int printedColour(const PdfPicture& page, int panel, int control, double fx, double fy);

}  // namespace testsupport
