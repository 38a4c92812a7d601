// classlib/forms/forms.h: the stand-in class library: components, forms, images, timers, the application.
//
// A program's units include this header and work with the class library's own names (TForm,
// TImage, TTimer, Application). Nothing here knows the program; nothing here includes SDL. The
// message loop comes from the runtime, which a backend chosen at link time drives (backend.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "classlib/base/event.h"
#include "classlib/base/exception.h"
#include "classlib/forms/bitmap.h"
#include "classlib/forms/picture_cache.h"
#include "classlib/classlib.h"

namespace classlib::forms {

using Word = std::uint16_t;

// 0x00BBGGRR, red in the low byte.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBtnFace = 0xF0F0F0;
inline constexpr TColor clWindowText = 0x000000;

// Modifier and mouse-button state passed with key events.
enum TShiftFlag : std::uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = std::uint8_t;

class TObject {
public:
    virtual ~TObject() = default;
};

// A component owns the components created with it as owner and frees them, newest first,
// when it is destroyed.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const std::vector<TComponent*>& Components() const { return components_; }

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;

class TWinControl;
class TControl;

// `Parent` of a control: assigning a parent appends the control to that parent's drawing
// list, so controls parented later are drawn over earlier ones.
class TParentProperty {
public:
    explicit TParentProperty(TControl* self) : self_(self) {}
    TParentProperty& operator=(TWinControl* parent);
    operator TWinControl*() const { return parent_; }
    TWinControl* operator->() const { return parent_; }

private:
    TControl* self_;
    TWinControl* parent_ = nullptr;
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TParentProperty Parent{this};
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = true;
};

class TWinControl : public TControl {
public:
    using TControl::TControl;
    ~TWinControl() override;

    // Child controls in drawing order, bottom first.
    const std::vector<TControl*>& Controls() const { return controls_; }

private:
    friend class TParentProperty;
    friend class TControl;
    std::vector<TControl*> controls_;
};

// A picture holding one bitmap, loaded from a Windows BMP file. Pictures loaded from the same
// unchanged file share one decoded copy (see picture_cache.h).
class TPicture {
public:
    TPicture();
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // Reads the file; a relative name is resolved against the working directory.
    // Throws Exception "Cannot open file <name>" or "Bitmap image is not valid", and then keeps
    // what it held before.
    void LoadFromFile(const std::string& FileName);
    // The absolute path of the file the picture was last loaded from; empty before that. Read
    // by the live reload (runtime/dev/live_reload.h) to find the pictures a changed file feeds.
    const std::string& SourceFile() const { return source_file_; }
    // Puts in a picture decoded again from SourceFile(). Called by the live reload only.
    void Replace(std::shared_ptr<const DecodedPicture> decoded) { decoded_ = std::move(decoded); }
    // Every picture alive now, in creation order.
    static const std::vector<TPicture*>& All();
    const Bitmap& Graphic() const;
    bool Empty() const { return Graphic().Empty(); }
    // The decoded picture itself, null before the first successful load. The compositor keeps
    // it to tell whether what an image shows has changed.
    const std::shared_ptr<const DecodedPicture>& Decoded() const { return decoded_; }

private:
    std::shared_ptr<const DecodedPicture> decoded_;
    std::string source_file_;
};

// The pixels the form read through Canvas->Pixels since the last tick began, kept only while
// Enabled (the --dev block-map view turns it on); otherwise reading costs one test of a flag.
// The application clears it as each tick starts; the block-map view draws what it holds.
struct PixelReads {
    struct Read {
        const TPicture* picture;
        int x, y;
    };
    static inline bool Enabled = false;
    static inline std::vector<Read> Reads;
    // Every picture ever read while Enabled: the hidden images the rules look at.
    static inline std::vector<const TPicture*> ReadFrom;
    static void Note(const TPicture* picture, int x, int y);
    static void Clear() { Reads.clear(); }
};

// `Canvas->Pixels[x][y]` of an image: the picture's colour there, 0xFFFFFFFF outside it.
class TCanvas {
public:
    explicit TCanvas(const TPicture* picture) : Pixels{picture} {}

    class Column {
    public:
        Column(const TPicture* p, int x) : picture_(p), x_(x) {}
        TColor operator[](int y) const {
            if (PixelReads::Enabled) PixelReads::Note(picture_, x_, y);
            return picture_->Graphic().Pixel(x_, y);
        }
    private:
        const TPicture* picture_;
        int x_;
    };
    struct PixelsProperty {
        const TPicture* picture;
        Column operator[](int x) const { return Column(picture, x); }
    };
    const PixelsProperty Pixels;
};

class TImage : public TControl {
public:
    explicit TImage(TComponent* AOwner);

    std::unique_ptr<TPicture> Picture = std::make_unique<TPicture>();
    std::unique_ptr<TCanvas> Canvas = std::make_unique<TCanvas>(Picture.get());
    bool AutoSize = false;
    bool Transparent = false;

