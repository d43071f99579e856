/*
 * Holds the GLSL text of the built-in programs as constant strings, with the prologue that goes in
 * front of them. The mesh vertex stage hands vWorldPos, vWorldNormal, vUv and vColor to the lit
 * and unlit fragment stages; stages are linked by name and type, so a rename must be made on both
 * sides. Those two fragment stages share ApplyFog through a string macro, spliced in after their
 * inputs because the function reads vWorldPos. The full-screen triangle supplies vNdc to the sky
 * and vUv to the edge filter, and the UI pair has a vertex layout of its own.
 */
#include "engine/render/ShaderSources.h"

namespace zk::ShaderSources {

// GLSL wants the version line before everything but comments and blank space, so defines must
// follow this text, never precede it. The result points to a string literal and is not to be
// freed.
const char* Prologue(bool gles) {
    // GLES has no default float precision in fragment shaders and none at all
    // for shadow samplers; highp everywhere keeps both dialects computing alike.
    return gles ? "#version 300 es\n"
                  "precision highp float;\n"
                  "precision highp int;\n"
                  "precision highp sampler2D;\n"
                  "precision highp sampler2DShadow;\n"
                : "#version 330 core\n";
}

// With SKINNED the palette leads straight to world space, so uModel and uNormalMatrix are not
// applied. Bone indices are clamped to the last bone: with 20 bones, index 25 reads bone 19, and
// the inner max keeps the limit at 0 for an empty palette. Weights are used as given and should
// sum to 1. uMainTexST holds the offset in xy and the scale in zw: u 0.25 with scale 2 and offset
// 0.5 gives 1.0. The depth offset is multiplied by w so that it survives the perspective divide as
// a constant. MAX_BONES must match kMaxBones.
const char* const kMeshVertex = R"(#define MAX_BONES 128
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in uvec4 aBoneIndex;
layout(location = 5) in vec4 aBoneWeight;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uMainTexST;
#ifdef DEPTH_OFFSET
uniform float uDepthOffset;  // clip-space z added to every vertex (shadow casters)
#endif
#ifdef SKINNED
uniform mat4 uBones[MAX_BONES];
uniform int uBoneCount;
#endif
out vec3 vWorldPos;
out vec3 vWorldNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 p = vec4(aPosition, 1.0);
#ifdef SKINNED
    uvec4 b = min(aBoneIndex, uvec4(uint(max(uBoneCount, 1) - 1)));
    mat4 skin = uBones[b.x] * aBoneWeight.x + uBones[b.y] * aBoneWeight.y +
                uBones[b.z] * aBoneWeight.z + uBones[b.w] * aBoneWeight.w;
    p = skin * p;
    vWorldNormal = mat3(skin) * aNormal;
#else
    p = uModel * p;
    vWorldNormal = uNormalMatrix * aNormal;
#endif
    vWorldPos = p.xyz;
    vUv = aUv * uMainTexST.zw + uMainTexST.xy;
    vColor = aColor;
    gl_Position = uViewProj * p;
#ifdef DEPTH_OFFSET
    gl_Position.z += uDepthOffset * gl_Position.w;
#endif
}
)";

// Does the same skinning as the SKINNED branch of kMeshVertex, with the same attribute locations,
// index clamp and weights, so a change to one belongs in the other. tfPosition and tfNormal must
// be named as feedback outputs before the program is linked. gl_Position is never written, so only
// the captured values are of use, not anything rasterised. They come out in the palette's space,
// the world, so a later draw must not apply the object's model matrix again. Normals are not
// renormalised here.
const char* const kSkinFeedbackVertex = R"(#define MAX_BONES 128
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in uvec4 aBoneIndex;
layout(location = 5) in vec4 aBoneWeight;
uniform mat4 uBones[MAX_BONES];
uniform int uBoneCount;
out vec3 tfPosition;
out vec3 tfNormal;
void main() {
    uvec4 b = min(aBoneIndex, uvec4(uint(max(uBoneCount, 1) - 1)));
    mat4 skin = uBones[b.x] * aBoneWeight.x + uBones[b.y] * aBoneWeight.y +
                uBones[b.z] * aBoneWeight.z + uBones[b.w] * aBoneWeight.w;
    tfPosition = (skin * vec4(aPosition, 1.0)).xyz;
    tfNormal = mat3(skin) * aNormal;
}
)";

