// bench/game_bench.cpp: how long start-up, a tick and drawing take on the shipped assets, each
// against a baseline timed in the same run, in alternating batches, so the ratio holds on a busy
// machine. Run from the assets folder: cd assets && ../build/game_bench
//
// Every case prints its own median per operation (`us`), the baseline's (`base_us`), their
// ratio (`x_base`) and the ratio it should stay within (`target`, 0 when none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/Bitmaps.h"
#include "game/World.h"
#include "classlib/draw/compositor.h"
#include "runtime/loop/loop.h"
#include "runtime/practice/practice.h"
#include "runtime/session/playback.h"
#include "shell/Unit1.h"

using namespace classlib;
using namespace runtime;

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Times `batch` runs of `work`, then `batch` runs of `base`, per benchmark iteration; the
// benchmark's own time column is that of one batch of `work`.
template <class Work, class Base>
void Paired(benchmark::State& state, int batch, double target, Work&& work, Base&& base) {
    std::vector<double> w, b;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < batch; ++i) work();
        const auto t1 = Clock::now();
        for (int i = 0; i < batch; ++i) base();
        const auto t2 = Clock::now();
        const double dw = std::chrono::duration<double>(t1 - t0).count() / batch;
        const double db = std::chrono::duration<double>(t2 - t1).count() / batch;
        state.SetIterationTime(dw * batch);
        w.push_back(dw);
        b.push_back(db);
    }
    const double mw = Median(w), mb = Median(b);
    state.counters["us"] = mw * 1e6;
    state.counters["base_us"] = mb * 1e6;
    state.counters["x_base"] = mb > 0 ? mw / mb : 0;
    state.counters["target"] = target;
    state.counters["batch"] = batch;
}

void CreateForm() {
    delete Form1;
    Form1 = nullptr;
    Application->CreateForm(Form1);
}

