// Crowd figures played from baked vertex-animation textures (tools/animgen,
// CrowdBake.h): one texel column per vertex, one row per baked frame, the
// position in 16 bits per axis over the baked box (_PositionHigh holds the
// high bytes, _PositionLow the low ones), the normal in _NormalTex. The clip
// is the material's (_ClipRow, _ClipFrames, _ClipLength); the figure's clock
// is "_AnimationTime" (s), which MeshAnimator sets per renderer. The two
// frames around it are blended and the clip loops. Vertex colours keep their
// colour; alpha 0 marks the shirt, which takes _ShirtColor. Only the vertex
// stage is ours: the standard lit fragment shades it like everything else.
//! vertexColors=on
#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform sampler2D _PositionHigh;
uniform sampler2D _PositionLow;
uniform sampler2D _NormalTex;
uniform vec4 _BoundsMin;
uniform vec4 _BoundsSize;
uniform vec4 _ShirtColor;
uniform float _ClipRow;
uniform float _ClipFrames;
uniform float _ClipLength;
uniform float _AnimationTime;
out vec3 vWorldPos;
out vec3 vWorldNormal;
out vec2 vUv;
out vec4 vColor;

vec3 BakedPosition(int v, int row) {
    vec3 high = floor(texelFetch(_PositionHigh, ivec2(v, row), 0).rgb * 255.0 + 0.5);
    vec3 low = floor(texelFetch(_PositionLow, ivec2(v, row), 0).rgb * 255.0 + 0.5);
    return _BoundsMin.xyz + (high * 256.0 + low) / 65535.0 * _BoundsSize.xyz;
}

vec3 BakedNormal(int v, int row) {
    return texelFetch(_NormalTex, ivec2(v, row), 0).rgb * 2.0 - 1.0;
}

void main() {
    float frames = max(_ClipFrames, 1.0);
    float phase = fract(_AnimationTime / max(_ClipLength, 1e-4)) * frames;
    float f0 = min(floor(phase), frames - 1.0);
    float w = phase - f0;
    int row0 = int(_ClipRow + f0);
    int row1 = int(_ClipRow + mod(f0 + 1.0, frames));
    int v = gl_VertexID;
    vec3 p = mix(BakedPosition(v, row0), BakedPosition(v, row1), w);
    vec3 n = mix(BakedNormal(v, row0), BakedNormal(v, row1), w);
    vec4 world = uModel * vec4(p, 1.0);
    vWorldPos = world.xyz;
    vWorldNormal = uNormalMatrix * n;
    vUv = vec2(0.0);
    vColor = vec4(mix(_ShirtColor.rgb, aColor.rgb, aColor.a), 1.0);
    gl_Position = uViewProj * world;
}
#endif
