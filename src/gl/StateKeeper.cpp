#include "gl/StateKeeper.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <tuple>
#include <type_traits>
#include <vector>

#include "gl/ListBook.h"
#include "gl/ListOffsets.h"
#include "gl/RowFacts.h"

namespace gl {
namespace {

extern const Calls keeperCalls;

// The current colour, normal and texture coordinate, and the materials, as the
// frames run would have left them: set on the driver only when the keeping ends,
// since nothing the show does in between reads them (colour material is never on).
struct Held {
    bool color = false;
    bool normal = false;
    bool texCoord = false;
    float rgba[4] = {};
    float xyz[3] = {};
    float stqr[4] = {};
};
Held held;
// The table the keeper passes state to and sets the held state on: the one it
// is installed over (the driver, as a rule).
const Calls* Under() {
    return &Below(keeperCalls);
}

struct HeldMaterial {
    unsigned long order = 0; // 0: not set; the latest setting goes last, for faces that overlap
    GLenum face = 0;
    GLenum pname = 0;
    GLfloat values[4] = {};
};
constexpr GLenum kFaces[] = {GL_FRONT, GL_BACK, GL_FRONT_AND_BACK};
constexpr GLenum kMaterialNames[] = {GL_AMBIENT,      GL_DIFFUSE,   GL_SPECULAR,
                                     GL_EMISSION,     GL_SHININESS, GL_AMBIENT_AND_DIFFUSE,
                                     GL_COLOR_INDEXES};
constexpr int kFaceCount = int(std::size(kFaces));
constexpr int kMaterialNameCount = int(std::size(kMaterialNames));
HeldMaterial materials[kFaceCount * kMaterialNameCount];
unsigned long materialOrder = 0;

// Where name stands in names, or -1.
template <std::size_t count> int IndexIn(const GLenum (&names)[count], GLenum name) {
    const auto found = std::find(names, names + count, name);
    return found == names + count ? -1 : int(found - names);
}

void HoldMaterial(GLenum face, GLenum pname, const GLfloat* values, int count) {
    const int f = IndexIn(kFaces, face);
    const int p = IndexIn(kMaterialNames, pname);
    if (f < 0 || p < 0) {
        Under()->glMaterialfv(face, pname, values); // OpenGL refuses it: let it say so
        return;
    }
    HeldMaterial& slot = materials[f * kMaterialNameCount + p];
    slot.order = ++materialOrder;
    slot.face = face;
    slot.pname = pname;
    std::memcpy(slot.values, values, sizeof(GLfloat) * std::size_t(count));
}

void ForgetMaterials() {
    for (HeldMaterial& m : materials) {
        m = HeldMaterial{};
    }
    materialOrder = 0;
}

void SetHeld() {
    if (held.color) {
        Under()->glColor4f(held.rgba[0], held.rgba[1], held.rgba[2], held.rgba[3]);
    }
    if (held.normal) {
        Under()->glNormal3f(held.xyz[0], held.xyz[1], held.xyz[2]);
    }
    if (held.texCoord) {
        Under()->glTexCoord2f(held.stqr[0], held.stqr[1]); // r 0 and q 1, as given
    }
    held = Held{};
    HeldMaterial* order[kFaceCount * kMaterialNameCount];
    int n = 0;
    for (HeldMaterial& m : materials) {
        if (m.order != 0) {
            order[n++] = &m;
        }
    }
    std::sort(order, order + n,
              [](const HeldMaterial* a, const HeldMaterial* b) { return a->order < b->order; });
    for (int k = 0; k < n; ++k) {
        Under()->glMaterialfv(order[k]->face, order[k]->pname, order[k]->values);
    }
    ForgetMaterials();
}

ListNesting listNesting;

// What a GLU sphere leaves current, found once per shape by drawing it where
// nothing is written and reading the attributes back.
struct SphereKey {
    const GLUquadric* quadric;
    double radius;
    GLint slices;
    GLint stacks;
    bool operator<(const SphereKey& o) const {
        return std::tie(quadric, radius, slices, stacks) <
               std::tie(o.quadric, o.radius, o.slices, o.stacks);
    }
};
struct SphereTrail {
    GLfloat normal[4];
    GLfloat texCoord[4];
};
std::map<SphereKey, SphereTrail>& Trails() {
    static std::map<SphereKey, SphereTrail> trails;
    return trails;
}

void KeepSphere(GLUquadric* quadric, GLdouble radius, GLint slices, GLint stacks) {
    const SphereKey key{quadric, radius, slices, stacks};
    auto found = Trails().find(key);
    if (found == Trails().end()) {
#ifdef __EMSCRIPTEN__
        return; // there is no libGLU to measure
#else
        if (Under() != &Driver()) {
            return; // only libGLU's spheres are measured
        }
        // Drawn with every write masked and an empty scissor box rather than in
        // selection or feedback mode: Mesa keeps half a MiB per context that
        // ever drew in those modes, so a player that builds the show anew grew
        // by that on every build.
        ::glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT |
                       GL_SCISSOR_BIT);
        ::glEnable(GL_SCISSOR_TEST);
        ::glScissor(0, 0, 0, 0);
        ::glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        ::glDepthMask(GL_FALSE);
        ::glStencilMask(0);
        ::gluSphere(quadric, radius, slices, stacks);
        ::glPopAttrib();
        SphereTrail trail{};
        ::glGetFloatv(GL_CURRENT_NORMAL, trail.normal);
        ::glGetFloatv(GL_CURRENT_TEXTURE_COORDS, trail.texCoord);
        found = Trails().emplace(key, trail).first;
#endif
    }
    const SphereTrail& trail = found->second;
    held.normal = true;
    held.texCoord = true;
    std::memcpy(held.xyz, trail.normal, sizeof held.xyz);
    std::memcpy(held.stqr, trail.texCoord, sizeof held.stqr);
}

void RunLists(GLsizei n, GLenum type, const GLvoid* offsets) {
    if (offsets == nullptr || n <= 0 || listNesting.Full()) {
        return;
    }
    GLint base = 0;
    Under()->glGetIntegerv(GL_LIST_BASE, &base);
    ForEachListCalled(n, type, offsets, GLuint(base), [](GLuint list) {
        if (const std::vector<Call>* page = ListPage(list)) {
            listNesting.Deeper([page] {
                for (const Call& call : *page) {
                    Invoke(keeperCalls, call);
                }
            });
        }
    });
}

// The current attribute a row sets, from its arguments in order: r, g, b, a;
// x, y, z; s, t (r 0 and q 1, in single precision, as OpenGL keeps them).
template <class... V> void HoldAttribute(Attribute which, V... v) {
    float values[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    int k = 0;
    ((values[k++] = static_cast<float>(v)), ...);
    switch (which) {
    case Attribute::Color:
        held.color = true;
        std::memcpy(held.rgba, values, sizeof held.rgba);
        break;
    case Attribute::Normal:
        held.normal = true;
        std::memcpy(held.xyz, values, sizeof held.xyz);
        break;
    case Attribute::TexCoord:
        held.texCoord = true;
        std::memcpy(held.stqr, values, sizeof held.stqr);
        break;
    case Attribute::None:
        break;
    }
}

// glMaterial*(face, pname, value or values).
template <Fn id, class Value> void HoldMaterialOf(GLenum face, GLenum pname, Value value) {
    if constexpr (std::is_pointer_v<Value>) {
        if (value != nullptr) {
            HoldMaterial(face, pname, value, FloatsIn(FactsOf(id).floats, pname));
        }
    } else {
        const GLfloat one = value;
        HoldMaterial(face, pname, &one, 1);
    }
}

// Each row by its kind, and by its role where the kind does not say it all.
template <Fn id, class Pointer> struct Thunk;
template <Fn id, class R, class... A> struct Thunk<id, R (*)(A...)> {
    static constexpr RowFacts facts = FactsOf(id);
    static R Call(A... a) {
        constexpr Kind kind = KindOf(id);
        constexpr Role role = facts.role;
        if constexpr (role == Role::SetsMaterial) {
            HoldMaterialOf<id>(a...);
        } else if constexpr (kind == Kind::Draw) {
            return R();
        } else if constexpr (kind == Kind::State || kind == Kind::Object) {
            if constexpr (role == Role::ChangesQuadric) {
                Trails().clear();
            }
            return (Under()->*Row<id>::member)(a...);
        } else if constexpr (kind == Kind::Attrib) {
            HoldAttribute(facts.sets, a...);
        } else if constexpr (role == Role::BlockEdge) {
        } else if constexpr (role == Role::OpensList) {
            // Made for real, and the seam comes back here after glEndList.
            Under()->glNewList(a...);
            BeginListPage(std::get<0>(std::make_tuple(a...)), Under());
        } else if constexpr (role == Role::ClosesList) {
            Under()->glEndList();
        } else if constexpr (role == Role::CallsLists) {
            RunLists(a...);
        } else if constexpr (role == Role::DrawsSphere) {
            KeepSphere(a...);
        } else {
            static_assert(id != id, "a Keep row without its keeper");
        }
    }
};

constexpr Calls MakeKeeperCalls() {
    Calls calls = TableOf<Thunk>();
    calls.dropsVertices = true;
    return calls;
}

constinit const Calls keeperCalls = MakeKeeperCalls();

bool keeping = false;

} // namespace

void StartKeeping() {
    if (keeping) {
        return; // the next frame kept goes on from the last
    }
    keeping = true;
    held = Held{};
    ForgetMaterials();
    Trails().clear();
    Install(keeperCalls);
}

// A recorder started over the keeper may hold the seam; it gives it back itself.
void StopKeeping() {
    if (!keeping) {
        return;
    }
    keeping = false;
    SetHeld();
    Remove(keeperCalls);
}

bool Keeping() {
    return keeping;
}

} // namespace gl
