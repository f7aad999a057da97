/*
 * GLSL source for instanced meshes, traced far shapes, the sky, the sun's depth pass and interface
 * quads, kept as text pieces to be joined before compiling. The mesh, far and traced vertex stages
 * need kMeshAttributes in front, and a stage that calls lit, sunShadow or fogClear needs kLighting
 * there too, with SPOT_AND_POINT_LIGHTS defined ahead of it if the light loop is wanted. The
 * traced pair also expects TRACE, REACH and SHAPE_AXES for one shape. Vertex outputs and fragment
 * inputs pair by name, so both sides must change together; kMeshVertex feeds both kMeshFragment
 * and kUnlitFragment.
 */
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

// Needs kLighting in front. The alpha test drops pixels before they write colour or depth: 1/255
// (about 0.0039) goes, 2/255 stays. The normal is made unit length again because interpolation
// shortens it, and it is flipped before shadowAt, which skips the shadow map and returns 0 for a
// surface turned from the sun. That same factor scales the sheen, so shaded pixels get none. The
// soft shadow lookup pulls the depth toward the sun by 0.0015 on a surface facing it and by up to
// 0.0055 edge-on, which keeps a surface from shadowing itself.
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

// Needs kLighting in front for lit. The w components carry passengers: vLights.w is the sun's
// shadow and vSheen.w the share left clear of fog, so 0.25 there gives three quarters fog colour.
// The sheen was already multiplied by the shadow in kFarVertex and must not be again. A corner
// turned from the sun has shadow 0, so on a triangle with one lit and one unlit corner the
// sunlight fades between them. There is no flip for back faces, no texture and no alpha test, so
// open shapes such as planes and textured batches belong with kMeshFragment.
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

// Far units' pieces, traced: each instance is a card facing the camera in
// front of the shape (its corners from the quad's), and every pixel of it
// follows its ray into the shape's own frame, where a unit box (sides 1), a
// sphere (diameter 1), a capsule, a cylinder or a cone (2 high, 1 across) is
// met exactly. Two triangles a piece instead of a round shape's dozen: a
// software rasteriser sets up every triangle on one thread. Lit as a near
// shape is (the sun's shadow in one tap, at the centre), and the depth is the
// surface's, so pieces and units hide one another as their meshes would.
inline constexpr const char* kTracedVertex = R"(
// TRACE and REACH name the shape's functions (the first below, the second
// here); SHAPE_AXES is its length along its own axes, squared.
uniform vec4 uViewDirection;   // xyz where the camera looks; w 1 when it is orthographic
out vec3 vWorld;               // the card's point, then the ray's way through it
out vec3 vWorldRay;
out vec3 vLocal;               // the same in the shape's own frame
out vec3 vLocalRay;
flat out vec4 vColour;
flat out mat3 vNormalMatrix;   // from the shape's frame to the world's, for normals
flat out vec2 vShade;          // the sun's shadow and how clear of fog, at the centre

// How far each shape reaches from its centre along the unit direction u.
float across(vec3 u) {  // a sphere's half: its own axes scaled, summed in squares
    vec3 a = vec3(dot(aModel[0].xyz, u), dot(aModel[1].xyz, u), dot(aModel[2].xyz, u)) * 0.5;
    return length(a);
}
float reachBox(vec3 u) {
    return 0.5 * (abs(dot(aModel[0].xyz, u)) + abs(dot(aModel[1].xyz, u)) + abs(dot(aModel[2].xyz, u)));
}
float reachSphere(vec3 u) { return across(u); }
float reachCapsule(vec3 u) { return 0.5 * abs(dot(aModel[1].xyz, u)) + across(u); }
float reachCylinder(vec3 u) {
    return abs(dot(aModel[1].xyz, u)) + 0.5 * length(vec2(dot(aModel[0].xyz, u), dot(aModel[2].xyz, u)));
}
// A cone (its tip and its base's disc) reaches no farther either way than
// the cylinder around it.
float reachCone(vec3 u) { return reachCylinder(u); }

