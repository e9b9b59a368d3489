/*
 * Builds GLSL ES 1.00 source text for the fixed-function pipeline, one program variant per feature
 * set. The two bodies hold the shared shader code, and #define lines put in front of them select
 * lighting, sphere mapping, texturing and fog, so a variant carries no run-time tests for features
 * it lacks. Key packs the same feature set into an integer that the pipeline's program map is
 * ordered by.
 */
#include "gl/es2/Es2Shaders.h"

namespace es2 {

namespace {

// Positions arrive in eye space, so only the projection is applied here. Half vectors use a fixed
// (0, 0, 1) viewer direction. Shininess 0 is handled apart because pow(0, 0) is undefined in GLSL.
// A spot cosine of -2 disables the cone test, as a dot product of unit vectors never falls below
// -1. Sphere mapping for a normal of (0, 0, 1) seen along (0, 0, -1) gives r = (0, 0, 1), m = 4
// and coordinates (0.5, 0.5).
const char* const kVertexBody = R"(
attribute vec3 a_position;    // eye space
attribute vec3 a_normal;      // eye space, not normalised (as without GL_NORMALIZE)
attribute vec4 a_color;
attribute vec2 a_texCoord;
attribute vec3 a_litPosition; // where the colour is lit: the vertex, or under flat
                              // shading the triangle's provoking vertex

uniform mat4 u_projection;
uniform vec4 u_sceneColor;    // emission + scene ambient x material ambient; a: diffuse a
uniform float u_shininess;
uniform vec4 u_lightPosition[8];    // eye space; w 0: direction, already unit
uniform vec3 u_lightAmbient[8];     // products with the material's
uniform vec3 u_lightDiffuse[8];
uniform vec3 u_lightSpecular[8];
uniform vec4 u_lightSpot[8];        // unit direction, cosine of the cut-off (-2: none)
uniform vec4 u_lightAttenuation[8]; // constant, linear, quadratic, spot exponent

varying vec4 v_color;
varying vec2 v_texCoord;
varying float v_fogDistance;

#if LIGHTING
vec3 Shade(int i, vec3 toLight, float attenuation, vec3 n) {
    vec3 sum = u_lightAmbient[i];
    float nl = dot(n, toLight);
    if (nl > 0.0) {
        sum += nl * u_lightDiffuse[i];
        vec3 h = normalize(toLight + vec3(0.0, 0.0, 1.0));
        float nh = max(dot(n, h), 0.0);
        float specular = u_shininess == 0.0 ? 1.0 : (nh > 0.0 ? pow(nh, u_shininess) : 0.0);
        sum += specular * u_lightSpecular[i];
    }
    return attenuation * sum;
}

vec3 Directional(int i, vec3 eye, vec3 n) {
    return Shade(i, u_lightPosition[i].xyz, 1.0, n);
}

vec3 Positional(int i, vec3 eye, vec3 n) {
    vec3 toLight = u_lightPosition[i].xyz - eye;
    float d = length(toLight);
    vec4 k = u_lightAttenuation[i];
    return Shade(i, toLight / d, 1.0 / (k.x + k.y * d + k.z * d * d), n);
}

vec3 Spot(int i, vec3 eye, vec3 n) {
    vec4 position = u_lightPosition[i];
    vec3 toLight = position.xyz;
    float attenuation = 1.0;
    if (position.w != 0.0) {
        toLight = position.xyz - eye;
        float d = length(toLight);
        toLight = toLight / d;
        vec4 k = u_lightAttenuation[i];
        attenuation = 1.0 / (k.x + k.y * d + k.z * d * d);
    }
    vec4 spot = u_lightSpot[i];
    float along = dot(-toLight, spot.xyz);
    if (along < spot.w) {
        attenuation = 0.0;
    } else if (u_lightAttenuation[i].w != 0.0) {
        attenuation *= pow(along, u_lightAttenuation[i].w);
    }
    return Shade(i, toLight, attenuation, n);
}

vec4 Lit(vec3 eye, vec3 n) {
    vec3 color = u_sceneColor.rgb;
    LIGHT_TERMS
    return vec4(color, u_sceneColor.a);
}
#endif

void main() {
    gl_Position = u_projection * vec4(a_position, 1.0);
#if LIGHTING
    v_color = clamp(Lit(a_litPosition, a_normal), 0.0, 1.0);
#else
    v_color = clamp(a_color, 0.0, 1.0);
#endif
#if SPHERE_S || SPHERE_T
    vec3 u = normalize(a_position);
    vec3 r = u - 2.0 * a_normal * dot(a_normal, u);
    float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
    vec2 sphere = r.xy / m + 0.5;
    v_texCoord = vec2(SPHERE_S != 0 ? sphere.x : a_texCoord.x, SPHERE_T != 0 ? sphere.y : a_texCoord.y);
#else
    v_texCoord = a_texCoord;
#endif
    v_fogDistance = abs(a_position.z);
}
)";

// The fog factor f is the share of the fragment's own colour that remains; alpha is not fogged.
// With linear fog from 10 to 20, a distance of 15 gives f = 0.5. The precision block is needed
// because highp is optional in ES 2.0 fragment shaders, which have no default float precision.
const char* const kFragmentBody = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform sampler2D u_texture;
uniform vec3 u_fog;     // density, start, end
uniform vec3 u_fogColor;

varying vec4 v_color;
varying vec2 v_texCoord;
varying float v_fogDistance;

void main() {
    vec4 color = v_color;
#if TEXTURING
    color *= texture2D(u_texture, v_texCoord);
#endif
#if FOG_MODE != 0
    float z = v_fogDistance;
#if FOG_MODE == 1
    float f = (u_fog.z - z) / (u_fog.z - u_fog.y);
#elif FOG_MODE == 2
    float f = exp(-u_fog.x * z);
#else
    float dz = u_fog.x * z;
    float f = exp(-dz * dz);
#endif
    color.rgb = mix(u_fogColor, color.rgb, clamp(f, 0.0, 1.0));
#endif
    gl_FragColor = color;
}
)";

