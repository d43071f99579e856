/*
 * Draws views with OpenGL in a fixed sequence: mesh upload, optional skinning by transform
 * feedback, the sun's shadow map, then opaque draws, sky and transparent draws. Each phase feeds
 * the next: Prepare fills the GpuMesh, SkinOnce records posed copies, RenderShadowMap completes
 * FrameUniforms, and QueueDraws sorts the entries that Draw submits. Programs are cached by
 * variant bits in Impl, next to the GL objects and scratch lists. Initialize must succeed before
 * drawing, and BeginFrame clears the statistics. AntiAlias, DrawUi and Present work on whole
 * targets outside the view sequence.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/CustomProgramCache.h"
#include "engine/render/Frustum.h"
#include "engine/render/Gl.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuGarbage.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/SunShadowFit.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UiDrawList.h"

namespace zk {

namespace {

// A program variant: what the mesh and material need (the low three bits),
// then what the view uses. A software rasteriser runs both sides of every
// branch for every pixel, so an unused feature is compiled out rather than
// skipped at run time.
enum VariantBits : int {
    kSkinned = 1,
    kVertexColor = 2,
    kAdditive = 4,
    kMeshBits = 7,
    kShadows = 8,        // lit: the sun's shadow map
    kPointLights = 16,   // lit: point lights
    // A shift, not a flag: the mode fills bits 5 and 6, so mode 2 adds 64. A mode above 3 would
    // spill into kLitFamily.
    kFogShift = 5,       // two bits: the fog mode, 0 for none
    // Draw masks this bit away before it looks up a program, so it does not split the program
    // caches.
    kLitFamily = 128,    // only for sorting draws
    kDepthOffset = 256,  // depth: the sun's constant bias, moved by a uniform
    kUntextured = 512,   // lit and unlit: no main texture, the colour alone
};

// Interleaved vertex as uploaded, 36 bytes: position at 0, normal at 12, uv at 24, colour at 32.
// Offsets come from offsetof, but the component types and counts must match the
// glVertexAttribPointer calls.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
// Skinning data in a buffer of its own, 24 bytes a vertex, so that bone weights can be uploaded
// again without the geometry.
struct PackedSkin {
    uint16_t index[4];
    float weight[4];
};

// The surface attributes (uv, colour) of a mesh's packed vertices, bound to
// the current vertex array: the mesh's own, and a skinned copy's, whose
// positions and normals come from another buffer.
void BindSurfaceAttributes(GLuint vertexBuffer) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const GLsizei stride = sizeof(PackedVertex);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    glEnableVertexAttribArray(3);
    // Normalised: the shader sees byte 255 as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, color)));
}

// Interleaves the mesh's separate arrays and joins the indices of all submeshes into one index
// buffer. The positions decide the vertex count; where normals, uvs or colours are shorter, the
// rest is filled with up, a default Vector2 and white.
void UploadGeometry(const Mesh& mesh, GpuMesh& g) {
    const size_t n = mesh.vertices().size();
    std::vector<PackedVertex> packed(n);
    const auto& v = mesh.vertices();
    const auto& nr = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors32();
    for (size_t i = 0; i < n; ++i) {
        PackedVertex& p = packed[i];
        p.position[0] = v[i].x;
        p.position[1] = v[i].y;
        p.position[2] = v[i].z;
        Vector3 nn = i < nr.size() ? nr[i] : Vector3::up();
        p.normal[0] = nn.x;
        p.normal[1] = nn.y;
        p.normal[2] = nn.z;
        Vector2 t = i < uv.size() ? uv[i] : Vector2();
        p.uv[0] = t.x;
        p.uv[1] = t.y;
        Color32 c = i < col.size() ? col[i] : Color32(255, 255, 255, 255);
        p.color[0] = c.r;
        p.color[1] = c.g;
        p.color[2] = c.b;
        p.color[3] = c.a;
    }
    std::vector<uint32_t> indices;
    g.ranges.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tri = mesh.GetTriangles(s);
        // Records where each submesh starts and how many indices it has: submeshes of 6 and 12
        // indices give (0, 6) and (6, 12). DrawMesh relies on these pairs.
        g.ranges.emplace_back(static_cast<uint32_t>(indices.size()),
                              static_cast<uint32_t>(tri.size()));
        indices.insert(indices.end(), tri.begin(), tri.end());
    }
    GLenum usage = mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // GL names are made once; later uploads replace the contents and keep the names.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vertexBuffer);
        glGenBuffers(1, &g.indexBuffer);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
                 packed.data(), usage);
    const GLsizei stride = sizeof(PackedVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    BindSurfaceAttributes(g.vertexBuffer);
    // The index buffer binding is stored in the vertex array, so this has to happen while g.vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), usage);
    g.hasColors = !col.empty();
    // Prepare compares this version and skips the upload until the mesh changes again.
    g.geometryVersion = mesh.geometryVersion();
}

// A mesh counts as skinned when it has exactly one weight entry per vertex. Prepare runs this
// after UploadGeometry, which creates the vertex array bound here.
void UploadSkin(const Mesh& mesh, GpuMesh& g) {
    const auto& w = mesh.boneWeights();
    g.hasSkin = !w.empty() && w.size() == mesh.vertices().size();
    glBindVertexArray(g.vao);
    // Attributes left enabled from an earlier skin would still read the old buffer. The version is
    // recorded here too, so an unskinned mesh does not come back each frame.
    if (!g.hasSkin) {
        glDisableVertexAttribArray(4);
        glDisableVertexAttribArray(5);
        g.skinVersion = mesh.skinVersion();
        return;
    }
    std::vector<PackedSkin> packed(w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        for (int k = 0; k < 4; ++k) {
            int idx = w[i].index(k);
            // Clamped to what 16 bits hold: an index of -1 becomes 0 instead of wrapping to 65535.
            packed[i].index[k] = static_cast<uint16_t>(std::clamp(idx, 0, 65535));
            packed[i].weight[k] = w[i].weight(k);
        }
    }
    if (!g.skinBuffer) glGenBuffers(1, &g.skinBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, g.skinBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedSkin)),
                 packed.data(), GL_DYNAMIC_DRAW);
    const GLsizei stride = sizeof(PackedSkin);
    glEnableVertexAttribArray(4);
    // Integer attribute: indices must not pass through float conversion.
    glVertexAttribIPointer(4, 4, GL_UNSIGNED_SHORT, stride,
                           reinterpret_cast<void*>(offsetof(PackedSkin, index)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(PackedSkin, weight)));
    g.skinVersion = mesh.skinVersion();
}

// Brings the GL side of a mesh up to date and returns it. The passes read item.mesh->gpu()
// directly, so RenderView calls this for every drawable item first.
GpuMesh& Prepare(Mesh& mesh) {
    GpuMesh& g = mesh.gpu();
    const uint64_t context = Window::currentContextId();
    // Vertex arrays belong to the context that made them, so a mesh last used in another context
    // starts over.
    if (g.vao && g.context != context) g.Reset();
    g.context = context;
    if (g.geometryVersion != mesh.geometryVersion()) UploadGeometry(mesh, g);
    if (g.skinVersion != mesh.skinVersion()) UploadSkin(mesh, g);
    return g;
}

Vector3 Rgb(const Color& c, float scale = 1) {
    return {c.r * scale, c.g * scale, c.b * scale};
}

// Pulls a sky colour most of the way to its own luma, keeping 15% of the tint. (0.3, 0.55, 0.9)
// has luma 0.515 and becomes about (0.483, 0.520, 0.573) before scaling.
Vector3 SkyAmbient(const Color& sky, float scale) {
    const float grey = 0.299f * sky.r + 0.587f * sky.g + 0.114f * sky.b;
    constexpr float kTint = 0.15f;
    return Rgb(Color(grey + (sky.r - grey) * kTint, grey + (sky.g - grey) * kTint,
                     grey + (sky.b - grey) * kTint),
               scale);
}

// Values shared by all draws of one view. ViewUniforms sets camera and ambient, RenderShadowMap
// the shadow fields, and RenderView the feature bits last. env is borrowed from the RenderView
// call.
struct FrameUniforms {
    Matrix4x4 viewProj;
    Vector3 cameraPos;
    const EnvironmentData* env = nullptr;
    Vector3 ambientSky, ambientEquator, ambientGround;
    bool trilight = false;
    bool shadows = false;
    Matrix4x4 shadowMatrix;
    float shadowNormalBias = 0;
    GLuint shadowTexture = 0;
    float shadowTexel = 0;
    int litFeatures = 0, unlitFeatures = 0;  // VariantBits of the view
};

// Uploads what stays constant over a view. Draw calls it once per program and view, as uniform
// values stay with the program when another is used in between.
void SetFrameUniforms(GlProgram& p, const FrameUniforms& f, bool lit) {
    p.Set("uViewProj", f.viewProj);
    p.Set("uCameraPos", f.cameraPos);
    const EnvironmentData& e = *f.env;
    // Disabled fog is sent as mode 0, matching the fog bits of the variant.
    int fogMode = e.fog ? static_cast<int>(e.fogMode) : 0;
    p.Set("uFogMode", fogMode);
    p.Set("uFogColor", Rgb(e.fogColor));
    p.Set("uFogParams", Vector3(e.fogDensity, e.fogStart, e.fogEnd));
    p.Set("uMainTex", 0);
    if (!lit) return;
    const SunData& sun = e.sun;
    p.Set("uSunDir", sun.direction.normalized());
    p.Set("uSunColor", sun.enabled ? Rgb(sun.color, sun.intensity) : Vector3());
    p.Set("uAmbientSky", f.ambientSky);
    p.Set("uAmbientEquator", f.ambientEquator);
    p.Set("uAmbientGround", f.ambientGround);
    p.Set("uAmbientTrilight", f.trilight ? 1 : 0);
    // Lights beyond kMaxPointLights are left out in list order, not by distance or brightness.
    int count =
        std::min<int>(static_cast<int>(e.pointLights.size()), ShaderSources::kMaxPointLights);
    Vector4 posRange[ShaderSources::kMaxPointLights], color[ShaderSources::kMaxPointLights];
    for (int i = 0; i < count; ++i) {
        const PointLightData& l = e.pointLights[static_cast<size_t>(i)];
        // The floor keeps a range of zero or less from reaching the shader.
        posRange[i] = Vector4(l.position, std::max(l.range, 1e-3f));
        color[i] = Vector4(Rgb(l.color, l.intensity), 1);
    }
    p.Set("uPointCount", count);
    p.SetArray("uPointPosRange", posRange, count);
    p.SetArray("uPointColor", color, count);
    p.Set("uShadows", f.shadows ? 1 : 0);  // for custom shaders; built-in ones compile it in
    // Texture unit 1, where BeginMainPass binds the shadow map; unit 0 belongs to the main
    // texture.
    p.Set("uShadowMap", 1);
    p.Set("uShadowMatrix", f.shadowMatrix);
    p.Set("uShadowStrength", sun.shadowStrength);
    p.Set("uShadowNormalBias", f.shadowNormalBias);
    p.Set("uShadowTexel", Vector2(f.shadowTexel, f.shadowTexel));
}

// Looks a value up in order of precedence: the draw's own overrides, then the material, then the
// fallback.
Vector4 Value(const Material& m, const MaterialProperties* o, const char* name,
              const Vector4& fallback) {
    if (o && o->HasVector(name)) return o->GetVector(name);
    return m.properties.GetVector(name, fallback);
}

// Same precedence as Value, ending in the white texture, which leaves the material colour
// unchanged when multiplied.
void BindTexture(const Material& m, const MaterialProperties* o) {
    std::shared_ptr<Texture> t = o ? o->GetTexture("_MainTex") : nullptr;
    if (!t) t = m.properties.GetTexture("_MainTex");
    Texture* tex = t ? t.get() : Texture2D::white().get();
    // glBindTexture acts on the active unit, so unit 0 is selected first.
    glActiveTexture(GL_TEXTURE0);
    GLuint name = tex->GlTexture();
    glBindTexture(GL_TEXTURE_2D, name);
}

void SetMaterialUniforms(GlProgram& p, const Material& m, const MaterialProperties* o) {
    Vector4 color = Value(m, o, "_Color", {1, 1, 1, 1});
    // A tint of 0.5 is neutral because the product is doubled: colour 0.8 with tint 0.25 gives 0.8
    // * 0.25 * 2 = 0.4. Without a tint on either side the colour passes through as it is.
    if (m.properties.HasVector("_TintColor") || (o && o->HasVector("_TintColor"))) {
        Vector4 tint = Value(m, o, "_TintColor", {0.5f, 0.5f, 0.5f, 0.5f});
        color = {color.x * tint.x * 2, color.y * tint.y * 2, color.z * tint.z * 2,
                 color.w * tint.w * 2};
    }
    p.Set("uColor", color);
    p.Set("uEmission", Value(m, o, "_EmissionColor", {0, 0, 0, 0}));
    Vector4 st = (o && o->HasTextureST("_MainTex")) ? o->GetTextureST("_MainTex")
                                                    : m.properties.GetTextureST("_MainTex");
    // Stored as offset (xy) and scale (zw); the shader wants it the same way round.
    p.Set("uMainTexST", st);
    BindTexture(m, o);
}

void ApplyRenderState(const Shader& s) {
    if (s.blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        // Additive adds to the target without dimming it. The other blend treats alpha separately
        // so that coverage accumulates: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where colour
        // factors on alpha would give 0.5.
        if (s.blend == BlendMode::Additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
    }
    glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
    if (s.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
}

// Skinned items are placed by their bones alone and the model matrix is not sent. Bones past
// kMaxBones are cut off.
void SetObjectUniforms(GlProgram& p, const DrawItem& item) {
    if (item.bones) {
        int count = std::min(item.boneCount, ShaderSources::kMaxBones);
        p.SetArray("uBones", item.bones, count);
        p.Set("uBoneCount", count);
    } else {
        p.Set("uModel", item.model);
        // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
        // scales a normal's x by 0.5.
        p.SetMat3("uNormalMatrix", item.model.inverse().transpose());
    }
}

/// vao: a skinned copy's vertex array to draw instead of the mesh's own.
int DrawMesh(GpuMesh& g, int submesh, GLuint vao = 0) {
    // A submesh out of range or without indices draws nothing and counts as zero triangles.
    if (submesh < 0 || submesh >= static_cast<int>(g.ranges.size())) return 0;
    auto [first, count] = g.ranges[static_cast<size_t>(submesh)];
    if (count == 0) return 0;
    glBindVertexArray(vao ? vao : g.vao);
    // The last argument is a byte offset into the index buffer held by the vertex array: index 6
    // starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 4));
    return static_cast<int>(count / 3);
}

// One draw of the main pass, in the order the pass sorts them.
struct Entry {
    // Points into the caller's item list or into Impl::flats, so neither may be resized until the
    // pass has drawn.
    const DrawItem* item;
    int queue;
    int variant;
    float depth;
    int materialOrder;  // first appearance of the material, for grouping
    GLuint vao;         // skinned once this view: draw these vertices
};

// What the main pass last set, so that runs of alike draws set it once.
struct PassState {
    // Compared by address only; null means unknown and forces the state to be set again.
    GlProgram* program = nullptr;
    const Material* material = nullptr;
    const MaterialProperties* overrides = nullptr;
    const Shader* shader = nullptr;
    std::vector<GlProgram*> primed;  // programs with this view's uniforms set
};

// A posed mesh skinned once this view, captured in world space.
struct SkinnedCopy {
    // Mesh and bone pointer together are the key, so items that differ only in submesh share one
    // copy.
    const Mesh* mesh;
    const Matrix4x4* bones;
    GLuint vao;
};

}  // namespace

struct RenderDevice::Impl {
    // Keyed by VariantBits. A null entry records a build that failed.
    std::map<int, std::unique_ptr<GlProgram>> lit, unlit, depth;
    GlProgram sky, ui, skinFeedback, antiAlias;
    CustomProgramCache custom;
    uint64_t context = 0;   // the context this device was initialised in
    bool feedback = false;  // transform feedback skinning available
    bool skinOnce = true;
    // Slots are reused by position in each view and their buffers only grow, so a steady scene
    // stops allocating.
    struct SkinSlot {
        GLuint buffer = 0, vao = 0;
        size_t capacity = 0;  // bytes
    };
    std::vector<SkinSlot> skinSlots;
    GLuint emptyVao = 0, uiVao = 0, uiBuffer = 0;
    GLuint shadowFbo = 0, shadowTexture = 0;
    // shadowSize is the wanted resolution, shadowAllocated the one the texture has;
    // EnsureShadowMap brings them together.
    int shadowSize = 1024, shadowAllocated = 0;
    uint64_t frame = 0;
    // Set by RenderView to the device's own statistics before any phase runs.
    RenderStats* stats = nullptr;

    // Per-view scratch, kept so that a steady scene allocates nothing.
    std::vector<SkinnedCopy> skinned;
    std::vector<DrawItem> flats;
    std::vector<Entry> opaque, transparent;
    std::vector<const Material*> materials;
    PassState pass;

    static std::string Defines(int variant) {
        std::string defines;
        if (variant & kSkinned) defines += "#define SKINNED\n";
        if (variant & kVertexColor) defines += "#define VERTEX_COLOR\n";
        if (variant & kAdditive) defines += "#define ADDITIVE\n";
        if (variant & kShadows) defines += "#define SHADOWS\n";
        if (variant & kPointLights) defines += "#define POINT_LIGHTS\n";
        if (variant & kDepthOffset) defines += "#define DEPTH_OFFSET\n";
        if (variant & kUntextured) defines += "#define UNTEXTURED\n";
        // Takes the two fog bits back out: 64 shifted right by 5 gives mode 2. Mode 0 defines
        // nothing.
        if (const int fog = (variant >> kFogShift) & 3)
            defines += "#define FOG " + std::to_string(fog) + "\n";
        return defines;
    }

    // Returns the cached program for a variant, building it on first use. A failed build is cached
    // as null, so a broken variant is not compiled again on each draw; callers must handle null.
    // The map keeps ownership.
    GlProgram* Program(std::map<int, std::unique_ptr<GlProgram>>& cache, const char* fragment,
                       const char* label, int variant) {
        auto it = cache.find(variant);
        if (it != cache.end()) return it->second.get();
        const std::string defines = Defines(variant);
        auto p = std::make_unique<GlProgram>();
        if (!p->Build(label, ShaderSources::kMeshVertex, fragment, defines)) p.reset();
        GlProgram* raw = p.get();
        cache.emplace(variant, std::move(p));
        return raw;
    }

    void EnsureShadowMap() {
        // Nothing to do unless the map is missing or its resolution has changed.
        if (shadowFbo && shadowAllocated == shadowSize) return;
        if (!shadowTexture) glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling returns the result of a depth comparison instead of the depth, and linear
        // filtering may then blend neighbouring results into softer edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture,
                               0);
        // The framebuffer has no colour attachment, so drawing to and reading from colour are
        // switched off.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowAllocated = shadowSize;
    }

    // --- the phases of a view, in order ---

    static FrameUniforms ViewUniforms(const ViewData& view, const EnvironmentData& env) {
        FrameUniforms f;
        f.viewProj = view.projection * view.view;
        f.cameraPos = view.position;
        f.env = &env;
        // Ambient: flat, three colours, or derived from the sky material.
        const Material* skyMat = env.skybox;
        const float ai = env.ambientIntensity;
        switch (env.ambientMode) {
            case AmbientMode::Flat:
                // All three colours are equal and trilight stays false, so one ambient colour
                // applies in every direction.
                f.ambientSky = f.ambientEquator = f.ambientGround = Rgb(env.ambientSky, ai);
                break;
            case AmbientMode::Trilight:
            case AmbientMode::Custom:
                f.trilight = true;
                f.ambientSky = Rgb(env.ambientSky, ai);
                f.ambientEquator = Rgb(env.ambientEquator, ai);
                f.ambientGround = Rgb(env.ambientGround, ai);
                break;
            case AmbientMode::Skybox:
                // With a sky material the three colours come from its properties; without one they
                // fall back to the environment's own, as in Trilight.
                f.trilight = true;
                if (skyMat) {
                    // Mostly grey: the sky sets how bright shade is, barely
                    // its hue; a blue-tinted shade turns a yellow coat olive.
                    const MaterialProperties& sp = skyMat->properties;
                    f.ambientSky =
                        SkyAmbient(sp.GetColor("_SkyTint", {0.3f, 0.55f, 0.9f}), 0.55f * ai);
                    f.ambientEquator =
                        SkyAmbient(sp.GetColor("_HorizonColor", {0.8f, 0.88f, 0.95f}), 0.5f * ai);
                    f.ambientGround =
                        SkyAmbient(sp.GetColor("_GroundColor", {0.37f, 0.35f, 0.33f}), 0.4f * ai);
                } else {
                    f.ambientSky = Rgb(env.ambientSky, ai);
                    f.ambientEquator = Rgb(env.ambientEquator, ai);
                    f.ambientGround = Rgb(env.ambientGround, ai);
                }
                break;
        }
        return f;
    }

    // Skins each posed mesh once for the view; both passes then draw the
    // captured vertices as a plain mesh.
    void SkinOnce(const ViewData& view, const std::vector<DrawItem>& items) {
        // Cleared before the early return: copies left from the last view would otherwise still be
        // found by Flatten.
        skinned.clear();
        if (!feedback || !skinOnce) return;
        // Draws need a complete framebuffer even with rasterisation off, and
        // a surfaceless context has no default one.
        glBindFramebuffer(GL_FRAMEBUFFER, view.target->GlFramebuffer());
        glEnable(GL_RASTERIZER_DISCARD);
        skinFeedback.Use();
        for (const DrawItem& item : items) {
            // hasSkin is read from the GPU side, so Prepare must have run for this mesh.
            if (!item.mesh || !item.material || !item.bones || !item.mesh->gpu().hasSkin) continue;
            // Another submesh of the same pose has been captured already.
            if (FindSkinned(item)) continue;
            GpuMesh& g = item.mesh->gpu();
            // Copy number i uses slot i, so the slot list grows only when a view has more posed
            // meshes than any before.
            if (skinned.size() == skinSlots.size()) skinSlots.emplace_back();
            SkinSlot& slot = skinSlots[skinned.size()];
            const size_t vertices = item.mesh->vertices().size();
            // Position and normal, three floats each: 24 bytes a vertex, so 1000 vertices need
            // 24000 bytes.
            const size_t bytes = vertices * 6 * sizeof(float);
            if (!slot.buffer) glGenBuffers(1, &slot.buffer);
            if (slot.capacity < bytes) {
                glBindBuffer(GL_ARRAY_BUFFER, slot.buffer);
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr,
                             GL_STREAM_COPY);
                slot.capacity = bytes;
            }
            int count = std::min(item.boneCount, ShaderSources::kMaxBones);
            skinFeedback.SetArray("uBones", item.bones, count);
            skinFeedback.Set("uBoneCount", count);
            glBindVertexArray(g.vao);
            // WebGL refuses to capture into a buffer that is also bound
            // elsewhere, so it is bound for capture alone, and only meanwhile.
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, slot.buffer);
            // Drawing points without indices writes one output per vertex in the original order,
            // which is why the mesh's own index buffer still fits the copy.
            glBeginTransformFeedback(GL_POINTS);
            glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(vertices));
            glEndTransformFeedback();
            glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);

            if (!slot.vao) glGenVertexArrays(1, &slot.vao);
            // The slot may have served another mesh in the last view, so its layout is set anew:
            // captured positions and normals, with uvs, colours and indices from the mesh's own
            // buffers.
            glBindVertexArray(slot.vao);
            glBindBuffer(GL_ARRAY_BUFFER, slot.buffer);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
            BindSurfaceAttributes(g.vertexBuffer);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
            skinned.push_back({item.mesh, item.bones, slot.vao});
        }
        glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
        glBindVertexArray(0);
        // Left on, this would discard every triangle of the shadow and main passes.
        glDisable(GL_RASTERIZER_DISCARD);
    }

    // The returned pointer goes into a growing vector and is valid only until the next copy is
    // added.
    const SkinnedCopy* FindSkinned(const DrawItem& item) const {
        for (const SkinnedCopy& c : skinned)
            if (c.mesh == item.mesh && c.bones == item.bones) return &c;
        return nullptr;
    }

    // The captured vertices are in world space: draw them unskinned, unmoved.
    // Returns the copy's vertex array (0: draw the item as it is).
    GLuint Flatten(const DrawItem& item, DrawItem& flat) const {
        if (!item.bones) return 0;
        const SkinnedCopy* copy = FindSkinned(item);
        if (!copy) return 0;
        // Keeps mesh, material, bounds and sorting of the item, and removes only what would pose
        // or move it a second time.
        flat = item;
        flat.bones = nullptr;
        flat.boneCount = 0;
        flat.model = Matrix4x4::identity();
        return copy->vao;
    }

    static bool CastsShadow(const DrawItem& item) {
        return item.castShadows && item.mesh && item.material &&
               item.material->shader()->castShadows;
    }

    // Fits the sun's box to what the view can show shadowed and draws the
    // casters' depth into the map. Fills the shadow part of f.
    void RenderShadowMap(const ViewData& view, const EnvironmentData& env,
                         const std::vector<DrawItem>& items, FrameUniforms& f) {
        const SunData& sun = env.sun;
        // Each early return leaves f.shadows false, and RenderView then picks lit programs without
        // shadow code.
        if (!sun.enabled || !sun.shadows || sun.shadowStrength <= 0) return;
        if (std::none_of(items.begin(), items.end(), CastsShadow)) return;

        // Receivers: lit draws in view. One without a box could be anywhere
        // in the view, so then the whole slice of the view gets the map.
        Frustum viewFrustum(f.viewProj);
        Bounds receivers;
        bool anyReceiver = false, unbounded = false;
        for (const DrawItem& item : items) {
            if (!item.mesh || !item.material || !item.receiveShadows ||
                item.material->shader()->family != ShaderFamily::Lit)
                continue;
            if (!item.hasBounds) {
                unbounded = true;
                continue;
            }
            if (!viewFrustum.Touches(item.bounds)) continue;
            if (anyReceiver)
                receivers.Encapsulate(item.bounds);
            else
                receivers = item.bounds;
            anyReceiver = true;
        }
        // No lit surface in view could show a shadow, so the pass is skipped.
        if (!anyReceiver && !unbounded) return;
        const SunShadowFit fit =
            SunShadowFit::Fit(view, sun.direction, env.shadowDistance, shadowSize,
                              unbounded ? nullptr : &receivers, items);
        if (!fit.valid) return;

        EnsureShadowMap();
        // Maps clip space -1..1 to the 0..1 of texture coordinates and depth. The scale applies
        // first: -1 becomes -0.5, then 0.
        const Matrix4x4 bias =
            Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
        f.shadowMatrix = bias * fit.lightViewProj;
        f.shadows = true;
        f.shadowTexel = 1.0f / static_cast<float>(shadowSize);
        // The setting is multiplied by the size of one shadow texel in the world, so the offset
        // follows the resolution and the fitted box.
        f.shadowNormalBias = sun.shadowNormalBias * fit.worldTexel;
        f.shadowTexture = shadowTexture;

        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        // glClear leaves depth untouched while depth writes are off, so they go on first.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        // Faces turned away from the sun are shadowed by the lit side anyway;
        // culling them halves the triangles this pass has to set up.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The slope part of the bias is the rasteriser's; the constant part,
        // a fixed distance in metres and so a share of the box's depth that
        // changes every frame, is added in the vertex stage. A software
        // rasteriser compiles its triangle set-up for each polygon offset it
        // meets, so an offset that changes every frame recompiled it every frame.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 1.0f);
        // Clip z runs -1..1 over the box's depth (an orthographic box, w = 1).
        const float clipOffset = 2.0f * sun.shadowBias / std::max(fit.depthRange, 1e-3f);
        Frustum lightFrustum(fit.lightViewProj);
        GlProgram* shadowProgram = nullptr;
        for (const DrawItem& item : items) {
            if (!CastsShadow(item)) continue;
            // A caster outside the light's box cannot reach the map. Items without bounds are
            // drawn anyway.
            if (item.hasBounds && !lightFrustum.Touches(item.bounds)) continue;
            GpuMesh& g = item.mesh->gpu();
            DrawItem flat;
            GLuint vao = Flatten(item, flat);
            const DrawItem& use = vao ? flat : item;
            // A flattened item has no bones left, so it takes the unskinned depth program.
            const bool skinnedHere = use.bones && g.hasSkin;
            GlProgram* p = Program(depth, ShaderSources::kDepthFragment, "depth",
                                   kDepthOffset | (skinnedHere ? kSkinned : 0));
            if (!p) continue;
            if (p != shadowProgram) {
                p->Use();
                p->Set("uViewProj", fit.lightViewProj);
                // Offset 0 and scale 1 leave the uvs unchanged.
                p->Set("uMainTexST", Vector4(0, 0, 1, 1));
                p->Set("uDepthOffset", clipOffset);
                shadowProgram = p;
            }
            SetObjectUniforms(*p, use);
            stats->shadowTriangles += DrawMesh(g, item.submesh, vao);
            ++stats->shadowDrawCalls;
        }
        // Still enabled, the offset would also push back the triangles of the main pass.
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    void BeginMainPass(const ViewData& view, const FrameUniforms& f) {
        glBindFramebuffer(GL_FRAMEBUFFER, view.target->GlFramebuffer());
        glViewport(view.x, view.y, view.width, view.height);
        // glClear ignores the viewport; the scissor confines it to this view's rectangle, so views
        // can share a target.
        glEnable(GL_SCISSOR_TEST);
        glScissor(view.x, view.y, view.width, view.height);
        glDepthMask(GL_TRUE);
        GLbitfield clear = 0;
        if (view.clear == ClearMode::Skybox || view.clear == ClearMode::SolidColor) {
            glClearColor(view.background.r, view.background.g, view.background.b,
                         view.background.a);
            clear |= GL_COLOR_BUFFER_BIT;
        }
        // Every mode but Nothing clears depth. A mode that is neither Skybox nor SolidColor thus
        // keeps the colours already in the target.
        if (view.clear != ClearMode::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
        if (clear) glClear(clear);
        // Unit 1 gets the shadow map, or nothing without one. Unit 0 is made active again for the
        // material textures.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, f.shadows ? f.shadowTexture : 0);
        glActiveTexture(GL_TEXTURE0);
        // The shadow pass has changed GL state and the programs still hold the last view's
        // uniforms, so nothing may be taken as set.
        pass.program = nullptr;
        pass.material = nullptr;
        pass.overrides = nullptr;
        pass.shader = nullptr;
        pass.primed.clear();  // keeps its capacity
    }

    // Opaque first (by queue, then program, then material), then the sky,
    // then transparent back to front.
    void QueueDraws(const ViewData& view, const std::vector<DrawItem>& items,
                    const FrameUniforms& f) {
        // Sized once before the loop, because entries keep pointers into it and growth would leave
        // them dangling.
        flats.resize(items.size());
        opaque.clear();
        transparent.clear();
        materials.clear();
        Frustum viewFrustum(f.viewProj);
        for (const DrawItem& item : items) {
            if (!item.mesh || !item.material) continue;
            const Shader& s = *item.material->shader();
            // The sky is drawn by DrawSky from the environment, not from the item list.
            if (s.family == ShaderFamily::Skybox) continue;
            if (item.hasBounds && !viewFrustum.Touches(item.bounds)) {
                ++stats->culled;
                continue;
            }
            GpuMesh& g = item.mesh->gpu();
            // The address difference gives the item's index, pairing flats[i] with items[i].
            DrawItem& flat = flats[static_cast<size_t>(&item - items.data())];
            GLuint vao = Flatten(item, flat);
            const DrawItem* use = vao ? &flat : &item;
            int variant = (use->bones && g.hasSkin ? kSkinned : 0) |
                          (s.vertexColors ? kVertexColor : 0) |
                          (s.blend == BlendMode::Additive ? kAdditive : 0);
            if (s.family == ShaderFamily::Lit) variant |= kLitFamily;
            // A plain colour skips the white texel every pixel would sample.
            if (s.family != ShaderFamily::Custom &&
                !item.material->properties.HasTexture("_MainTex") &&
                !(item.overrides && item.overrides->HasTexture("_MainTex")))
                variant |= kUntextured;
            // The sorting point, by preference: an explicit centre, the first bone for a posed
            // mesh, or the model's position.
            Vector3 c = item.hasSortCenter                 ? item.sortCenter
                        : item.bones && item.boneCount > 0 ? item.bones[0].GetPosition()
                                                           : item.model.GetPosition();
            float depthKey = (c - view.position).sqrMagnitude();
            // Queues from 2500 up go to the transparent list, which is sorted by distance and
            // drawn after the sky.
            int queue = item.material->renderQueue();
            // Materials are numbered by first appearance, so grouping depends on the item list and
            // not on memory addresses.
            auto known = std::find(materials.begin(), materials.end(), item.material);
            int order = static_cast<int>(known - materials.begin());
            if (known == materials.end()) materials.push_back(item.material);
            (queue >= 2500 ? transparent : opaque)
                .push_back({use, queue, variant, depthKey, order, vao});
        }
        // Queue and sorting order come first because they are requested; variant and material only
        // put like draws together to save state changes. Distance plays no part here.
        std::stable_sort(opaque.begin(), opaque.end(), [](const Entry& a, const Entry& b) {
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.item->sortingOrder != b.item->sortingOrder)
                return a.item->sortingOrder < b.item->sortingOrder;
            if (a.variant != b.variant) return a.variant < b.variant;
            return a.materialOrder < b.materialOrder;
        });
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const Entry& a, const Entry& b) {
                             if (a.queue != b.queue) return a.queue < b.queue;
                             if (a.item->sortingOrder != b.item->sortingOrder)
                                 return a.item->sortingOrder < b.item->sortingOrder;
                             // Larger distances first, so nearer surfaces blend over farther ones.
                             return a.depth > b.depth;
                         });
    }

    // Chooses the program for an entry, sets only what differs from the previous draw according to
    // pass, then draws. Entries come sorted, so long runs need little more than their object
    // uniforms.
    void Draw(const Entry& e, const FrameUniforms& f) {
        const DrawItem& item = *e.item;
        const Shader& s = *item.material->shader();
        // A custom shader that does not compile draws as Lit. One with a
        // vertex stage alone is shaded by the lit stage, so it takes the
        // view's lit features too.
        const int mesh = e.variant & kMeshBits;
        GlProgram* customProgram =
            s.family == ShaderFamily::Custom
                ? custom.Get(s, mesh | f.litFeatures, Defines(mesh | f.litFeatures))
                : nullptr;
        const bool isLit = s.family == ShaderFamily::Lit || s.family == ShaderFamily::Custom;
        // Variant bits of the item that matter to a built-in program; the view's features are
        // added below.
        const int surface = mesh | (e.variant & kUntextured);
        GlProgram* p =
            customProgram ? customProgram
            : isLit
                ? Program(lit, ShaderSources::kLitFragment, "lit", surface | f.litFeatures)
                : Program(unlit, ShaderSources::kUnlitFragment, "unlit", surface | f.unlitFeatures);
        // A program that failed to build drops this draw before it touches state or statistics.
        if (!p) return;
        const bool programChanged = p != pass.program;
        if (programChanged) {
            p->Use();
            pass.program = p;
            // Sorting may return to a program used earlier in the view; its uniforms are still
            // set, so a list of primed programs is enough.
            if (std::find(pass.primed.begin(), pass.primed.end(), p) == pass.primed.end()) {
                SetFrameUniforms(*p, f, isLit);
                pass.primed.push_back(p);
            }
        }
        // Runs of draws with one material (a floor of blocks) set it once.
        if (programChanged || item.material != pass.material || item.overrides != pass.overrides) {
            // Blend, depth write and culling depend on the shader alone and survive a change of
            // material. Uniforms do not survive a change of program, so they are sent again even
            // for the same material.
            if (&s != pass.shader) ApplyRenderState(s);
            SetMaterialUniforms(*p, *item.material, item.overrides);
            if (customProgram)  // units 0 and 1 hold the main texture and the shadow map
                CustomProgramCache::SetInputs(*p, *item.material, item.overrides, 2);
            pass.material = item.material;
            pass.overrides = item.overrides;
            pass.shader = &s;
        }
        SetObjectUniforms(*p, item);
        stats->triangles += DrawMesh(item.mesh->gpu(), item.submesh, e.vao);
        ++stats->drawCalls;
    }

    void DrawSky(const ViewData& view, const EnvironmentData& env, const FrameUniforms& f) {
        const Material* skyMat = env.skybox;
        if (view.clear != ClearMode::Skybox || !skyMat) return;
        const MaterialProperties& sp = skyMat->properties;
        const SunData& sun = env.sun;
        sky.Use();
        sky.Set("uInvViewProj", f.viewProj.inverse());
        sky.Set("uCameraPos", view.position);
        sky.Set("uSkyTop", Rgb(sp.GetColor("_SkyTint", {0.3f, 0.55f, 0.9f})));
        sky.Set("uSkyHorizon", Rgb(sp.GetColor("_HorizonColor", {0.8f, 0.88f, 0.95f})));
        sky.Set("uSkyGround", Rgb(sp.GetColor("_GroundColor", {0.37f, 0.35f, 0.33f})));
        sky.Set("uSunDir", sun.direction.normalized());
        // The sun's colour in the sky is capped at intensity 1.5: a sun of 3 lights surfaces at 3
        // but is drawn here at 1.5.
        sky.Set("uSunColor",
                sun.enabled ? Rgb(sun.color, std::min(sun.intensity, 1.5f)) : Vector3());
        sky.Set("uSunSize", sp.GetFloat("_SunSize", 0.04f));
        sky.Set("uExposure", sp.GetFloat("_Exposure", 1.0f));
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        // With depth writes off, the opaque depth remains for the transparent draws that follow.
        glDepthMask(GL_FALSE);
        // The three vertices take no attributes, yet a core profile needs a vertex array bound to
        // draw.
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats->drawCalls;
        // The sky changed blending, culling and depth writes behind Draw's back; the null material
        // and shader make the next draw set them again.
        pass.program = &sky;
        pass.material = nullptr;
        pass.shader = nullptr;
    }
};

RenderDevice::RenderDevice() : impl_(std::make_unique<Impl>()) {}

// Hands the GL names to GpuGarbage with the context they belong to instead of deleting them here,
// as another context may be current. They are flushed at once only if the right one is.
RenderDevice::~RenderDevice() {
    const uint64_t c = impl_->context;
    for (auto& slot : impl_->skinSlots) {
        GpuGarbage::Buffer(slot.buffer, c);
        GpuGarbage::VertexArray(slot.vao, c);
    }
    GpuGarbage::VertexArray(impl_->emptyVao, c);
    GpuGarbage::VertexArray(impl_->uiVao, c);
    GpuGarbage::Buffer(impl_->uiBuffer, c);
    GpuGarbage::Framebuffer(impl_->shadowFbo, c);
    GpuGarbage::Texture(impl_->shadowTexture, c);
    if (Window::currentContextId() == c) GpuGarbage::Flush();
}

void RenderDevice::SetSkinOnce(bool on) {
    impl_->skinOnce = on;
}
// True only if transform feedback is available as well, so this can be false after
// SetSkinOnce(true).
bool RenderDevice::skinOnce() const {
    return impl_->feedback && impl_->skinOnce;
}

void RenderDevice::SetShadowResolution(int texels) {
    // Only notes the size; the texture is reallocated when the next shadow map is drawn.
    impl_->shadowSize = std::clamp(texels, 256, 8192);
}

bool RenderDevice::Initialize() {
    const int version = GlVersion();
    // The version is ten times the major number plus the minor one: 33 means 3.3.
    if (version < (GlIsEs() ? 30 : 33)) {
        Log::Error(
            std::string("[RenderDevice.Initialize] OpenGL 3.3 or GLES 3.0 needed, context has ") +
            (GlIsEs() ? "GLES " : "GL ") + std::to_string(version / 10) + "." +
            std::to_string(version % 10));
        return false;
    }
    impl_->context = Window::currentContextId();
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, which a std::string cannot be built from.
    glRenderer_ = r ? r : "unknown";
    Impl& m = *impl_;
    if (!m.sky.Build("sky", ShaderSources::kFullScreenVertex, ShaderSources::kSkyFragment, "") ||
        !m.antiAlias.Build("anti-alias", ShaderSources::kFullScreenVertex,
                           ShaderSources::kAntiAliasFragment, "") ||
        !m.ui.Build("ui", ShaderSources::kUiVertex, ShaderSources::kUiFragment, ""))
        return false;
    // Build the variants a sunlit first frame draws with now, so that a broken
    // shader fails here, not mid-game; the rest are built when first drawn
    // (each costs start-up time, and skinned meshes draw as captured ones).
    if (!m.Program(m.lit, ShaderSources::kLitFragment, "lit", kShadows) ||
        !m.Program(m.lit, ShaderSources::kLitFragment, "lit", kShadows | kUntextured) ||
        !m.Program(m.unlit, ShaderSources::kUnlitFragment, "unlit", kVertexColor) ||
        !m.Program(m.depth, ShaderSources::kDepthFragment, "depth", kDepthOffset))
        return false;
    // Failure is not an error here: SkinOnce then does nothing and skinned meshes are posed in the
    // vertex stage of each draw.
    m.feedback = m.skinFeedback.BuildFeedback("skin feedback", ShaderSources::kSkinFeedbackVertex,
                                              {"tfPosition", "tfNormal"});
    glGenVertexArrays(1, &m.emptyVao);
    glGenVertexArrays(1, &m.uiVao);
    glGenBuffers(1, &m.uiBuffer);
    // The vertex array remembers buffer and layout, so DrawUi only has to bind it and refill the
    // buffer.
    glBindVertexArray(m.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.uiBuffer);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    return true;
}

// Called with the device's context current: it first frees GL objects queued for deletion, then
// starts the statistics at zero.
void RenderDevice::BeginFrame() {
    GpuGarbage::Flush();
    stats_ = RenderStats{};
    ++impl_->frame;
}

void RenderDevice::RenderView(const ViewData& view, const EnvironmentData& env,
                              const std::vector<DrawItem>& items) {
    Impl& m = *impl_;
    if (!view.target) return;
    m.stats = &stats_;
    // Clockwise triangles are the front, as the built-in meshes are wound; GL's default is the
    // opposite.
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    FrameUniforms f = Impl::ViewUniforms(view, env);
    // Uploads happen before any pass starts.
    for (const DrawItem& item : items)
        if (item.mesh && item.material) Prepare(*item.mesh);
    // Comes after the uploads, whose buffers it reads, and before both passes, which look up its
    // copies.
    m.SkinOnce(view, items);
    m.RenderShadowMap(view, env, items, f);
    // The feature bits wait until here because f.shadows is known only after the shadow pass. Fog
    // mode 2 gives 2 << 5 = 64.
    const int fog = env.fog ? static_cast<int>(env.fogMode) << kFogShift : 0;
    f.unlitFeatures = fog;
    f.litFeatures = fog | (f.shadows ? kShadows : 0) | (env.pointLights.empty() ? 0 : kPointLights);

    m.BeginMainPass(view, f);
    m.QueueDraws(view, items, f);
    // The sky follows the opaque draws and precedes the transparent ones, which need it behind
    // them to blend with.
    for (const Entry& e : m.opaque) m.Draw(e, f);
    m.DrawSky(view, env, f);
    for (const Entry& e : m.transparent) m.Draw(e, f);

    // The scissor also limits glClear, so left on it would cut the shadow map clear of the next
    // view.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

PixelTarget RenderDevice::TargetOf(RenderTexture& texture) {
    return {texture.GlFramebuffer(), texture.width(), texture.height()};
}

// Draws source into target through the anti-alias program. The target must not be the source's own
// framebuffer: reading a texture while rendering into it is undefined in GL.
void RenderDevice::AntiAlias(RenderTexture& source, const PixelTarget& target) {
    Impl& m = *impl_;
    // Fetched before the target is bound, so any binding GlTexture changes cannot replace the
    // target.
    const GLuint texture = source.GlTexture();
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    m.antiAlias.Use();
    m.antiAlias.Set("uFrame", 0);
    // The size of one source pixel in uv units, 1/1920 across for a width of 1920.
    m.antiAlias.Set("uTexel", Vector2(1.0f / static_cast<float>(source.width()),
                                      1.0f / static_cast<float>(source.height())));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(m.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glBindVertexArray(0);
    // Puts back the depth state that the full-screen draw turned off.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void RenderDevice::DrawUi(const UiDrawList& list, const PixelTarget& target) {
    if (list.vertices.empty()) return;
    Impl& m = *impl_;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    // Batches paint over each other in list order, without depth.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target, as in ApplyRenderState.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m.ui.Use();
    m.ui.Set("uScreenSize",
             Vector2(static_cast<float>(target.width), static_cast<float>(target.height)));
    m.ui.Set("uTexture", 0);
    glBindVertexArray(m.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.uiBuffer);
    // All batches share one upload and draw ranges of it; the fresh allocation lets the driver
    // avoid waiting for draws still using the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& b : list.batches) {
        // Skips empty batches and those reaching past the list: first 90 with count 30 ends at
        // 120, too far for 100 vertices.
        if (b.vertexCount == 0 || b.firstVertex + b.vertexCount > list.vertices.size()) continue;
        // A batch without a texture samples white, leaving the vertex colours alone.
        Texture* t = b.texture ? b.texture : Texture2D::white().get();
        GLuint name = t->GlTexture();
        glBindTexture(GL_TEXTURE_2D, name);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex),
                     static_cast<GLsizei>(b.vertexCount));
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// Copies the resolved image of frame to the window's default framebuffer, number 0, scaling it to
// the drawable size.
void RenderDevice::Present(RenderTexture& frame, int drawableWidth, int drawableHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.GlResolvedFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    // Equal sizes copy pixel for pixel with nearest filtering; otherwise linear filtering smooths
    // the scaling.
    bool same = frame.width() == drawableWidth && frame.height() == drawableHeight;
    glBlitFramebuffer(0, 0, frame.width(), frame.height(), 0, 0, drawableWidth, drawableHeight,
                      GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace zk
