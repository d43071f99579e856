#pragma once
// A linked GL program with cached uniform locations.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"

namespace zk {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// defines: lines such as "#define SKINNED\n", placed after the prologue.
    bool Build(const std::string& label, const char* vertex, const char* fragment,
               const std::string& defines);
    /// A vertex-only program whose outputs are captured, interleaved, by
    /// transform feedback.
    bool BuildFeedback(const std::string& label, const char* vertex,
                       const std::vector<const char*>& varyings);
    void Use() const;
    uint32_t id() const { return program_; }

    int Location(const char* name);
    void Set(const char* name, int v);
    void Set(const char* name, float v);
    void Set(const char* name, const Vector2& v);
    void Set(const char* name, const Vector3& v);
    void Set(const char* name, const Vector4& v);
    void Set(const char* name, const Color& c);
    void Set(const char* name, const Matrix4x4& m);
    void SetMat3(const char* name, const Matrix4x4& m);  ///< upper-left 3x3
    void SetArray(const char* name, const Matrix4x4* m, int count);
    void SetArray(const char* name, const Vector4* v, int count);

private:
    bool Link(const std::string& label, const std::string& vertex, const std::string& fragment,
              const std::vector<const char*>& varyings);

    uint32_t program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace zk
