// classlib/draw/error_box.cpp: layout, keys, clicks and painting of the in-window error box.
#include "classlib/draw/error_box.h"

#include <algorithm>
#include <vector>

#include "classlib/base/keys.h"
#include "classlib/draw/text.h"
#include "classlib/classlib.h"

namespace classlib::draw {
namespace {

constexpr std::uint32_t kTitleBar = 0x800000, kTitleText = 0xFFFFFF, kRed = 0x0000D0;
constexpr int kTitleHeight = 18, kPad = 12, kIcon = 32, kButtonW = 75, kButtonH = 23, kMaxColumns = 60;

// The message broken at spaces into lines of at most kMaxColumns characters.
std::vector<std::string> Wrap(const std::string& message) {
    std::vector<std::string> lines;
    std::string line, word;
    auto flush_word = [&] {
        while (word.size() > static_cast<std::size_t>(kMaxColumns)) {
            if (!line.empty()) lines.push_back(line), line.clear();
            lines.push_back(word.substr(0, kMaxColumns));
            word.erase(0, kMaxColumns);
        }
        if (word.empty()) return;
        if (!line.empty() && line.size() + 1 + word.size() > static_cast<std::size_t>(kMaxColumns))
            lines.push_back(line), line.clear();
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char c : message) {
        if (c == '\n') {
            flush_word();
            lines.push_back(line);
            line.clear();
        } else if (c == ' ') {
            flush_word();
        } else {
            word += c;
        }
    }
    flush_word();
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

// The error sign: a red disc with a white cross.
void ErrorIcon(Framebuffer& fb, int x, int y) {
    const int r = kIcon / 2;
    for (int dy = 0; dy < kIcon; ++dy)
        for (int dx = 0; dx < kIcon; ++dx) {
            const int cx = 2 * dx - kIcon + 1, cy = 2 * dy - kIcon + 1;  // doubled, centred
            if (cx * cx + cy * cy > 4 * r * r) continue;
            const int ax = std::abs(cx - cy), bx = std::abs(cx + cy);
            const bool cross = (ax < 5 || bx < 5) && std::abs(cx) < 2 * r - 12 && std::abs(cy) < 2 * r - 12;
            Fill(fb, {x + dx, y + dy, 1, 1}, cross ? kHighlight : kRed);
        }
}

}  // namespace

bool ErrorBoxes::Push(std::string title, std::string message, std::string about) {
    if (!about.empty()) {
        const auto same = std::find_if(boxes_.begin(), boxes_.end(), [&](const Box& b) { return b.about == about; });
        if (same != boxes_.end()) {
            if (same->title == title && same->message == message) return false;
            same->title = std::move(title);
            same->message = std::move(message);
            ++stamp_;
            return true;
        }
    }
    boxes_.push_back({std::move(title), std::move(message), std::move(about)});
    ++stamp_;
    return true;
}

void ErrorBoxes::Close() {
    if (boxes_.empty()) return;
    boxes_.pop_front();
    ++stamp_;
}

void ErrorBoxes::KeyDown(std::uint16_t key) {
    if (key == VK_RETURN || key == VK_SPACE || key == VK_ESCAPE) Close();
}

bool ErrorBoxes::Click(int x, int y, int width, int height) {
    if (!IsOpen()) return false;
    if (OkButton(width, height).Contains(x, y)) Close();
    return true;  // modal: the form sees no click while a box is open
}

Rect ErrorBoxes::Frame(int width, int height) const {
    if (!IsOpen()) return {0, 0, 0, 0};
    int text_w = 0;
    const auto lines = Wrap(Current().message);
    for (const auto& line : lines) text_w = std::max(text_w, TextWidth(line));
    const int text_h = static_cast<int>(lines.size()) * kLineHeight;
    const int w = std::max({kPad + kIcon + kPad + text_w + kPad, TextWidth(Current().title) + 2 * kPad, 180});
    const int h = kTitleHeight + kPad + std::max(kIcon, text_h) + kPad + kButtonH + kPad;
    return {(width - w) / 2, (height - h) / 2, w, h};
}

Rect ErrorBoxes::OkButton(int width, int height) const {
    const Rect f = Frame(width, height);
    return {f.x + (f.w - kButtonW) / 2, f.y + f.h - kPad - kButtonH, kButtonW, kButtonH};
}

void ErrorBoxes::Draw(Framebuffer& fb) const {
    if (!IsOpen()) return;
    const Rect f = Frame(fb.width, fb.height);
    Raised(fb, f, Edge::Button);
    Fill(fb, {f.x + 3, f.y + 3, f.w - 6, kTitleHeight - 3}, kTitleBar);
    DrawText(fb, f.x + 7, f.y + 7, Current().title, kTitleText);

    const auto lines = Wrap(Current().message);
    const int text_h = static_cast<int>(lines.size()) * kLineHeight;
    const int body = f.y + kTitleHeight + kPad;
    ErrorIcon(fb, f.x + kPad, body + std::max(0, (text_h - kIcon) / 2));
    int y = body + std::max(0, (kIcon - text_h) / 2) + 2;
    for (const auto& line : lines) {
        DrawText(fb, f.x + kPad + kIcon + kPad, y, line, kText);
        y += kLineHeight;
    }

    const Rect ok = OkButton(fb.width, fb.height);
    Fill(fb, {ok.x - 1, ok.y - 1, ok.w + 2, ok.h + 2}, kText);  // the default button's frame
    Raised(fb, ok, Edge::Button);
    DrawText(fb, ok.x + (ok.w - TextWidth("OK")) / 2, ok.y + (ok.h - 7) / 2, "OK", kText);
}

ErrorBoxes& WindowErrorBoxes() {
    static ErrorBoxes boxes;
    return boxes;
}

}  // namespace classlib::draw
