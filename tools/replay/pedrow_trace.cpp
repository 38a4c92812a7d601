// tools/replay/pedrow_trace.cpp: pedrow-replay: the prototype driven by a script, traced as JSON Lines.
#include <string>

#include "pedrow/World.h"
#include "replay.h"
#include "shell/Project1.h"
#include "shell/Unit1.h"

namespace {

std::string TraceFields() {
    const std::string hero = replay::VisibleSprites(heroSprites);
    const TImage* anchor = heroSprites[0][0];
    auto num = [](int v) { return std::to_string(v); };
    return "\"heroX\":" + num(heroX) + ",\"heroY\":" + num(heroY) + ",\"heroState\":" + num(heroState) +
           ",\"heroFrame\":" + num(heroFrame) + ",\"hero\":" + hero +
           ",\"heroLeft\":" + (anchor ? num(anchor->Left) : "null") +
           ",\"heroTop\":" + (anchor ? num(anchor->Top) : "null") +
           ",\"levelLeft\":" + (levelImage ? num(levelImage->Left) : "null") +
           ",\"blockLeft\":" + (blockMap ? num(blockMap->Left) : "null");
}

}  // namespace

int main(int argc, char** argv) { return replay::Main(argc, argv, {StartProgram, TraceFields}); }
