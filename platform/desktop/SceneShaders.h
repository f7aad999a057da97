#pragma once

namespace kf::shaders {

// Instanced meshes: attribute slots as GpuMesh binds them, and the placement
// in the world every mesh program's vertex stage starts from.
inline constexpr const char* kMeshAttributes = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColour;
layout(location = 8) in vec4 aTexture;  // offset xy, scale zw
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
vec3 worldNormal() {
    // Exact for rotation times scale: the inverse transpose without an inverse.
    mat3 m = mat3(aModel);
    vec3 inverseScale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    return m * (aNormal / max(inverseScale2, vec3(1e-8)));
}
)";

// The light falling on a surface: the sun (through its shadow map), the
// ambient light, up to eight spot and point lights, a little sheen, and fog.
// Lit at every pixel up close, at the vertices of far shapes.
inline constexpr const char* kLighting = R"(
uniform mediump sampler2DShadow uShadowMap;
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

// Soft: four filtered taps half a texel apart, soft edges for little work;
// else one filtered tap (at a far shape's corners, where the edge is a pixel).
float sunShadow(vec4 shadowPosition, vec3 n, bool soft) {
    if (uUseShadow < 0.5) return 1.0;
    vec3 p = shadowPosition.xyz / shadowPosition.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - abs(dot(n, uSunDirection));
    p.z -= 0.0015 + 0.004 * slope;
    if (!soft) return texture(uShadowMap, p);
    vec2 texel = 0.5 / vec2(textureSize(uShadowMap, 0));
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-texel.x, -texel.y), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(texel.x, -texel.y), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-texel.x, texel.y), p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(texel.x, texel.y), p.z));
    return lit * 0.25;
}

// n is the unit normal facing the viewer's side.
vec3 ambientLight(vec3 n) {
    // Sky above, ground bounce below: the ambient light is brighter from above.
    return uAmbient * mix(0.65, 1.1, n.y * 0.5 + 0.5);
}

float sunFacing(vec3 n) { return max(dot(n, -uSunDirection), 0.0); }

vec3 spotAndPointLight(vec3 n, vec3 world) {
    vec3 light = vec3(0.0);
#ifdef SPOT_AND_POINT_LIGHTS
    for (int i = 0; i < kMaxLights; ++i) {
        if (i >= uLightCount) break;
        vec3 toLight = uLightPosition[i].xyz - world;
        float d = length(toLight);
        vec3 l = toLight / max(d, 1e-4);
        float fade = clamp(1.0 - d / uLightPosition[i].w, 0.0, 1.0);
        float cosAngle = dot(-l, uLightDirection[i].xyz);
        float cone = uLightDirection[i].w < -0.5 ? 1.0 : smoothstep(uLightDirection[i].w, mix(uLightDirection[i].w, 1.0, 0.25), cosAngle);
        light += uLightColour[i] * max(dot(n, l), 0.0) * fade * fade * cone;
    }
#endif
    return light;
}

// A little specular sheen from the sun keeps flat shapes from looking like paper.
vec3 sheen(vec3 n, vec3 world) {
    vec3 h = normalize(-uSunDirection + normalize(uCamera - world));
    return uSunColour * 0.08 * pow(max(dot(n, h), 0.0), 24.0);
}

// How much of the surface's own colour is left through the fog (1: no fog).
float fogClear(vec3 world) {
    if (uFog.x < 0.5) return 1.0;
    float dist = length(uCamera - world);
    return uFog.y > 0.5 ? exp(-uFog.z * dist) : clamp((uFogRange.y - dist) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
}

// The lit colour from the parts that change slowly over a surface (its sun
// shadow, the sheen, the spot and point lights, the fog) and those that do not.
vec3 lit(vec3 albedo, vec3 n, float shadow, vec3 sheenLight, vec3 lights, float clear) {
    vec3 colour = albedo * (ambientLight(n) + uSunColour * sunFacing(n) * shadow + lights) + sheenLight;
    return mix(uFogColour, colour, clear);
}

float shadowAt(vec4 shadowPosition, vec3 n, bool soft) {
    return sunFacing(n) > 0.0 ? sunShadow(shadowPosition, n, soft) : 0.0;
}
)";

// Lit at every pixel (and the unlit program's vertex stage).
inline constexpr const char* kMeshVertex = R"(
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
out vec4 vShadow;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vNormal = worldNormal();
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
uniform float uUseTexture;
void main() {
    vec4 albedo = vColour;
    if (uUseTexture > 0.5) albedo *= texture(uTexture, vUv);
    if (albedo.a < 0.004) discard;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;  // the back of planes and quads
    float shadow = shadowAt(vShadow, n, true);
    vec3 colour = lit(albedo.rgb, n, shadow, sheen(n, vWorld) * shadow, spotAndPointLight(n, vWorld), fogClear(vWorld));
    fragColour = vec4(colour, albedo.a);
}
)";

// Far, untextured closed shapes: the sun and ambient light at every pixel,
// the sun's shadow, its sheen, the other lights and the fog at the vertices.
// On a shape a few pixels across that looks the same, and a software
// rasteriser, which runs the pixel stage for every sample-covered pixel of
// every small triangle, pays for those once a corner instead.
inline constexpr const char* kFarVertex = R"(
out vec3 vNormal;
out vec4 vColour;
out vec4 vLights;  // the spot and point lights, then the sun's shadow
out vec4 vSheen;   // the sheen, then how clear of fog
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(worldNormal());
    vNormal = n;
    vColour = aColour;
    float shadow = shadowAt(uShadowMatrix * world, n, false);
    vLights = vec4(spotAndPointLight(n, world.xyz), shadow);
    vSheen = vec4(sheen(n, world.xyz) * shadow, fogClear(world.xyz));
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kFarFragment = R"(
in vec3 vNormal;
in vec4 vColour;
in vec4 vLights;
in vec4 vSheen;
out vec4 fragColour;
void main() {
    fragColour = vec4(lit(vColour.rgb, normalize(vNormal), vLights.w, vSheen.xyz, vLights.xyz, vSheen.w), vColour.a);
}
)";

// Unlit materials (particles, blob shadows): their colour times their texture.
inline constexpr const char* kUnlitFragment = R"(
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
uniform sampler2D uTexture;
uniform float uUseTexture;
void main() {
    vec4 albedo = vColour;
    if (uUseTexture > 0.5) albedo *= texture(uTexture, vUv);
    if (albedo.a < 0.004) discard;
    fragColour = albedo;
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
