// pedrow/Trace.cpp: the prototype's world as trace fields, for the replay trace and the --dev status line.
#include <string>

#include "pedrow/World.h"
#include "shell/Trace.h"
#include "shell/Unit1.h"

std::string TraceFields() {
    const std::string hero = trace::VisibleSprites(heroSprites);
    const TImage* anchor = heroSprites[0][0];
    auto num = [](int v) { return std::to_string(v); };
    return "\"heroX\":" + num(heroX) + ",\"heroY\":" + num(heroY) + ",\"heroState\":" + num(heroState) +
           ",\"heroFrame\":" + num(heroFrame) + ",\"hero\":" + hero +
           ",\"heroLeft\":" + (anchor ? num(anchor->Left) : "null") +
           ",\"heroTop\":" + (anchor ? num(anchor->Top) : "null") +
           ",\"levelLeft\":" + (levelImage ? num(levelImage->Left) : "null") +
           ",\"blockLeft\":" + (blockMap ? num(blockMap->Left) : "null");
}
