// tools/replay/game_trace.cpp: game-replay: the level driven by a script, traced as JSON Lines.
#include <string>

#include "game/World.h"
#include "replay.h"
#include "shell/Project1.h"
#include "shell/Unit1.h"

namespace {

// An absent or hidden image becomes the bare JSON word null, so a hidden image that moves leaves
// the trace unchanged.
std::string Position(const TImage* image) {
    if (image == nullptr || !image->Visible) return "null";
    return replay::Pair(image->Left, image->Top);
}

// Member order and spelling matter: TraceComparer::Add compares whole lines as text, so reordering
// members here makes every expected trace differ.
std::string TraceFields() {
    const std::string hero = replay::VisibleSprites(heroSprites);
    std::string merc = "[";
    bool first = true;
    // Lists the indices of the visible sprites: with only 0 and 3 showing the result is [0,3],
    // with none it is [].
    for (int k = 0; k < 8; ++k) {
        if (mercSprites[k] != nullptr && mercSprites[k]->Visible) {
            merc += (first ? "" : ",") + std::to_string(k);
            first = false;
        }
    }
    merc += "]";
    // Unlike Position, the anchor and the dead sprite report their coordinates even while hidden;
    // null here means only that the image does not exist.
    const TImage* anchor = heroSprites[0][0];
    const TImage* dead = mercSprites[MercDead];
    auto num = [](int v) { return std::to_string(v); };
    return "\"heroX\":" + num(heroX) + ",\"heroY\":" + num(heroY) + ",\"heroState\":" + num(heroState) +
           ",\"heroFrame\":" + num(heroFrame) + ",\"fallStep\":" + num(fallStep) + ",\"fallTicks\":" +
           num(fallTicks) + ",\"heroFacing\":" + num(heroFacing) + ",\"alarmCount\":" + num(alarmCount) +
           ",\"behindMerc\":" + num(behindMerc) + ",\"mercState\":" + num(mercState) + ",\"hero\":" + hero +
           ",\"heroLeft\":" + (anchor ? num(anchor->Left) : "null") +
           ",\"heroTop\":" + (anchor ? num(anchor->Top) : "null") + ",\"jump\":" + Position(jumpImage) +
           ",\"land\":" + Position(landImage) + ",\"merc\":" + merc +
           ",\"deadLeft\":" + (dead ? num(dead->Left) : "null");
}

}  // namespace

int main(int argc, char** argv) { return replay::Main(argc, argv, {StartProgram, TraceFields}); }
