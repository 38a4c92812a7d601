// classlib/forms/forms.cpp: components and ownership, controls and parents, images, forms, the application.
#include "classlib/forms/forms.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "classlib/forms/backend.h"
#include "classlib/forms/scrollbar.h"
#include "classlib/base/path_text.h"
#include "classlib/classlib.h"

namespace classlib::forms {

// ---- TComponent -------------------------------------------------------------------------

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
    if (owner_ != nullptr) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    // Free what we own, newest first; each child unhooks itself from our list as it goes.
    while (!components_.empty()) {
        TComponent* child = components_.back();
        components_.pop_back();
        child->owner_ = nullptr;
        delete child;
    }
    if (owner_ != nullptr) {
        auto& siblings = owner_->components_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

// ---- TControl and its parent --------------------------------------------------------------

TParentProperty& TParentProperty::operator=(TWinControl* parent) {
    if (parent == parent_) return *this;
    if (parent_ != nullptr) {
        auto& list = parent_->controls_;
        list.erase(std::remove(list.begin(), list.end(), self_), list.end());
    }
    parent_ = parent;
    if (parent_ != nullptr) parent_->controls_.push_back(self_);
    return *this;
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() { Parent = nullptr; }

TWinControl::~TWinControl() {
    // Children may outlive this list while the owner frees them: detach them first.
    for (TControl* child : std::vector<TControl*>(controls_)) child->Parent = nullptr;
}

// ---- TImage ---------------------------------------------------------------------------------

TImage::TImage(TComponent* AOwner) : TControl(AOwner) {
    Width = 105;
    Height = 105;
}

int TImage::DrawWidth() const {
    const int w = Picture->Graphic().Width();
    return AutoSize ? w : std::min(w, Width);
}

int TImage::DrawHeight() const {
    const int h = Picture->Graphic().Height();
    return AutoSize ? h : std::min(h, Height);
}

// Never freed: at exit the application's forms, and the pictures in them, are destroyed after
// any function's statics made later, so the list must outlive them all.
static std::vector<TPicture*>& LivePictures() {
    static auto* pictures = new std::vector<TPicture*>();
    return *pictures;
}

TPicture::TPicture() { LivePictures().push_back(this); }

TPicture::~TPicture() {
    auto& list = LivePictures();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The read record names no picture that is gone.
    auto& from = PixelReads::ReadFrom;
    from.erase(std::remove(from.begin(), from.end(), this), from.end());
    auto& reads = PixelReads::Reads;
    reads.erase(std::remove_if(reads.begin(), reads.end(), [this](const PixelReads::Read& r) { return r.picture == this; }),
                reads.end());
}

const std::vector<TPicture*>& TPicture::All() { return LivePictures(); }

void TPicture::LoadFromFile(const std::string& FileName) {
    decoded_ = LoadSharedPicture(FileName);
    std::error_code ec;
    const std::filesystem::path resolved = std::filesystem::absolute(classlib::PathOf(FileName), ec).lexically_normal();
    source_file_ = ec ? FileName : classlib::TextOf(resolved);
}

void PixelReads::Note(const TPicture* picture, int x, int y) {
    // A tick reads a few dozen pixels; a runaway reader is cut off rather than let grow.
    if (Reads.size() < 65536) Reads.push_back({picture, x, y});
    if (std::find(ReadFrom.begin(), ReadFrom.end(), picture) == ReadFrom.end()) ReadFrom.push_back(picture);
}

const Bitmap& TPicture::Graphic() const {
    static const Bitmap kNone;
    return decoded_ ? decoded_->bitmap : kNone;
}

// ---- TForm ----------------------------------------------------------------------------------

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {}

TForm::~TForm() {
    if (Application != nullptr) Application->FormDestroyed(this);
}

// ---- TApplication ---------------------------------------------------------------------------

static TApplication* MakeApplication() {
    static TApplication instance;
    return &instance;
}

TApplication* Application = MakeApplication();

TApplication::~TApplication() {
    // The forms we own are freed after this body; they must not call back into us.
    if (Application == this) Application = nullptr;
}

void TApplication::Initialize() { backend::PrepareDisplay(); }

void TApplication::AdoptForm(TForm* form) {
    if (main_form_ == nullptr) main_form_ = form;
}

std::uint32_t IconResource::Argb(int x, int y) const {
    const char c = pixels[y * size + x];
    const int index = c >= 'a' ? c - 'a' + 10 : c >= 'A' ? c - 'A' + 10 : c - '0';
    if (index == 0) return 0;
    const std::uint32_t bgr = palette[index & 15];
    return 0xFF000000u | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

void TApplication::FormDestroyed(TForm* form) {
    if (main_form_ == form) main_form_ = nullptr;
}

bool TApplication::RunHandler(const std::function<void()>& handler) {
    struct Running {
        int& depth;
        explicit Running(int& d) : depth(++d) {}
        ~Running() { --depth; }
    } running(handlers_running_);
    try {
        handler();
        return true;
    } catch (const Exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(Exception(ForeignExceptionMessage(std::current_exception())));
    }
    return false;
}

// Runs a handler the way the message loop does: an exception is shown and the program goes on.
template <class F>
static bool Guarded(TApplication& app, F&& handler) {
    return app.RunHandler(handler);
}

void TApplication::FireOnCreate(TForm& form) {
    if (!form.OnCreate) return;
    if (!Guarded(*this, [&] { form.OnCreate(&form); })) form.CreatedWhole = false;
    UpdateScrollBars(form);
    if (form.CreatedWhole && OnFormCreated) OnFormCreated(form);
}

// Handlers move controls: the scroll bars follow after each one.
static void AfterHandler(TForm* form) {
    if (form != nullptr) UpdateScrollBars(*form);
}

void TApplication::Run() {
    if (main_form_ == nullptr) return;
    backend::RunMessageLoop(*this);
}

void TApplication::ShowException(const Exception& E) {
    // Outside every handler, the exception has left the message loop: the program ends on it.
    if (handlers_running_ == 0) failed_ = true;
    // Always on the console too, so a failure is visible with no display and in logs.
    std::string report = (Title.empty() ? std::string("error") : Title) + ": " + E.Message;
    if (!E.Detail.empty()) report += ": " + E.Detail;
    static const std::string kMissing = "Cannot open file ";
    if (E.Message.compare(0, kMissing.size(), kMissing) == 0) {
        std::error_code ec;
        report += "\n  (looked in " + classlib::ShownPath(classlib::TextOf(std::filesystem::current_path(ec)));
        // The hint is for a file that is not there; a file that would not open has its reason
        // in the detail already.
        if (!MissingFileHint.empty() && E.Detail.empty()) report += "; " + MissingFileHint;
        report += ")";
    }
    std::fprintf(stderr, "%s\n", report.c_str());
    std::fflush(stderr);
    backend::ShowErrorBox(Title, E.Message);
}

static bool AcceptsEvents(const TForm* form) { return form != nullptr && form->CreatedWhole; }

// Runs one of the form's key handlers; the handler gets its own copy of the key to change.
static void DispatchKey(TApplication& app, TForm* form, TKeyEvent TForm::*event, Word key, TShiftState shift,
                        const EventHeard& heard) {
    if (!AcceptsEvents(form) || !(form->*event)) return;
    if (heard) heard({event == &TForm::OnKeyDown ? FormEvent::Press : FormEvent::Release, key});
    Guarded(app, [&] {
        Word k = key;
        (form->*event)(form, k, shift);
    });
    AfterHandler(form);
}

void TApplication::DispatchKeyDown(Word key, TShiftState shift, const EventHeard& heard) {
    DispatchKey(*this, main_form_, &TForm::OnKeyDown, key, shift, heard);
}

void TApplication::DispatchKeyUp(Word key, TShiftState shift, const EventHeard& heard) {
    DispatchKey(*this, main_form_, &TForm::OnKeyUp, key, shift, heard);
}

void TApplication::DispatchTimer(TTimer& timer, const EventHeard& heard) {
    if (!timer.Enabled || !timer.OnTimer) return;
    if (auto* form = dynamic_cast<TForm*>(timer.Owner()); form != nullptr && !form->CreatedWhole) return;
    if (heard) heard({FormEvent::Tick});
    ++ticks_;
    PixelReads::Clear();
    Guarded(*this, [&] { timer.OnTimer(&timer); });
    AfterHandler(dynamic_cast<TForm*>(timer.Owner()));
}

std::vector<TTimer*> TApplication::ActiveTimers() const {
    std::vector<TTimer*> timers;
    if (!AcceptsEvents(main_form_)) return timers;
    for (TComponent* c : main_form_->Components())
        if (auto* t = dynamic_cast<TTimer*>(c); t != nullptr && t->Enabled && t->OnTimer && t->Interval != 0)
            timers.push_back(t);
    return timers;
}

}  // namespace classlib::forms