    // The size the image covers on screen: its picture's size with AutoSize, else Width by
    // Height clipped to the picture.
    int DrawWidth() const;
    int DrawHeight() const;
};

// Calls OnTimer every Interval milliseconds from the message loop while Enabled; never with
// Interval 0. A new Interval takes effect at once: the next tick falls one new interval later.
class TTimer : public TComponent {
public:
    using TComponent::TComponent;
    unsigned Interval = 1000;
    bool Enabled = true;
    TNotifyEvent OnTimer;
};

// One of a form's automatic scroll bars: how far it is scrolled and over what range. The form's
// scroll code (classlib/forms/scrollbar.h) keeps these; a program's code leaves them alone.
struct TControlScrollBar {
    int Position = 0;    // pixels scrolled from the origin
    int Range = 0;       // extent of the visible controls, measured from the origin
    bool Shown = false;  // a bar is on screen for this direction
    int Increment = 8;   // what an arrow click scrolls
};

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    std::string Caption;
    TColor Color = clBtnFace;
    bool AlphaBlend = false;
    TColor TransparentColorValue = 0;
    TNotifyEvent OnCreate;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    bool AutoScroll = true;
    TControlScrollBar HorzScrollBar;
    TControlScrollBar VertScrollBar;

    // False once OnCreate has failed: the scene is incomplete, so the form's key and timer
    // handlers are no longer called (they would reach controls that were never created).
    bool CreatedWhole = true;
};

// A small picture with up to 16 colours, stored as text: one palette index (hex digit) per
// pixel, rows top first; index 0 is see-through. The application icon is one.
struct IconResource {
    int size;
    const char* pixels;
    std::uint32_t palette[16];  // 0x00BBGGRR

    // Pixel (x, y) as 0xAARRGGBB: fully transparent where see-through, else opaque. Used by the
    // window backend for the window's icon and by the build for the installed icon files.
    std::uint32_t Argb(int x, int y) const;
};

// One of the program's file-scope world variables: where it lies and how many bytes it takes.
// The program lists them for the runtime, whose practice snapshots copy them all.
struct WorldVariable {
    void* address;
    std::size_t size;
};

// Told of an event just before the form's handler for it runs: the dispatch's caller passes
// one to hear the events that reach the form (and only those), in order.
using EventHeard = std::function<void(const FormEvent&)>;

class TApplication : public TComponent {
public:
    TApplication() : TComponent(nullptr) {}
    ~TApplication() override;

    // Starts opening the display, which comes up while the form is created.
    void Initialize();
    std::string Title;
    const IconResource* Icon = nullptr;
    // Added to the console report of a missing file, after the folder it was looked for in;
    // not to that of a file that is there but would not open (its Detail says why).
    std::string MissingFileHint;
    // Called by CreateForm once a form's OnCreate has run without an error, so the program can
    // look the new scene over before the message loop starts. Unset by default.
    std::function<void(TForm& Form)> OnFormCreated;
    // Timer ticks delivered to the form so far.
    std::uint64_t TickCount() const { return ticks_; }
    // Puts the count back to where practice took the world back to. Called by the practice
    // timeline only.
    void RestoreTickCount(std::uint64_t ticks) { ticks_ = ticks; }

    // Creates a form: assigns Reference first, then constructs the form (which reads its
    // resource), then fires OnCreate. An exception from OnCreate is shown and creation
    // goes on. The first form created becomes the main form.
    template <class T>
    void CreateForm(T*& Reference) {
        void* memory = ::operator new(sizeof(T));
        Reference = static_cast<T*>(memory);
        T* form = nullptr;
        try {
            form = new (memory) T(this);
        } catch (...) {
            ::operator delete(memory);
            Reference = nullptr;
            throw;
        }
        AdoptForm(form);
        ReadFormResource(*form);  // found by argument-dependent lookup beside T
        FireOnCreate(*form);
    }

    // Shows the main form and runs the message loop until it is closed.
    void Run();

    // Shows the error box with the exception's message, captioned with Title.
    void ShowException(const Exception& E);

    // True once ShowException has shown an exception from outside every event handler: one
    // that reached the program's entry point and ends the program. Read by the start-up after
    // WinMain returns, for the exit status.
    bool Failed() const { return failed_; }

    // Runs an event handler the way the message loop does: an exception is shown and the
    // program goes on. False when it threw. Used by the dispatch below.
    bool RunHandler(const std::function<void()>& handler);

    TForm* MainForm() const { return main_form_; }

    // Event dispatch, called by the runtime's loop and by the practice timeline. Each runs the
    // handler inside the platform's exception handling; `heard`, when given, is told of the
    // event first, if a handler will receive it.
    void DispatchKeyDown(Word key, TShiftState shift = 0, const EventHeard& heard = {});
    void DispatchKeyUp(Word key, TShiftState shift = 0, const EventHeard& heard = {});
    void DispatchTimer(TTimer& timer, const EventHeard& heard = {});

    // The form's enabled timers with a handler and a nonzero Interval, in creation order
    // (a timer with Interval 0 never fires).
    std::vector<TTimer*> ActiveTimers() const;

    // Called by a form's destructor.
    void FormDestroyed(TForm* form);

private:
    void AdoptForm(TForm* form);
    void FireOnCreate(TForm& form);
    TForm* main_form_ = nullptr;
    int handlers_running_ = 0;
    bool failed_ = false;
    std::uint64_t ticks_ = 0;
};

extern TApplication* Application;

}  // namespace classlib::forms
