#pragma once

class MotionTape;
class TextureSet;

// The base of the show's timed parts. The show calls Init once with the GL
// context current and the window still hidden, Start once for all parts when
// the show begins, Render for every frame of the part's time slot, and finally
// deletes it. A part has no way to report failure: it must accept every later
// call whatever its Init managed to build.
class DemoPart;

// Makes the part that plays in slot number (1 to 4). The runtime knows only the
// base; the program that plays the show says which parts it is made of.
using PartMaker = DemoPart* (*)(int number);

// Four parts that draw nothing: the show's timeline with nothing in its slots.
DemoPart* MakePlainPart(int number);

class DemoPart {
public:
    DemoPart(int param1, int param2);
    virtual ~DemoPart();
    DemoPart(const DemoPart&) = delete;
    DemoPart& operator=(const DemoPart&) = delete;

    virtual void Free();
    virtual void Init(int a, int b);
    // Draws one frame into the back buffer; the base draws nothing.
    virtual bool Render(int a, float t);
    virtual void Start();
    // What a frame of the part leaves for its next frame (angles, counters,
    // particles, the poses it gives its scene's meshes): Save puts it on the tape,
    // Restore takes it back off in the same order, so that a show put back to an
    // earlier frame goes on from there exactly as it went the first time. What
    // Init builds and no frame changes (textures, lists, tables) is not on it. The
    // base has no motion.
    virtual void SaveMotion(MotionTape& tape) const;
    virtual void RestoreMotion(MotionTape& tape);

protected:
    TextureSet* textures; // optional; released with the part
    int param1;           // kept, read by nothing
    int param2;
};
