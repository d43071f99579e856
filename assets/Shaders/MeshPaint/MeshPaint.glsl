// Paints a brush image into a mesh's own texture. Each triangle is drawn at
// its texture coordinates (so the target is the texture, texel for texel);
// a texel takes the brush where the brush camera sees that point of the
// surface from the front, and keeps _MainTex elsewhere.
// Inputs: _MainTex (the texture painted, also the base), _DrawTex (the
// brush), _WorldToCameraMatrix and _ProjectionMatrix (the brush camera's),
// _CameraForward (its forward axis, w = 0).
//! cull=off zwrite=off shadows=off
#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 _WorldToCameraMatrix;
uniform mat4 _ProjectionMatrix;
out vec2 vUv;
out vec4 vBrushClip;
out vec3 vWorldNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vBrushClip = _ProjectionMatrix * (_WorldToCameraMatrix * world);
    vWorldNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = vec4(aUv * 2.0 - 1.0, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _DrawTex;
uniform vec4 _CameraForward;
in vec2 vUv;
in vec4 vBrushClip;
in vec3 vWorldNormal;
out vec4 fragColor;
void main() {
    vec4 base = texture(_MainTex, vUv);
    fragColor = base;
    if (vBrushClip.w <= 0.0) return;  // behind the brush
    vec3 ndc = vBrushClip.xyz / vBrushClip.w;
    vec2 brushUv = ndc.xy * 0.5 + 0.5;
    if (any(lessThan(brushUv, vec2(0.0))) || any(greaterThan(brushUv, vec2(1.0))) ||
        abs(ndc.z) > 1.0)
        return;  // outside the brush's view
    if (dot(vWorldNormal, _CameraForward.xyz) >= 0.0) return;  // seen from behind
    vec4 brush = texture(_DrawTex, brushUv);
    fragColor = vec4(mix(base.rgb, brush.rgb, brush.a), max(base.a, brush.a));
}
#endif
