#pragma once

#include <cstdio>
#include <string>

#include "BenchCapture.h"
#include "BenchShow.h"
#include "BenchTextures.h"
#include "vantor/cli/JsonLine.h"

// Where the figures were taken: the cores this process may run on, and the
// llvmpipe thread count asked for (LP_NUM_THREADS; empty when not set).
struct Machine {
    int cores = 0;
    std::string lpNumThreads;

    static Machine ThisOne();
    // The goals for two cores hold when the run has at most two, by affinity or
    // by LP_NUM_THREADS.
    bool TwoCores() const;
};

// The terminal's tables.
void PrintMachine(std::FILE* out, const Machine& machine);
void PrintTextures(std::FILE* out, const TextureFigures& figures);
void PrintShow(std::FILE* out, const ShowFigures& figures);
void PrintCapture(std::FILE* out, const CaptureFigures& figures);

// The members of the one JSON object the commands print with --json: "machine",
// then what was measured under "textures", "show", "showScale2" and "capture".
void WriteMachine(JsonLine& json, const Machine& machine);
void WriteTextures(JsonLine& json, const TextureFigures& figures);
void WriteShow(JsonLine& json, const ShowFigures& figures);
void WriteCapture(JsonLine& json, const CaptureFigures& figures);

// The project's speed and memory goals, held against a whole set of figures.
struct GoalFigures {
    const ShowFigures* show = nullptr; // at 640 x 480
    const CaptureFigures* capture = nullptr;
};
void PrintGoals(std::FILE* out, const Machine& machine, const GoalFigures& figures);
void WriteGoals(JsonLine& json, const Machine& machine, const GoalFigures& figures);