void main() {
    vec3 centre = aModel[3].xyz;
    vShade = vec2(sunShadow(uShadowMatrix * vec4(centre, 1.0), -uSunDirection, false), fogClear(centre));
    vec3 d = uViewDirection.w > 0.5 ? uViewDirection.xyz : normalize(centre - uCamera);
    // The card stands upright along the shape's longest axis as seen, as wide
    // and as tall as the shape reaches, in front of it, so that every ray
    // meets the card first.
    mat3 m = mat3(aModel);
    vec3 p0 = m[0] - d * dot(m[0], d), p1 = m[1] - d * dot(m[1], d), p2 = m[2] - d * dot(m[2], d);
    // (squared, each axis weighted by the shape's length along it)
    float l0 = dot(p0, p0) * SHAPE_AXES.x, l1 = dot(p1, p1) * SHAPE_AXES.y, l2 = dot(p2, p2) * SHAPE_AXES.z;
    vec3 up = l1 > l0 ? p1 : p0;
    up = l2 > max(l0, l1) ? p2 : up;
    if (dot(up, up) < 1e-12) up = abs(d.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    up = normalize(up - d * dot(up, d));
    vec3 right = cross(up, d);
    vec3 extent = vec3(REACH(right), REACH(up), REACH(d));
    vec2 corner = sign(aPosition.xy) * 1.01;
    vec3 world = centre - d * extent.z + right * (extent.x * corner.x) + up * (extent.y * corner.y);
    vWorld = world;
    vWorldRay = uViewDirection.w > 0.5 ? d : world - uCamera;
    // The inverse transpose from the cofactors (exact for any placement, a
    // swinging arm's shear too); its transpose takes the world to the shape's frame.
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float det = dot(m[0], cofactors[0]);
    vNormalMatrix = cofactors / (abs(det) > 1e-12 ? det : 1e-12);
    mat3 toLocal = transpose(vNormalMatrix);
    vLocal = toLocal * (world - centre);
    vLocalRay = toLocal * vWorldRay;
    vColour = aColour;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The trace runs on a unit direction, so t is a length in the shape's frame; t / rayLength is the
// fraction of the ray, which is the same in the world because the mapping is linear. With a local
// ray 4 long and t = 2, the hit is halfway along vWorldRay. For a sphere seen from o = (0, 0, 2)
// along -z, b = -2, h = 0.25 and t = 1.5, the surface at z = 0.5. The discard must precede any use
// of n, which a miss can leave unset. gl_FragDepth assumes clip depth -1..1 and the default depth
// range. The instance's alpha is ignored.
inline constexpr const char* kTracedFragment = R"(
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
in vec3 vWorld;
in vec3 vWorldRay;
in vec3 vLocal;
in vec3 vLocalRay;
flat in vec4 vColour;
flat in mat3 vNormalMatrix;
flat in vec2 vShade;
out vec4 fragColour;

// Each: how far along the ray from o in the unit direction r the shape is
// first met (negative: missed), and the outward normal there, unscaled.
float traceBox(vec3 o, vec3 r, out vec3 n) {
    vec3 safe = mix(r, vec3(1e-7), lessThan(abs(r), vec3(1e-7)));
    vec3 t1 = (-0.5 - o) / safe, t2 = (0.5 - o) / safe;
    vec3 tNear = min(t1, t2), tFar = max(t1, t2);
    float enter = max(max(tNear.x, tNear.y), tNear.z), leave = min(min(tFar.x, tFar.y), tFar.z);
    if (enter > leave || leave < 0.0) return -1.0;
    n = -sign(safe) * step(tNear.yzx, tNear) * step(tNear.zxy, tNear);
    return enter;
}
float traceSphere(vec3 o, vec3 r, out vec3 n) {
    float b = dot(o, r), h = b * b - dot(o, o) + 0.25;
    if (h < 0.0) return -1.0;
    float t = -b - sqrt(h);
    n = o + r * t;
    return t;
}
// Along y from -half to +half, radius 0.5; a capsule's caps are spheres, a
// cylinder's discs. A ray along the axis meets the cap it comes to first.
// The two share their side's lines on purpose: drawn through one shared
// function, a 2,000-unit frame took 1.5 ms longer on the software
// rasteriser's calling thread.
float traceCapsule(vec3 o, vec3 r, out vec3 n) {
    const float halfLength = 0.5;
    float a = max(1.0 - r.y * r.y, 1e-6), b = dot(o.xz, r.xz), c = dot(o.xz, o.xz) - 0.25;
    float h = b * b - a * c;
    if (h < 0.0) return -1.0;
    float t = (-b - sqrt(h)) / a, y = o.y + t * r.y;
    if (abs(y) < halfLength) {
        n = vec3(o.x + t * r.x, 0.0, o.z + t * r.z);
        return t;
    }
    vec3 oc = o - vec3(0.0, sign(y) * halfLength, 0.0);
    b = dot(oc, r);
    h = b * b - dot(oc, oc) + 0.25;
    if (h < 0.0) return -1.0;
    t = -b - sqrt(h);
    n = oc + r * t;
    return t;
}
float traceCylinder(vec3 o, vec3 r, out vec3 n) {
    const float halfLength = 1.0;
    float a = max(1.0 - r.y * r.y, 1e-6), b = dot(o.xz, r.xz), c = dot(o.xz, o.xz) - 0.25;
    float h = b * b - a * c;
    if (h < 0.0) return -1.0;
    float t = (-b - sqrt(h)) / a, y = o.y + t * r.y;
    if (abs(y) < halfLength) {
        n = vec3(o.x + t * r.x, 0.0, o.z + t * r.z);
        return t;
    }
    if (abs(r.y) < 1e-7) return -1.0;
    t = (sign(y) * halfLength - o.y) / r.y;
    vec2 across = o.xz + r.xz * t;
    if (dot(across, across) > 0.25) return -1.0;
    n = vec3(0.0, sign(y), 0.0);
    return t;
}

// Its tip at y = 1, its base a disc of radius 0.5 at y = -1: the side is
// where x² + z² = (k (1 - y))² with k = 0.25, between the tip and the base;
// the nearer of the side's two meetings in that span, or the base.
float traceCone(vec3 o, vec3 r, out vec3 n) {
    const float k2 = 0.0625;
    float down = 1.0 - o.y;  // from the tip's height, downward
    float a = dot(r.xz, r.xz) - k2 * r.y * r.y, b = dot(o.xz, r.xz) + k2 * down * r.y,
          c = dot(o.xz, o.xz) - k2 * down * down;
    float t = -1.0;
    float h = b * b - a * c;
    if (h >= 0.0 && abs(a) > 1e-9) {
        float s = sqrt(h);
        float t1 = (-b - s) / a, t2 = (-b + s) / a;
        float near = min(t1, t2), far = max(t1, t2);
        float yNear = o.y + near * r.y, yFar = o.y + far * r.y;
        if (near >= 0.0 && yNear >= -1.0 && yNear <= 1.0) t = near;
        else if (far >= 0.0 && yFar >= -1.0 && yFar <= 1.0) t = far;
    }
    if (abs(r.y) > 1e-7) {
        float tBase = (-1.0 - o.y) / r.y;
        vec2 across = o.xz + r.xz * tBase;
        if (tBase >= 0.0 && dot(across, across) <= 0.25 && (t < 0.0 || tBase < t)) {
            n = vec3(0.0, -1.0, 0.0);
            return tBase;
        }
    }
    if (t < 0.0) return -1.0;
    vec3 p = o + r * t;
    n = vec3(p.x, k2 * (1.0 - p.y), p.z);
    return t;
}

void main() {
    float rayLength = length(vLocalRay);
    vec3 r = vLocalRay / rayLength, n;
    float t = TRACE(vLocal, r, n);
    if (t < 0.0) discard;
    vec3 world = vWorld + vWorldRay * (t / rayLength);
    n = normalize(vNormalMatrix * n);
    vec4 clip = uViewProjection * vec4(world, 1.0);
    gl_FragDepth = clip.z / clip.w * 0.5 + 0.5;
    float shadow = vShade.x;
    vec3 colour = lit(vColour.rgb, n, shadow, sheen(n, world) * shadow, spotAndPointLight(n, world), vShade.y);
    fragColour = vec4(colour, 1.0);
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

// The sky: one card over the whole view at the far plane, so only pixels that
// nothing else covered run it. A gradient, the sun's disc and glow, and clouds
// of value noise on a dome above the camera, moving with the wind.
inline constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
out vec3 vDirection;
void main() {
    vec2 ndc = aPosition.xy * 2.0;
    vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vDirection = far.xyz / far.w - uCamera;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// The square root brings the zenith colour in early: at up = 0.25 the blend is already half.
// Adding 0.15 to up keeps the cloud coordinates finite at the horizon, where the cover also fades
// out. The noise weights add up to 1, so n stays within 0..1; a cover setting of 0.5 starts clouds
// at n = 0.55 and makes them full at 0.75. Clouds reduce facing before the sun is added, and as
// its disc needs more than 0.9994, even thin cloud hides it. Fog is mixed in last, so near the
// horizon it covers sun and clouds alike.
inline constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
out vec4 fragColour;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec4 uClouds;      // colour, cover
uniform vec3 uSunDirection;  // where the sunlight travels
uniform vec3 uSunColour;
uniform vec4 uFogColour;   // colour, 1 with fog
uniform vec2 uDrift;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
void main() {
    vec3 d = normalize(vDirection);
    float up = clamp(d.y, 0.0, 1.0);
    vec3 colour = mix(uHorizon, uZenith, sqrt(up));
    vec3 toSun = -uSunDirection;
    float facing = max(dot(d, toSun), 0.0);
    if (up > 0.0 && uClouds.a > 0.0) {
        vec2 p = d.xz / (up + 0.15) * 1.1 + uDrift;
        float n = noise(p) * 0.55 + noise(p * 2.3 + 7.1) * 0.3 + noise(p * 5.1 + 3.7) * 0.15;
        float edge = 0.9 - uClouds.a * 0.7;
        float cover = smoothstep(edge, edge + 0.2, n) * smoothstep(0.0, 0.12, up);
        vec3 lit = uClouds.rgb * (0.78 + 0.22 * uSunColour) + uSunColour * pow(facing, 6.0) * 0.25;
        colour = mix(colour, lit, cover * 0.9);
        facing *= 1.0 - cover * 0.8;
    }
    colour += uSunColour * (smoothstep(0.9994, 0.9997, facing) * 1.5 + pow(facing, 24.0) * 0.3);
    colour = mix(colour, uFogColour.rgb, uFogColour.a * (1.0 - smoothstep(0.0, 0.3, up)));
    fragColour = vec4(colour, 1.0);
}
)";

// Depth only, from the sun.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0); }
)";

// The colour is a constant because the shadow lookup compares depth, which the rasteriser takes
// from kShadowVertex's position. Nothing is discarded and neither colour nor texture is read, so
// whatever is drawn here casts the full shadow of its geometry, see-through parts included.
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

// The vertex colour tints the atlas texel, alpha included: 0.5 times 0.5 leaves 0.25. Nothing is
// discarded, so see-through quads depend on blending being on and on being drawn back to front. A
// plain coloured quad must point its uv at a white, opaque part of the atlas, since the texture is
// read for every pixel.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
uniform sampler2D uAtlas;
void main() { fragColour = vColour * texture(uAtlas, vUv); }
)";

}  // namespace kf::shaders
