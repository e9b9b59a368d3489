#pragma once

#include "base/IntTypes.h"
#include "runtime/ShowCheckpoints.h"

class Demo;

// Frames of a begun show, in any order, on its frame grid of rate frames a
// second: frame k runs with the show's clock (the virtual counter, started at 0
// with the show) at k times ticksPerFrame. Every frame run, kept or drawn, first leaves a
// checkpoint when one is due; going to a frame puts back the latest checkpoint at or before it when
// that saves frames (always, for a frame the show is past), so a seek runs at most a checkpoint's
// spacing of frames whichever way it goes, once the show has been that far.
class ShowSeeker {
public:
    ShowSeeker(Demo* demo, long rate, i64 ticksPerFrame, const CheckpointSettings& settings = {});

    // The frame the show runs next.
    i64 Next() const { return next; }
    // Makes frame the next to run, or one before it from which the frames up to
    // it are to be run: the show as it is, or as a checkpoint left it. False when
    // the show is past frame and holds no checkpoint at or before it (nothing has
    // run yet to leave one): only a show built anew reaches it then.
    bool GoTowards(i64 frame);
    // Runs frame Next() on the state keeper (drawn false) or on the backend, and
    // moves on to the one after it.
    void RunFrame(bool drawn);
    // The same as one pass of the show's own loop (Demo::Step: a waiting message,
    // Esc, F12 or the readout, then the frame), for a host whose loop it is; false
    // once the show is over.
    bool RunStep(bool drawn);
    // Goes towards frame, runs the frames before it kept and draws it; false, with
    // nothing run, when GoTowards cannot reach it. A frame that draws nothing of
    // its own (one in no slot of the timeline) shows what the frame before left,
    // so that one is drawn too.
    bool DrawFrame(i64 frame);
    // The first of the frames that DrawFrame(frame) draws.
    i64 FirstDrawnFor(i64 frame) const;

    const ShowCheckpoints& Checkpoints() const { return checkpoints; }
    // A show built anew (another Demo) cannot use the states of the one before.
    void Forget(Demo* demo);

private:
    // The checkpoint due before frame Next(), the clock at its time and the
    // backend chosen for it.
    void PrepareFrame(bool drawn);

    Demo* demo;
    long rate;
    i64 ticksPerFrame;
    i64 next = 0;
    ShowCheckpoints checkpoints;
};
