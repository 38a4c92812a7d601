// classlib/draw/error_box.h: the platform's error box drawn inside the window, for exceptions raised while
// the message loop runs. It is modal for the keyboard but not for the loop: ticks go on and the
// picture keeps changing under it. Boxes raised while one is open wait their turn; one about the
// same thing as a box still open or waiting (--dev's reload of one file) takes that box's place.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "classlib/base/paint.h"
#include "classlib/classlib.h"

namespace classlib::draw {

class ErrorBoxes {
public:
    struct Box {
        std::string title;
        std::string message;
        std::string about;  // what the box is about (a file, a folder); empty: a box of its own
    };

    // A new box, after those open or waiting. With `about` given and a box about the same still
    // open or waiting, that box says `message` instead and no box is added. Returns false when
    // that box said exactly this already. Called by a window backend's ShowErrorBox while its
    // loop runs, and by the loop for --dev's reload failures.
    bool Push(std::string title, std::string message, std::string about = {});

    bool IsOpen() const { return !boxes_.empty(); }
    const Box& Current() const { return boxes_.front(); }
    std::size_t Waiting() const { return boxes_.size(); }

    // A key pressed while a box is open: Enter, Space and Escape press OK and close it; every
    // other key is taken by the box. Called by the loop instead of the form's OnKeyDown.
    void KeyDown(std::uint16_t key);

    // A click at client pixel (x, y) of a client area of width x height: OK closes the box.
    // Returns true if the click was on the box (the form must not see it).
    bool Click(int x, int y, int width, int height);

    // Where the open box and its OK button lie in a client area of the given size.
    Rect Frame(int width, int height) const;
    Rect OkButton(int width, int height) const;

    // Draws the open box, if any, over the picture. Called by Compose last.
    void Draw(Framebuffer& fb) const;

    // Changes whenever what Draw shows changes. Mixed into the scene stamp.
    std::uint64_t Stamp() const { return stamp_; }

private:
    void Close();
    std::deque<Box> boxes_;
    std::uint64_t stamp_ = 0;
};

// The application's one set of in-window error boxes.
ErrorBoxes& WindowErrorBoxes();

}  // namespace classlib::draw
