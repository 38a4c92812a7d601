// tests/classlib/paint_test.cpp: the library's own painting: both ways of a raised edge pixel for
// pixel, and fills clipped to the buffer however they lie or however small they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/base/paint.h"

namespace {

// The buffer as rows of letters: H highlight, F face, S shadow, D dark shadow, . background.
std::vector<std::string> Letters(const classlib::Framebuffer& fb) {
    std::vector<std::string> rows;
    for (int y = 0; y < fb.height; ++y) {
        std::string row;
        for (int x = 0; x < fb.width; ++x) {
            const std::uint32_t c = fb.At(x, y);
            row += c == classlib::kHighlight    ? 'H'
                   : c == classlib::kFace       ? 'F'
                   : c == classlib::kShadow     ? 'S'
                   : c == classlib::kDarkShadow ? 'D'
                   : c == 0x123456         ? '.'
                                           : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

classlib::Framebuffer Blank(int w, int h) { return {w, h, 0x123456}; }

TEST(Raised, BothEdgesPixelForPixel) {
    struct Case {
        const char* name;
        classlib::Edge edge;
        classlib::Rect r;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"button",
         classlib::Edge::Button,
         {1, 1, 6, 5},
         {"........", ".HHHHHD.", ".HFFFSD.", ".HFFFSD.", ".HSSSSD.", ".DDDDDD.", "........"}},
        {"scroll bar part",
         classlib::Edge::ScrollPart,
         {1, 1, 6, 5},
         {"........", ".FFFFFD.", ".FHHHSD.", ".FHFFSD.", ".FSSSSD.", ".DDDDDD.", "........"}},
        // Cut by the buffer's corner: what lies inside is painted as it would be.
        {"clipped",
         classlib::Edge::Button,
         {-2, -1, 6, 5},
         {"FFSD....", "FFSD....", "SSSD....", "DDDD....", "........", "........", "........"}},
        // Too small for an inside: the outer lines alone, and nothing beside them.
        {"two by two",
         classlib::Edge::ScrollPart,
         {2, 1, 2, 2},
         {"........", "..FD....", "..DD....", "........", "........", "........", "........"}},
        {"no size",
         classlib::Edge::Button,
         {2, 1, 0, 3},
         {"........", "........", "........", "........", "........", "........", "........"}},
    };
    for (const auto& c : cases) {
        classlib::Framebuffer fb = Blank(8, 7);
        classlib::Raised(fb, c.r, c.edge);
        EXPECT_EQ(Letters(fb), c.expected) << c.name;
    }
}

TEST(Fill, PaintsOnlyInsideTheBuffer) {
    struct Case {
        classlib::Rect r;
        int painted;
    };
    const Case cases[] = {
        {{1, 1, 2, 2}, 4},     {{-5, -5, 7, 7}, 4},  // over the top-left corner
        {{3, 2, 100, 100}, 2},                       // past the bottom-right corner
        {{1, 1, -3, 2}, 0},                          // negative sizes paint nothing
        {{1, 1, 2, -3}, 0},    {{-10, 0, 5, 3}, 0},  // wholly outside
        {{5, 5, 1, 1}, 0},
    };
    for (const auto& c : cases) {
        classlib::Framebuffer fb = Blank(5, 3);
        classlib::Fill(fb, c.r, classlib::kFace);
        int painted = 0;
        for (std::uint32_t p : fb.pixels) painted += p == classlib::kFace;
        EXPECT_EQ(painted, c.painted) << c.r.x << "," << c.r.y << " " << c.r.w << "x" << c.r.h;
    }
}

}  // namespace