// Baseline: a memcpy of the whole frame.
struct FrameCopy {
    std::vector<std::uint32_t> from, to;
    explicit FrameCopy(const classlib::Framebuffer& fb) : from(fb.pixels), to(fb.pixels.size()) {}
    void operator()() {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
};

// ---- Start-up ---------------------------------------------------------------------------------

void BM_FormCreate_vs_DecodeDistinctFiles(benchmark::State& state) {
    const auto files = GameBitmapFiles();  // the files the level reads, each once
    // The baseline keeps what it decoded until all is done, as a scene keeps its pictures:
    // memory held at once costs page faults that decoding into a reused block would not.
    Paired(state, 1, 1.5, CreateForm, [&] {
        std::vector<classlib::Bitmap> decoded;
        for (const auto& name : files) decoded.push_back(classlib::LoadBitmapFile(name));
        benchmark::DoNotOptimize(decoded.data());
    });
}
BENCHMARK(BM_FormCreate_vs_DecodeDistinctFiles)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Drawing ----------------------------------------------------------------------------------

void BM_ComposeFrame_vs_Memcpy(benchmark::State& state) {
    CreateForm();
    classlib::Framebuffer fb;
    classlib::Compose(*Form1, fb);
    FrameCopy copy(fb);
    Paired(
        state, 10, 4.0,
        [&] {
            classlib::Compose(*Form1, fb);
            benchmark::DoNotOptimize(fb.pixels.data());
        },
        copy);
}
BENCHMARK(BM_ComposeFrame_vs_Memcpy)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What a walking frame costs the window: one tick, then redrawing what it changed.
void BM_WalkTickAndRedraw_vs_Memcpy(benchmark::State& state) {
    CreateForm();
    classlib::SceneCompositor scene;
    scene.Update(*Form1);
    FrameCopy copy(scene.Frame());
    const int x = heroX, y = heroY;
    int step = 0;
    Paired(
        state, 10, 0,
        [&] {
            if (step++ % 20 == 0) {  // back to the start before the walk reaches anything
                heroX = x;
                heroY = y;
            }
            heroState = WalkRight;
            Form1->Timer1Timer(Form1->Timer1);
            benchmark::DoNotOptimize(scene.Update(*Form1).size());
        },
        copy);
}
BENCHMARK(BM_WalkTickAndRedraw_vs_Memcpy)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- The tick ---------------------------------------------------------------------------------

// The world variables a tick may change, to start every tick of a case from the same place.
struct WorldSnapshot {
    int x = heroX, y = heroY, frame = heroFrame, fall_step = fallStep, fall_ticks = fallTicks;
    int behind = behindMerc, alarms = alarmCount, facing = heroFacing;
    HeroState hero = heroState;
    MercState merc = mercState;
    bool jump = jumpImage->Visible;
    bool poses[8]{};
    WorldSnapshot() {
        for (int k = 0; k < 8; ++k) poses[k] = mercSprites[k]->Visible;
    }
    void Restore() const {
        heroX = x, heroY = y, heroFrame = frame, fallStep = fall_step, fallTicks = fall_ticks;
        behindMerc = behind, alarmCount = alarms, heroFacing = facing;
        heroState = hero, mercState = merc;
        jumpImage->Visible = jump;
        for (int k = 0; k < 8; ++k) mercSprites[k]->Visible = poses[k];
    }
};

// Baseline: what every tick must do at least, on plain records.
struct PlainRecord {
    int Left = 0, Top = 0;
    bool Visible = false;
};

void BM_Tick_vs_48PlainRecords(benchmark::State& state) {
    CreateForm();
    heroState = static_cast<HeroState>(state.range(0));
    if (heroState == ClimbRight || heroState == ClimbLeft) heroFrame = 5;  // as the keys set it
    if (heroState == KillRightToLeft || heroState == KillLeftToRight) heroFrame = 0;
    const WorldSnapshot start;
    std::vector<std::unique_ptr<PlainRecord>> records;
    for (int i = 0; i < 48; ++i) records.push_back(std::make_unique<PlainRecord>());
    int x = 115, y = 180, frame = 0;
    Paired(
        state, 1000, 3.0,
        [&] {
            start.Restore();
            Form1->Timer1Timer(Form1->Timer1);
        },
        [&] {
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
            for (auto& r : records) {
                r->Visible = false;
                r->Left = x;
                r->Top = y - 4;
            }
            frame = frame + 1 == 6 ? 0 : frame + 1;
            records[static_cast<std::size_t>(frame)]->Visible = true;
            benchmark::ClobberMemory();
        });
    state.SetLabel(std::vector<const char*>{"StandRight", "StandLeft", "WalkRight", "WalkLeft", "ClimbRight", "ClimbLeft",
                                            "KillRightToLeft", "KillLeftToRight"}[state.range(0)]);
}
BENCHMARK(BM_Tick_vs_48PlainRecords)->DenseRange(0, 7)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- Practice ---------------------------------------------------------------------------------

// Going back one tick after an hour of play (36000 ticks, walking right and left by turns),
// against the tick itself: the cost of each tick while Backspace is held. Each run goes back one
// tick and plays it again, so the timeline stays an hour long. `bytes_per_hour` is what the
// timeline keeps for that hour: its events and its snapshots.
void BM_RewindOneTickAfterAnHour_vs_Tick(benchmark::State& state) {
    runtime::practice::SetWorld(WorldVariables());
    runtime::practice::Practice::Start(*Application);
    runtime::practice::Practice& practice = *runtime::practice::Practice::Active();
    const classlib::EventHeard heard = [&practice](const classlib::FormEvent& e) { practice.Note(e); };
    CreateForm();
    const int keys[4] = {'D', 'D', 'A', 'A'};
    for (int t = 0; t < 36000; ++t) {
        if (t % 40 == 0) {
            const int k = (t / 40) % 4;
            if (k % 2 == 0) Application->DispatchKeyDown(static_cast<classlib::Word>(keys[k]), 0, heard);
            else Application->DispatchKeyUp(static_cast<classlib::Word>(keys[k]), 0, heard);
        }
        Application->DispatchTimer(*Form1->Timer1, heard);
    }
    state.counters["bytes_per_hour"] = static_cast<double>(practice.Line().BytesKept());
    Paired(
        state, 20, 0,
        [&] {
            practice.StepBack();
            Application->DispatchTimer(*Form1->Timer1, heard);
        },
        [&] { Application->DispatchTimer(*Form1->Timer1); });
    runtime::practice::Practice::Stop();
}
BENCHMARK(BM_RewindOneTickAfterAnHour_vs_Tick)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A week of practice in the window (six million ticks, walking right and left by turns) with the
// window's bound on what it keeps: `bytes_after_hour` and `bytes_after_week` are what the
// timeline holds then, which the bound keeps alike. One run: the figure is the point, not the time.
void BM_PracticeForAWeek(benchmark::State& state) {
    runtime::practice::SetWorld(WorldVariables());
    runtime::practice::Practice::Start(*Application, {}, 50, runtime::practice::Practice::kWindowKeepsTicks);
    runtime::practice::Practice& practice = *runtime::practice::Practice::Active();
    const classlib::EventHeard heard = [&practice](const classlib::FormEvent& e) { practice.Note(e); };
    CreateForm();
    const int keys[4] = {'D', 'D', 'A', 'A'};
    constexpr int kHour = 36000, kWeek = 7 * 24 * kHour;
    for (auto _ : state) {
        for (int t = 0; t < kWeek; ++t) {
            if (t % 40 == 0) {
                const int k = (t / 40) % 4;
                if (k % 2 == 0) Application->DispatchKeyDown(static_cast<classlib::Word>(keys[k]), 0, heard);
                else Application->DispatchKeyUp(static_cast<classlib::Word>(keys[k]), 0, heard);
            }
            Application->DispatchTimer(*Form1->Timer1, heard);
            if (t + 1 == kHour) state.counters["bytes_after_hour"] = static_cast<double>(practice.Line().BytesKept());
        }
    }
    state.counters["bytes_after_week"] = static_cast<double>(practice.Line().BytesKept());
    runtime::practice::Practice::Stop();
}
BENCHMARK(BM_PracticeForAWeek)->Iterations(1)->Unit(benchmark::kSecond);

// Watching an hour-long recording (walking right and left by turns): on to its last tick as
// fast as it goes, then back to the start (Home). `to_end_ms` and `to_start_ms` are those; the
// time column is both. A tick back anywhere costs at most the way to that tick: the recording
// played again from its start.

InputEvent Key(std::uint16_t vk, bool down) {
    InputEvent e{InputEvent::Key};
    e.vk = vk;
    e.down = down;
    return e;
}

void BM_WatchAnHourToItsEndAndBack(benchmark::State& state) {
    constexpr int kHour = 36000;
    std::vector<FormEvent> script;
    const int keys[2] = {'D', 'A'};
    for (int t = 0; t < kHour; t += 40) {
        script.push_back({FormEvent::Press, keys[(t / 40) % 2]});
        script.push_back({FormEvent::Tick, 0, 40});
        script.push_back({FormEvent::Release, keys[(t / 40) % 2]});
    }
    runtime::practice::SetWorld(WorldVariables());
    std::vector<double> toEnd, toStart;
    for (auto _ : state) {
        CreateForm();
        NoDisplay host;
        Options options;
        options.playback = std::make_unique<ScriptPlayer>(script);
        Loop loop(*Application, *Form1, std::move(options), host);
        std::uint64_t now = 0;
        loop.Start(now);
        const auto t0 = Clock::now();
        for (int i = 0; i < 7; ++i) loop.Step(now, {Key(VK_UP, true), Key(VK_UP, false)});  // as fast as it goes
        while (Application->TickCount() < kHour - 250) loop.Step(++now, {});
        loop.Step(++now, {Key(VK_DOWN, true), Key(VK_DOWN, false), Key(VK_SPACE, true), Key(VK_SPACE, false)});
        while (Application->TickCount() < kHour - 1) loop.Step(++now, {Key(VK_RIGHT, true), Key(VK_RIGHT, false)});
        const auto t1 = Clock::now();
        loop.Step(++now, {Key(VK_HOME, true), Key(VK_HOME, false)});
        const auto t2 = Clock::now();
        const auto seconds = [](auto d) { return std::chrono::duration<double>(d).count(); };
        toEnd.push_back(seconds(t1 - t0));
        toStart.push_back(seconds(t2 - t1));
        state.SetIterationTime(seconds(t2 - t0));
    }
    state.counters["to_end_ms"] = Median(toEnd) * 1e3;
    state.counters["to_start_ms"] = Median(toStart) * 1e3;
    state.counters["ticks"] = kHour;
    runtime::practice::SetWorld({});
}
BENCHMARK(BM_WatchAnHourToItsEndAndBack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
