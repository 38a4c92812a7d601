// game/Trace.cpp: the level's world as trace fields, for the replay trace and the --dev status line.
#include <string>

#include "game/World.h"
#include "shell/Trace.h"
#include "shell/Unit1.h"

namespace {

// A hidden picture gives the same null as one not yet built, so coordinates appear only while it
// shows.
std::string Position(const TImage* image) {
    if (image == nullptr || !image->Visible) return "null";
    return trace::Pair(image->Left, image->Top);
}

}  // namespace

// Returns bare comma-joined members with no enclosing braces, so the caller has to supply them.
std::string TraceFields() {
    const std::string hero = trace::VisibleSprites(heroSprites);
    std::string merc = "[";
    bool first = true;
    // Lists every visible pose, since the partial hold swaps can leave two up: poses 4 and 7 give
    // [4,7], none gives [].
    for (int k = 0; k < 8; ++k) {
        if (mercSprites[k] != nullptr && mercSprites[k]->Visible) {
            merc += (first ? "" : ",") + std::to_string(k);
            first = false;
        }
    }
    merc += "]";
    // The tick moves all hero sprites together, hidden ones too, so one stands for all: heroY 180
    // gives heroTop 176. It is null until the scene builds it.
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
