#include "support/pdf.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

namespace {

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
    for (char c : path) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

PdfInfo pdfInfo(const std::string& pdf) {
    PdfInfo info;
    std::istringstream lines(run("pdfinfo " + quoted(pdf) + " 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("Pages:")) info.pages = std::atoi(line.c_str() + 6);
        if (line.starts_with("Page size:")) std::sscanf(line.c_str() + 10, " %lf x %lf", &info.width, &info.height);
    }
    return info;
}

std::string pdfText(const std::string& pdf) { return run("pdftotext -layout " + quoted(pdf) + " - 2>/dev/null"); }

int PdfPicture::count(int colour, int tolerance) const {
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
    in.get();
    if (magic != "P6" || picture.width <= 0 || picture.height <= 0 || max != 255) return {};
    picture.pixels.resize(std::size_t(picture.width) * picture.height);
    for (auto& p : picture.pixels) {
        unsigned char rgb[3] = {};
        in.read(reinterpret_cast<char*>(rgb), 3);
        p = (std::uint32_t(rgb[0]) << 16) | (std::uint32_t(rgb[1]) << 8) | rgb[2];
    }
    if (!in) return {};
    return picture;
}

}  // namespace testsupport
