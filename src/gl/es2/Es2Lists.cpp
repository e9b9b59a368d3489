/*
 * Records calls into display lists and plays them back through the same pipeline methods that
 * recorded them. NewList opens a list, the recording methods append a ListCommand each, and
 * EndList closes it; CallList then looks the list up and Execute turns every command back into a
 * call.
 */
#include "gl/ListOffsets.h"
#include "gl/es2/Es2Enums.h"
#include "gl/es2/Es2Pipeline.h"

namespace es2 {

using namespace enums;

unsigned Pipeline::GenLists(int range) {
    return lists_.MakeNames(range);
}

void Pipeline::NewList(unsigned list, Enum mode) {
    // No list can be opened between Begin and End, and when lists_ refuses the name the current
    // mode is left alone.
    if (inBegin_ || !lists_.Begin(list)) {
        return;
    }
    compileAndExecute_ = mode == kCompileAndExecute;
}

void Pipeline::EndList() {
    // The mode is reset only if a list was really closed, so a stray call changes nothing.
    if (lists_.End()) {
        compileAndExecute_ = false;
    }
}

void Pipeline::Record(const ListCommand& command) {
    // The open list is dereferenced unchecked, so callers must have tested Recording() first.
    lists_.Open()->push_back(command);
}

void Pipeline::CallList(unsigned list) {
    if (Recording()) {
        // Only the name is stored, not the commands behind it, so the inner list is looked up
        // again at each replay.
        Record({ListCommand::kCallList, {}, list});
        if (!compileAndExecute_) {
            return;
        }
    }
    Replay(list);
}

void Pipeline::ListBase(unsigned base) {
    listBase_ = base;
}

void Pipeline::CallLists(int count, Enum type, const void* lists) {
    // Each name goes through CallList, so while a list is being compiled this becomes a series of
    // single kCallList commands.
    gl::ForEachListCalled(count, type, lists, listBase_, [this](unsigned list) { CallList(list); });
}

void Pipeline::DeleteLists(unsigned list, int range) {
    lists_.Drop(list, range);
}

void Pipeline::Replay(unsigned name) {
    const List* list = lists_.Find(name);
    // Calling a name that has no list does nothing.
    if (list == nullptr) {
        return;
    }
    listNesting_.Deeper([&] {
        // The old flag is put back rather than cleared, because a list called from another list
        // returns into a replay that is still running.
        const bool replaying = replaying_;
        replaying_ = true;
        for (const ListCommand& command : *list) {
            Execute(command);
        }
        replaying_ = replaying;
    });
}

void Pipeline::Execute(const ListCommand& c) {
    const float* f = c.f;
    switch (c.op) {
    case ListCommand::kBegin:
        Begin(c.u);
        break;
    case ListCommand::kEnd:
        End();
        break;
    case ListCommand::kVertex:
        Vertex3f(f[0], f[1], f[2]);
        break;
    case ListCommand::kNormal:
        Normal3f(f[0], f[1], f[2]);
        break;
    case ListCommand::kColor:
        Color4f(f[0], f[1], f[2], f[3]);
        break;
    case ListCommand::kTexCoord:
        TexCoord2f(f[0], f[1]);
        break;
    case ListCommand::kTranslate:
        Translatef(f[0], f[1], f[2]);
        break;
    case ListCommand::kRotate:
        Rotatef(f[0], f[1], f[2], f[3]);
        break;
    case ListCommand::kScale:
        Scalef(f[0], f[1], f[2]);
        break;
    case ListCommand::kLoadIdentity:
        LoadIdentity();
        break;
    case ListCommand::kPushMatrix:
        PushMatrix();
        break;
    case ListCommand::kPopMatrix:
        PopMatrix();
        break;
    case ListCommand::kMatrixMode:
        MatrixMode(c.u);
        break;
    case ListCommand::kEnable:
        Enable(c.u);
        break;
    case ListCommand::kDisable:
        Disable(c.u);
        break;
    case ListCommand::kBindTexture:
        // Only the texture name is recorded, so the target is always the 2D one.
        BindTexture(kTexture2d, c.u);
        break;
    case ListCommand::kCallList:
        // Goes to Replay and not CallList, which would first test for recording and could store
        // the call again.
        Replay(c.u);
        break;
    }
}

} // namespace es2
