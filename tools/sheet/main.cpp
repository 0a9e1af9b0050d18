// The gallery's picture tool (tools/gallery runs it):
//
//   gallery_sheet --car-names                   the showroom's cars, one name a line
//   gallery_sheet --sheet OUT.png LIST [COLUMNS] one labelled contact sheet; LIST has a line
//                                               "label<TAB>picture.png" a tile
//   gallery_sheet --small IN.png OUT.png WIDTH  a smaller copy, its aspect kept
//
// Exit 0 when the PNG was written (a sheet with a missing picture shows a dark tile, says so
// and exits 1), 2 on a bad command line.
#include "content/CarModels.h"
#include "platform/window/FontSet.h"
#include "tools/sheet/ContactSheet.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

constexpr int tileWidth = 256;
constexpr int tileHeight = 144;

int usage() {
    std::cerr << "usage: gallery_sheet --car-names | --sheet OUT.png LIST [COLUMNS] | --small "
                 "IN.png OUT.png WIDTH\n";
    return 2;
}

int carNames() {
    for (int i = 0; i < rr::CarModels::count; ++i)
        std::cout << rr::CarModels::name(i) << "\n";
    return 0;
}

int sheet(const std::string& out, const std::string& list, int columns) {
    std::ifstream in(list);
    if (!in) {
        std::cerr << "gallery_sheet: cannot read " << list << "\n";
        return 2;
    }
    rr::ContactSheet sheet(columns, tileWidth, tileHeight, rr::FontSet::defaultPath);
    int missing = 0;
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        if (line.empty() || tab == std::string::npos)
            continue;
        const std::string path = line.substr(tab + 1);
        const rr::ContactSheet::Picture picture = rr::ContactSheet::load(path);
        if (!picture.valid()) {
            std::cerr << "gallery_sheet: no picture in " << path << "\n";
            ++missing;
        }
        sheet.add(picture, line.substr(0, tab));
    }
    if (!sheet.error().empty())
        std::cerr << "gallery_sheet: " << sheet.error() << "\n";
    if (!rr::ContactSheet::save(sheet.sheet(), out)) {
        std::cerr << "gallery_sheet: cannot write " << out << "\n";
        return 1;
    }
    std::cout << out << ": " << sheet.tiles() << " tiles\n";
    return missing == 0 && sheet.error().empty() ? 0 : 1;
}

int small(const std::string& from, const std::string& out, int width) {
    const rr::ContactSheet::Picture picture = rr::ContactSheet::load(from);
    if (!picture.valid() || width <= 0) {
        std::cerr << "gallery_sheet: no picture in " << from << "\n";
        return 1;
    }
    const int height = picture.height * width / picture.width;
    return rr::ContactSheet::save(rr::ContactSheet::fit(picture, width, height), out) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "--car-names" && argc == 2)
        return carNames();
    if (what == "--sheet" && (argc == 4 || argc == 5))
        return sheet(argv[2], argv[3], argc == 5 ? std::atoi(argv[4]) : 10);
    if (what == "--small" && argc == 5)
        return small(argv[2], argv[3], std::atoi(argv[4]));
    return usage();
}