// Shared by the lit and unlit fragment programs. FOG is the fog mode (1
// linear, 2 exponential, 3 exponential squared), compiled in because a
// software rasteriser runs both sides of every branch.
#define ZK_FOG_GLSL                                                                \
    "uniform vec3 uFogColor;\n"                                                    \
    "uniform vec3 uFogParams;\n" /* density, start, end */                         \
    "uniform vec3 uCameraPos;\n"                                                   \
    "vec3 ApplyFog(vec3 rgb) {\n"                                                  \
    "#ifndef FOG\n"                                                                \
    "    return rgb;\n"                                                            \
    "#else\n"                                                                      \
    "    float d = length(vWorldPos - uCameraPos);\n"                              \
    "#if FOG == 1\n"                                                               \
    "    float f = (uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4);\n" \
    "#elif FOG == 2\n"                                                             \
    "    float f = exp(-uFogParams.x * d);\n"                                      \
    "#else\n"                                                                      \
    "    float x = uFogParams.x * d;\n"                                            \
    "    float f = exp(-x * x);\n"                                                 \
    "#endif\n"                                                                     \
    "    f = clamp(f, 0.0, 1.0);\n"                                                \
    "#ifdef ADDITIVE\n"                                                            \
    "    return rgb * f;\n"                                                        \
    "#else\n"                                                                      \
    "    return mix(uFogColor, rgb, f);\n"                                         \
    "#endif\n"                                                                     \
    "#endif\n"                                                                     \
    "}\n"

// The normal is flipped on back faces so that both sides are lit as seen. uSunDir is the way the
// light travels, hence the minus sign. Surfaces turned from the sun skip the shadow lookup, and
// points outside the shadow map count as lit. Point lights fade with the square of the remaining
// range: range 10 at distance 5 gives 0.25. uPointCount must not exceed 8, the array size and
// kMaxPointLights. In Shade, albedo (1, 0.8, 0) under light 2 becomes (2, 1.6, 0), then is divided
// by 2, keeping its hue. Emission is added afterwards, outside that limit.
const char* const kLitFragment =
    "in vec3 vWorldPos;\n"
    "in vec3 vWorldNormal;\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "out vec4 fragColor;\n" ZK_FOG_GLSL
    R"(
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uMainTex;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uAmbientTrilight;
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec4 uPointColor[8];
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowStrength;
uniform float uShadowNormalBias;
uniform vec2 uShadowTexel;

float SunShadow(vec3 n) {
    vec4 c = uShadowMatrix * vec4(vWorldPos + n * uShadowNormalBias, 1.0);
    vec3 s = c.xyz / c.w;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    // Four bilinear comparisons half a texel apart: a 3x3 texel footprint.
    vec2 d = 0.5 * uShadowTexel;
    float lit = texture(uShadowMap, vec3(s.xy + vec2(-d.x, -d.y), s.z)) +
                texture(uShadowMap, vec3(s.xy + vec2(d.x, -d.y), s.z)) +
                texture(uShadowMap, vec3(s.xy + vec2(-d.x, d.y), s.z)) +
                texture(uShadowMap, vec3(s.xy + vec2(d.x, d.y), s.z));
    return lit * 0.25;
}

// Surface colour under the light, keeping its hue: dimmer light gives some
// of the surface's own saturation back (a shaded yellow stays golden instead
// of greying into olive; a grey surface under coloured light is untouched),
// and light brighter than the display scales the colour down as a whole
// instead of clipping channels one by one (a lit yellow would turn lime as
// green clips with red).
vec3 Shade(vec3 albedo, vec3 light) {
    float level = dot(light, vec3(1.0 / 3.0));
    vec3 chroma = albedo - vec3(dot(albedo, vec3(0.299, 0.587, 0.114)));
    vec3 rgb = albedo * light + chroma * (level * 0.4 * clamp(1.0 - level, 0.0, 1.0));
    rgb = max(rgb, 0.0);
    return rgb / max(1.0, max(rgb.r, max(rgb.g, rgb.b)));
}

void main() {
#ifdef UNTEXTURED
    vec4 albedo = uColor;
#else
    vec4 albedo = texture(uMainTex, vUv) * uColor;
#endif
#ifdef VERTEX_COLOR
    albedo *= vColor;
#endif
    vec3 n = normalize(vWorldNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 ambient = uAmbientSky;
    if (uAmbientTrilight != 0)
        ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y)
                             : mix(uAmbientEquator, uAmbientGround, -n.y);
    float ndl = max(dot(n, -uSunDir), 0.0);
    float shadow = 1.0;
#ifdef SHADOWS
    if (ndl > 0.0) shadow = mix(1.0, SunShadow(n), uShadowStrength);
#endif
    vec3 light = ambient + uSunColor * (ndl * shadow);
#ifdef POINT_LIGHTS
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosRange[i].xyz - vWorldPos;
        float dist = length(d);
        float a = clamp(1.0 - dist / uPointPosRange[i].w, 0.0, 1.0);
        light += uPointColor[i].rgb * (a * a * max(dot(n, d / max(dist, 1e-4)), 0.0));
    }
