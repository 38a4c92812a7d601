// tools/assets/bitmap_lists.cpp: writes each program's bitmaps, in the order its start opens them,
// as JSON for the page's loader, which decodes them one a task before the program starts.
//
//   bitmap_lists FILE    writes FILE; run by the browser build before it packs the bitmaps
#include <cstdio>
#include <string>
#include <vector>

#include "game/Bitmaps.h"
#include "pedrow/Bitmaps.h"

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string List(const std::vector<std::string>& files) {
    std::string out = "[";
    for (std::size_t i = 0; i < files.size(); ++i) out += (i > 0 ? ", " : "") + Quoted(files[i]);
    return out + "]";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bitmap_lists FILE\n");
        return 2;
    }
    const std::string json =
        "{\"game\": " + List(GameBitmapFiles()) + ",\n \"pedrow\": " + List(PedrowBitmapFiles()) + "}\n";
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(json.data(), 1, json.size(), out) != json.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "bitmap_lists: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
