#include "gl/es2/Es2Shaders.h"

namespace es2 {

const char* const kVertexShaderSource = R"(#version 100
attribute vec3 a_position;    // eye space
attribute vec3 a_normal;      // eye space, not normalised (as without GL_NORMALIZE)
attribute vec4 a_color;
attribute vec2 a_texCoord;
attribute vec3 a_litPosition; // where the colour is lit: the vertex, or under flat
                              // shading the triangle's provoking vertex

uniform mat4 u_projection;
uniform bool u_lighting;
uniform vec4 u_sceneColor;    // emission + scene ambient x material ambient; a: diffuse a
uniform float u_shininess;
uniform int u_lightCount;
uniform vec4 u_lightPosition[8];    // eye space; w 0: direction, already unit
uniform vec3 u_lightAmbient[8];     // products with the material's
uniform vec3 u_lightDiffuse[8];
uniform vec3 u_lightSpecular[8];
uniform vec4 u_lightSpot[8];        // unit direction, cosine of the cut-off (-2: none)
uniform vec4 u_lightAttenuation[8]; // constant, linear, quadratic, spot exponent
uniform vec2 u_sphereMap;           // 1 where s or t is generated

varying vec4 v_color;
varying vec2 v_texCoord;
varying float v_fogDistance;

vec4 Lit(vec3 eye, vec3 n) {
    vec4 color = vec4(u_sceneColor.rgb, 0.0);
    for (int i = 0; i < 8; ++i) {
        if (i >= u_lightCount) {
            break;
        }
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
        if (spot.w > -1.5) {
            float along = dot(-toLight, spot.xyz);
            if (along < spot.w) {
                attenuation = 0.0;
            } else if (u_lightAttenuation[i].w != 0.0) {
                attenuation *= pow(along, u_lightAttenuation[i].w);
            }
        }
        vec3 sum = u_lightAmbient[i];
        float nl = dot(n, toLight);
        if (nl > 0.0) {
            sum += nl * u_lightDiffuse[i];
            vec3 h = normalize(toLight + vec3(0.0, 0.0, 1.0));
            float nh = max(dot(n, h), 0.0);
            float specular = u_shininess == 0.0 ? 1.0 : (nh > 0.0 ? pow(nh, u_shininess) : 0.0);
            sum += specular * u_lightSpecular[i];
        }
        color.rgb += attenuation * sum;
    }
    color.a = u_sceneColor.a;
    return color;
}

void main() {
    gl_Position = u_projection * vec4(a_position, 1.0);
    if (u_lighting) {
        v_color = clamp(Lit(a_litPosition, a_normal), 0.0, 1.0);
    } else {
        v_color = clamp(a_color, 0.0, 1.0);
    }
    vec2 sphere = vec2(0.0);
    if (u_sphereMap.x + u_sphereMap.y > 0.0) {
        vec3 u = normalize(a_position);
        vec3 r = u - 2.0 * a_normal * dot(a_normal, u);
        float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
        sphere = r.xy / m + 0.5;
    }
    v_texCoord = mix(a_texCoord, sphere, u_sphereMap);
    v_fogDistance = abs(a_position.z);
}
)";

const char* const kFragmentShaderSource = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform sampler2D u_texture;
uniform bool u_texturing;
uniform int u_fogMode;  // 0 off, 1 linear, 2 exp, 3 exp2
uniform vec3 u_fog;     // density, start, end
uniform vec3 u_fogColor;

varying vec4 v_color;
varying vec2 v_texCoord;
varying float v_fogDistance;

void main() {
    vec4 color = v_color;
    if (u_texturing) {
        color *= texture2D(u_texture, v_texCoord);
    }
    if (u_fogMode != 0) {
        float z = v_fogDistance;
        float f;
        if (u_fogMode == 1) {
            f = (u_fog.z - z) / (u_fog.z - u_fog.y);
        } else if (u_fogMode == 2) {
            f = exp(-u_fog.x * z);
        } else {
            float dz = u_fog.x * z;
            f = exp(-dz * dz);
        }
        color.rgb = mix(u_fogColor, color.rgb, clamp(f, 0.0, 1.0));
    }
    gl_FragColor = color;
}
)";

} // namespace es2
