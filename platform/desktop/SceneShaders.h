#pragma once

namespace kf::shaders {

// Instanced meshes: attribute slots as GpuMesh binds them.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColour;
layout(location = 8) in vec4 aTexture;  // offset xy, scale zw
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
out vec4 vShadow;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // Exact for rotation times scale: the inverse transpose without an inverse.
    mat3 m = mat3(aModel);
    vec3 inverseScale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(inverseScale2, vec3(1e-8)));
    vWorld = world.xyz;
    vUv = aUv * aTexture.zw + aTexture.xy;
    vColour = aColour;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
in vec4 vShadow;
out vec4 fragColour;
uniform sampler2D uTexture;
uniform mediump sampler2DShadow uShadowMap;
uniform float uUseTexture;
uniform float uUnlit;
uniform float uUseShadow;
uniform vec3 uSunDirection;  // where the sunlight travels
uniform vec3 uSunColour;
uniform vec3 uAmbient;
uniform vec3 uCamera;
const int kMaxLights = 8;
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];   // xyz, range
uniform vec4 uLightDirection[kMaxLights];  // xyz, cosine of the half cone (-1: all around)
uniform vec3 uLightColour[kMaxLights];
uniform vec4 uFog;        // on, exponential, density, unused
uniform vec2 uFogRange;   // linear start, end
uniform vec3 uFogColour;

float sunShadow(vec3 n) {
    if (uUseShadow < 0.5) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - abs(dot(n, uSunDirection));
    p.z -= 0.0015 + 0.004 * slope;
    // Four filtered taps half a texel apart: soft edges for little work.
    vec2 texel = 0.5 / vec2(textureSize(uShadowMap, 0));
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-texel.x, -texel.y), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(texel.x, -texel.y), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-texel.x, texel.y), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(texel.x, texel.y), p.z));
    return lit * 0.25;
}

void main() {
    vec4 albedo = vColour;
    if (uUseTexture > 0.5) albedo *= texture(uTexture, vUv);
    if (albedo.a < 0.004) discard;
    if (uUnlit > 0.5) {
        fragColour = albedo;
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;  // the back of planes and quads
    // Sky above, ground bounce below: the ambient light is brighter from above.
    vec3 light = uAmbient * mix(0.65, 1.1, n.y * 0.5 + 0.5);
    float sun = max(dot(n, -uSunDirection), 0.0);
    float shadow = sun > 0.0 ? sunShadow(n) : 0.0;
    light += uSunColour * sun * shadow;
    for (int i = 0; i < kMaxLights; ++i) {
        if (i >= uLightCount) break;
        vec3 toLight = uLightPosition[i].xyz - vWorld;
        float d = length(toLight);
        vec3 l = toLight / max(d, 1e-4);
        float fade = clamp(1.0 - d / uLightPosition[i].w, 0.0, 1.0);
        float cosAngle = dot(-l, uLightDirection[i].xyz);
        float cone = uLightDirection[i].w < -0.5 ? 1.0 : smoothstep(uLightDirection[i].w, mix(uLightDirection[i].w, 1.0, 0.25), cosAngle);
        light += uLightColour[i] * max(dot(n, l), 0.0) * fade * fade * cone;
    }
    vec3 colour = albedo.rgb * light;
    // A little specular sheen from the sun keeps flat shapes from looking like paper.
    vec3 h = normalize(-uSunDirection + normalize(uCamera - vWorld));
    colour += uSunColour * 0.08 * pow(max(dot(n, h), 0.0), 24.0) * shadow;
    if (uFog.x > 0.5) {
        float dist = length(uCamera - vWorld);
        float f = uFog.y > 0.5 ? exp(-uFog.z * dist) : clamp((uFogRange.y - dist) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        colour = mix(uFogColour, colour, f);
    }
    fragColour = vec4(colour, albedo.a);
}
)";

// Depth only, from the sun.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kShadowFragment = R"(
out vec4 fragColour;
void main() { fragColour = vec4(1.0); }
)";

// Interface quads: positions already in clip space, one atlas texture.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
uniform sampler2D uAtlas;
void main() { fragColour = vColour * texture(uAtlas, vUv); }
)";

}  // namespace kf::shaders
