#include "gl/Gl.h"

#include <cmath>

#include "parts/TitlePart.h"
#include "texture/Random.h"
#include "texture/Texture.h"

namespace {

constexpr float kSlowDown = 2000.0f; // 2.0 x 1000: velocities are in thousandths
constexpr float kZoom = -40.0f;
constexpr float kHalfSide = 0.25f;

// Draws a pool, moves it on by one frame and brings back to the emitter the particles
// whose life ran out. alphaScale is the share of life that becomes the colour's alpha.
void StepPool(TitlePart::Particle* pool, float alphaScale, const Vector3& emitter) {
    for (int i = 0; i < TitlePart::kPoolSize; ++i) {
        TitlePart::Particle& p = pool[i];
        const float x = p.position.x;
        const float y = p.position.y;
        const float z = p.position.z + kZoom;
        gl::Color4f(p.red, p.green, p.blue, p.life * alphaScale);
        gl::Begin(GL_TRIANGLE_STRIP);
        gl::TexCoord2d(1.0, 1.0);
        gl::Vertex3f(x + kHalfSide, y + kHalfSide, z);
        gl::TexCoord2d(0.0, 1.0);
        gl::Vertex3f(x - kHalfSide, y + kHalfSide, z);
        gl::TexCoord2d(1.0, 0.0);
        gl::Vertex3f(x + kHalfSide, y - kHalfSide, z);
        gl::TexCoord2d(0.0, 0.0);
        gl::Vertex3f(x - kHalfSide, y - kHalfSide, z);
        gl::End();

        p.position.x += p.velocity.x / kSlowDown;
        p.position.y += p.velocity.y / kSlowDown;
        p.position.z += p.velocity.z / kSlowDown;
        p.velocity.x += p.gravity.x;
        p.velocity.y += p.gravity.y;
        p.velocity.z += p.gravity.z;
        p.life -= p.fade;

        if (p.life < 0.0f) {
            p.life = 1.0f;
            p.fade = float(rng::rand() % 100) / 1000.0f + 0.003f;
            p.position = emitter;
            p.velocity = Vector3(0.0f, 0.0f, 0.0f);
            p.red = 0.5f;
            p.green = 0.5f;
            p.blue = 0.7f;
        }
    }
}

} // namespace

void TitlePart::DrawParticles() {
    gl::LoadIdentity();
    gl::Translatef(0.0f, 0.0f, 30.0f);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_ONE);
    gl::Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    texture3->Bind();

    // At phase 0 the path is at infinity; no particle can be reborn on that first
    // call, since every life starts at 1 and no fade exceeds 0.103.
    const double a = motion.emitterPhase;
    const float side = float(1.0 / a + std::cos(2.0 * a) + std::sin(2.0 * a));
    const Vector3 emitter(side, float(std::sin(a) + std::cos(2.0 * a)), side);

    StepPool(motion.firstPool, 0.1f, emitter);
    StepPool(motion.secondPool, 1.0f, Vector3(-emitter.x, -emitter.y, -emitter.z));

    motion.emitterPhase += 0.02f;
}
