// tools/replay/pedrow_trace.cpp: pedrow-replay: the prototype driven by a script, traced as JSON Lines.
#include "replay.h"
#include "shell/Project1.h"
#include "shell/Trace.h"

int main(int argc, char** argv) { return replay::Main(argc, argv, {StartProgram, TraceFields}); }