#endif
    fragColor = vec4(ApplyFog(Shade(albedo.rgb, light) + uEmission.rgb), albedo.a);
}
)";

// Colour, texture and optional vertex colour are multiplied, emission is added, and fog comes last
// and leaves alpha alone. Linear fog with start 10 and end 50 keeps half the colour at distance
// 30: (50 - 30) / 40. Under ADDITIVE the colour is only scaled down, because mixing in the fog
// colour would add that colour to whatever lies behind.
const char* const kUnlitFragment =
    "in vec3 vWorldPos;\n"
    "in vec3 vWorldNormal;\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "out vec4 fragColor;\n" ZK_FOG_GLSL
    R"(
uniform vec4 uColor;
uniform vec4 uEmission;
uniform sampler2D uMainTex;
void main() {
#ifdef UNTEXTURED
    vec4 c = uColor;
#else
    vec4 c = texture(uMainTex, vUv) * uColor;
#endif
#ifdef VERTEX_COLOR
    c *= vColor;
#endif
    fragColor = vec4(ApplyFog(c.rgb + uEmission.rgb), c.a);
}
)";

// Depth is written by the pipeline itself, so the body can stay empty. Nothing is discarded
// either: a texture's transparent parts still fill the depth buffer.
const char* const kDepthFragment = R"(void main() {}
)";

// Takes vNdc from kFullScreenVertex, carries that far-plane point back to world space and
// subtracts the camera position to get the view direction. Exponents below 1 make the colour leave
// the horizon quickly: at dir.y 0.1 it is already about 35% of the way to uSkyTop. The lower half
// negates dir.y because pow is undefined for a negative base. With uSunSize 1 the disc fades in
// between cosines 0.94 and 0.96; the size must be above zero, since smoothstep needs two different
// edges. The step hides the sun once dir.y falls below -0.02.
const char* const kSkyFragment = R"(in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunSize;
uniform float uExposure;
void main() {
    vec4 w = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(w.xyz / w.w - uCameraPos);
    vec3 c;
    if (dir.y >= 0.0) c = mix(uSkyHorizon, uSkyTop, pow(dir.y, 0.45));
    else c = mix(uSkyHorizon, uSkyGround, pow(-dir.y, 0.3));
    float s = dot(dir, -uSunDir);
    float disc = smoothstep(1.0 - uSunSize * 0.06, 1.0 - uSunSize * 0.04, s);
    float glow = pow(max(s, 0.0), 64.0) * 0.35;
    c += uSunColor * (disc + glow) * step(0.0, dir.y + 0.02);
    fragColor = vec4(c * uExposure, 1.0);
}
)";

// One triangle that covers the viewport, at the far plane (the sky draws
// behind everything there; the edge filter has no depth test).
const char* const kFullScreenVertex = R"(out vec2 vNdc;
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Edge smoothing on the finished image, in the manner of fast approximate
// anti-aliasing: where the corners' luma differs enough, blend along the
// edge's direction. The five reads that find edges are unfiltered (the
// source is the target's size, so they sit on texel centres); only the
// blend along an edge needs filtered ones.
const char* const kAntiAliasFragment = R"(in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uFrame;
uniform vec2 uTexel;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float LumaAt(ivec2 p, ivec2 last) {
    return Luma(texelFetch(uFrame, clamp(p, ivec2(0), last), 0).rgb);
}
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uFrame, 0) - 1;
    vec4 centre = texelFetch(uFrame, p, 0);
    float lNW = LumaAt(p + ivec2(-1, -1), last);
    float lNE = LumaAt(p + ivec2(1, -1), last);
    float lSW = LumaAt(p + ivec2(-1, 1), last);
    float lSE = LumaAt(p + ivec2(1, 1), last);
    float lM = Luma(centre.rgb);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    if (lMax - lMin < max(0.03, lMax * 0.125)) {
        fragColor = centre;
        return;
    }
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uFrame, vUv - dir / 6.0).rgb + texture(uFrame, vUv + dir / 6.0).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uFrame, vUv - dir * 0.5).rgb +
                               texture(uFrame, vUv + dir * 0.5).rgb);
    float lB = Luma(b);
    fragColor = vec4(lB < lMin || lB > lMax ? a : b, centre.a);
}
)";

// Maps positions from screen units to clip space: on an 800 x 600 screen (400, 300) lands at the
// centre and (0, 0) at the bottom left, so y counts upwards. uScreenSize must not be zero in
// either component. Everything gets the same depth, so depth cannot order overlapping elements.
const char* const kUiVertex = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The vertex colour tints the texture, alpha included; a white texel lets the plain vertex colour
// through.
const char* const kUiFragment = R"(in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace zk::ShaderSources
