#include <GLES2/gl2.h>

#include "gl/es2/Es2Enums.h"
#include "gl/es2/Es2Pipeline.h"

namespace es2 {

using namespace enums;

namespace {

// Lists that call lists stop this deep, as a driver's nesting limit does.
constexpr int kMaxNesting = 64;

} // namespace

unsigned Pipeline::GenLists(int range) {
    if (range <= 0) {
        return 0;
    }
    const unsigned first = nextList_;
    nextList_ += unsigned(range);
    return first;
}

void Pipeline::NewList(unsigned list, Enum mode) {
    if (list == 0 || compiling_ != nullptr || inBegin_) {
        return;
    }
    compilingName_ = list;
    compileAndExecute_ = mode == kCompileAndExecute;
    // Compiled aside, so that a list may call the one it replaces until it ends.
    compiling_ = new List;
}

void Pipeline::EndList() {
    if (compiling_ == nullptr) {
        return;
    }
    lists_[compilingName_] = std::move(*compiling_);
    delete compiling_;
    compiling_ = nullptr;
    compileAndExecute_ = false;
}

void Pipeline::Record(const ListCommand& command) {
    compiling_->push_back(command);
}

void Pipeline::CallList(unsigned list) {
    if (Recording()) {
        Record({ListCommand::kCallList, {}, list});
        if (!compileAndExecute_) {
            return;
        }
    }
    const auto found = lists_.find(list);
    if (found != lists_.end()) {
        Replay(found->second, 0);
    }
}

void Pipeline::ListBase(unsigned base) {
    listBase_ = base;
}

void Pipeline::CallLists(int count, Enum type, const void* lists) {
    if (count <= 0 || lists == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        long offset;
        switch (type) {
        case GL_BYTE:
            offset = static_cast<const signed char*>(lists)[i];
            break;
        case GL_UNSIGNED_BYTE:
            offset = static_cast<const unsigned char*>(lists)[i];
            break;
        case GL_SHORT:
            offset = static_cast<const short*>(lists)[i];
            break;
        case GL_UNSIGNED_SHORT:
            offset = static_cast<const unsigned short*>(lists)[i];
            break;
        case GL_INT:
            offset = static_cast<const int*>(lists)[i];
            break;
        case GL_UNSIGNED_INT:
            offset = long(static_cast<const unsigned*>(lists)[i]);
            break;
        default:
            return;
        }
        CallList(unsigned(long(listBase_) + offset));
    }
}

void Pipeline::DeleteLists(unsigned list, int range) {
    for (int i = 0; i < range; ++i) {
        lists_.erase(list + unsigned(i));
    }
}

void Pipeline::Replay(const List& list, int depth) {
    if (depth >= kMaxNesting) {
        return;
    }
    // Commands recorded while compiling a list run as they are: a list that a list
    // being compiled calls is recorded as a call, not replayed into it.
    List* const compiling = compiling_;
    compiling_ = nullptr;
    for (const ListCommand& command : list) {
        Execute(command, depth);
    }
    compiling_ = compiling;
}

void Pipeline::Execute(const ListCommand& c, int depth) {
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
        BindTexture(kTexture2d, c.u);
        break;
    case ListCommand::kCallList: {
        const auto found = lists_.find(c.u);
        if (found != lists_.end()) {
            Replay(found->second, depth + 1);
        }
        break;
    }
    }
}

} // namespace es2