std::string Define(const char* name, int value) {
    return std::string("#define ") + name + " " + std::to_string(value) + "\n";
}

} // namespace

// Whatever changes the generated source must have bits here, or two different programs would share
// one map entry. Bits 22 and up are free.
std::uint32_t ProgramFeatures::Key() const {
    std::uint32_t key = 0;
    for (int i = 0; i < kMaxLights; ++i) {
        // Two bits per light, so eight lights fill bits 0 to 15, just below the lighting flag.
        key |= std::uint32_t(lights[i]) << (2 * i);
    }
    key |= std::uint32_t(lighting) << 16;
    key |= std::uint32_t(sphereS) << 17;
    key |= std::uint32_t(sphereT) << 18;
    // Two bits hold modes 0 to 3; mode 2 with texturing contributes 0x100000 + 0x200000 =
    // 0x300000.
    key |= std::uint32_t(fogMode & 3) << 19;
    key |= std::uint32_t(texturing) << 21;
    return key;
}

std::string VertexShaderSource(const ProgramFeatures& features) {
    std::string terms;
    // With lighting off no terms are made, whatever the light kinds say.
    for (int i = 0; i < kMaxLights && features.lighting; ++i) {
        const char* kind = features.lights[i] == LightKind::Directional  ? "Directional"
                           : features.lights[i] == LightKind::Positional ? "Positional"
                           : features.lights[i] == LightKind::Spot       ? "Spot"
                                                                         : nullptr;
        // The first slot of no known kind ends the list, so active lights must be packed from slot
        // 0. Directional then Spot yields calls for lights 0 and 1.
        if (kind == nullptr) {
            break;
        }
        terms += std::string("color += ") + kind + "(" + std::to_string(i) + ", eye, n); ";
    }
    // The version directive has to come first in the source. The terms stay on one line because a
    // newline would end the macro.
    return "#version 100\n" + Define("LIGHTING", features.lighting ? 1 : 0) +
           Define("SPHERE_S", features.sphereS ? 1 : 0) +
           Define("SPHERE_T", features.sphereT ? 1 : 0) + "#define LIGHT_TERMS " + terms + "\n" +
           kVertexBody;
}

std::string FragmentShaderSource(const ProgramFeatures& features) {
    return "#version 100\n" + Define("TEXTURING", features.texturing ? 1 : 0) +
           Define("FOG_MODE", features.fogMode) + kFragmentBody;
}

} // namespace es2
