// bench/game_bench.cpp: how long the game's start-up and drawing take, on the shipped assets.
// Run from the assets folder: cd assets && ../build/game_bench
#include <benchmark/benchmark.h>

#include <string>

#include "game/World.h"
#include "gui/compositor.h"
#include "shell/Unit1.h"

namespace {

void CreateForm() {
    delete Form1;
    Form1 = nullptr;
    Application->CreateForm(Form1);
}

void BM_FormCreate(benchmark::State& state) {
    for (auto _ : state) CreateForm();
}
BENCHMARK(BM_FormCreate)->Unit(benchmark::kMillisecond);

void BM_LoadAssetSet(benchmark::State& state) {
    for (auto _ : state) {
        TPicture picture;
        picture.LoadFromFile("Part1_2.bmp");
        picture.LoadFromFile("Part1_block2.bmp");
        picture.LoadFromFile("Perila.bmp");
        picture.LoadFromFile("prigaem/jumpmain.bmp");
        picture.LoadFromFile("1new.bmp");
        for (const auto& row : heroSpriteFiles)
            for (const char* name : row) picture.LoadFromFile(name);
        for (const char* name : mercSpriteFiles) picture.LoadFromFile(name);
        benchmark::DoNotOptimize(picture.Graphic().Width());
    }
}
BENCHMARK(BM_LoadAssetSet)->Unit(benchmark::kMillisecond);

void BM_ComposeFrame(benchmark::State& state) {
    CreateForm();
    Framebuffer fb;
    for (auto _ : state) {
        Compose(*Form1, fb);
        benchmark::DoNotOptimize(fb.pixels.data());
    }
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

void BM_Tick(benchmark::State& state) {
    CreateForm();
    for (auto _ : state) Form1->Timer1Timer(Form1->Timer1);
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
