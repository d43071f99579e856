// Crowd figures played from baked vertex-animation textures (tools/animgen,
// CrowdBake.h): one texel column per vertex, one row per baked frame, the
// position in 16 bits per axis over the baked box (_PositionHigh holds the
// high bytes, _PositionLow the low ones), the normal in _NormalTex. The clip
// is the material's (_ClipRow, _ClipFrames, _ClipLength); the figure's clock
// is "_AnimationTime" (s), which MeshAnimator sets per renderer. Frames are
// blended linearly and the clip loops. Lit by the sun (receiving the shadow
// map), the ambient light, the point lights and the fog; vertex colours keep
// their colour, alpha 0 marks the shirt, which takes the material's colour.
//! shadows=off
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
uniform float _ClipRow;
uniform float _ClipFrames;
uniform float _ClipLength;
uniform float _AnimationTime;
out vec3 vWorldPos;
out vec3 vWorldNormal;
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
    vColor = aColor;
    gl_Position = uViewProj * world;
}
#endif

#ifdef FRAGMENT
in vec3 vWorldPos;
in vec3 vWorldNormal;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uCameraPos;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uAmbientTrilight;
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec4 uPointColor[8];
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowStrength;
uniform float uShadowNormalBias;

float SunShadow(vec3 n) {
    vec4 c = uShadowMatrix * vec4(vWorldPos + n * uShadowNormalBias, 1.0);
    vec3 s = c.xyz / c.w;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    return texture(uShadowMap, s);
}

vec3 ApplyFog(vec3 rgb) {
    if (uFogMode == 0) return rgb;
    float d = length(vWorldPos - uCameraPos);
    float f;
    if (uFogMode == 1) f = (uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4);
    else if (uFogMode == 2) f = exp(-uFogParams.x * d);
    else { float x = uFogParams.x * d; f = exp(-x * x); }
    return mix(uFogColor, rgb, clamp(f, 0.0, 1.0));
}

void main() {
    vec3 albedo = mix(uColor.rgb, vColor.rgb, vColor.a);
    vec3 n = normalize(vWorldNormal);
    vec3 ambient = uAmbientSky;
    if (uAmbientTrilight != 0)
        ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y)
                             : mix(uAmbientEquator, uAmbientGround, -n.y);
    float ndl = max(dot(n, -uSunDir), 0.0);
    float shadow = 1.0;
    if (uShadows != 0 && ndl > 0.0) shadow = mix(1.0, SunShadow(n), uShadowStrength);
    vec3 light = ambient + uSunColor * (ndl * shadow);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosRange[i].xyz - vWorldPos;
        float dist = length(d);
        float a = clamp(1.0 - dist / uPointPosRange[i].w, 0.0, 1.0);
        light += uPointColor[i].rgb * (a * a * max(dot(n, d / max(dist, 1e-4)), 0.0));
    }
    vec3 rgb = albedo * light;
    fragColor = vec4(ApplyFog(rgb / max(1.0, max(rgb.r, max(rgb.g, rgb.b)))), 1.0);
}
#endif
