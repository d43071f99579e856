/*
 * Implements the helpers that walk an object's hierarchy or change single coordinates of its
 * transform. Each one first resolves its ComponentTarget to a game object or transform, so
 * components, transforms and objects share the same code. Tags and layers are applied recursively,
 * child destruction depends on whether the object belongs to a world, and the coordinate setters
 * are generated by one macro that reads a vector, edits it and writes it back.
 */
#include "game/app/ComponentExtension.h"

#include "engine/core/World.h"

namespace zarvik {

namespace {

// Sets the parent before its children and does not check active state, so inactive children are
// changed too.
void SetTag(zk::GameObject& object, const std::string& tag) {
    object.SetTag(tag);
    for (const auto& child : object.children()) SetTag(*child, tag);
}

void SetLayer(zk::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (const auto& child : object.children()) SetLayer(*child, layer);
}

}  // namespace

// Find calls this only after the path has resolved, so the message means the object lacks the
// requested type, not that the path is wrong.
void ComponentExtension::LogFindError(const std::string& typeName, std::string_view path) {
    zk::Log::Error("[Transform.FindComponent] " + typeName + " " + std::string(path));
}

void ComponentExtension::SetTagRecursive(ComponentTarget c, const std::string& tag) {
    SetTag(c.gameObject(), tag);
}

void ComponentExtension::SetLayerRecursive(ComponentTarget c, int layer) {
    SetLayer(c.gameObject(), layer);
}

void ComponentExtension::DestroyAllChildren(ComponentTarget c) {
    zk::GameObject& object = c.gameObject();
    if (zk::World* world = object.world()) {
        // Destruction is deferred here, so the child list can be walked while its members are
        // being queued.
        for (const auto& child : object.children()) world->Destroy(child.get());
        return;
    }
    // Outside a world nothing defers the destruction; the removal itself
    // only needs the parent's list, which any world can edit.
    zk::World* tool = zk::World::active();
    // The active world is borrowed only to carry out the removal. The loop below relies on each
    // immediate destruction shortening the child list, otherwise it would not end.
    if (!tool) {
        zk::Log::Error("[ComponentExtension.DestroyAllChildren] no world to destroy " +
                       object.name() + "'s children");
        // The children stay attached in this case, and the log entry is the only sign of it.
        return;
    }
    while (!object.children().empty()) tool->DestroyImmediate(object.children().back().get());
}

std::string ComponentExtension::GetRelativePath(ComponentTarget c, ComponentTarget root) {
    const zk::Transform* at = &c.transform();
    const zk::Transform* stop = &root.transform();
    std::string path = at->gameObject().name();
    // Without this check the walk would start above the root, never meet it and return the full
    // path to the top.
    if (at == stop) return path;
    // Parents are prepended until the root, which is left out. For Canvas/Panel/Button with Canvas
    // as root, the path grows from "Button" to "Panel/Button"; with an unrelated root it ends at
    // the null parent as "Canvas/Panel/Button".
    for (const zk::Transform* up = at->parent(); up && up != stop; up = up->parent())
        path = up->gameObject().name() + "/" + path;
    return path;
}

// Name holds the whole signature, whose target parameter must be called c. The edit is variadic
// because "v.x = x, v.y = y" reaches the macro as two arguments and is rejoined into one comma
// expression.
#define ZK_SET_COORDS(Name, Getter, Setter, ...) \
    void ComponentExtension::Name {              \
        zk::Transform& t = c.transform();        \
        Vector3 v = t.Getter();                  \
        __VA_ARGS__;                             \
        t.Setter(v);                             \
    }

// Coordinates that are not named keep the value just read: at (1, 2, 3), SetPosX with 5 writes (5,
// 2, 3). The L variants do the same in the parent's space.
ZK_SET_COORDS(SetPosX(ComponentTarget c, float x), position, SetPosition, v.x = x)
ZK_SET_COORDS(SetPosY(ComponentTarget c, float y), position, SetPosition, v.y = y)
ZK_SET_COORDS(SetPosZ(ComponentTarget c, float z), position, SetPosition, v.z = z)
ZK_SET_COORDS(SetPosXY(ComponentTarget c, float x, float y), position, SetPosition, v.x = x,
              v.y = y)
ZK_SET_COORDS(SetPosXZ(ComponentTarget c, float x, float z), position, SetPosition, v.x = x,
              v.z = z)
ZK_SET_COORDS(SetPosYZ(ComponentTarget c, float y, float z), position, SetPosition, v.y = y,
              v.z = z)
ZK_SET_COORDS(AddPos(ComponentTarget c, const Vector3& xyz), position, SetPosition, v += xyz)
ZK_SET_COORDS(SetLPosX(ComponentTarget c, float x), localPosition, SetLocalPosition, v.x = x)
ZK_SET_COORDS(SetLPosY(ComponentTarget c, float y), localPosition, SetLocalPosition, v.y = y)
ZK_SET_COORDS(SetLPosZ(ComponentTarget c, float z), localPosition, SetLocalPosition, v.z = z)
ZK_SET_COORDS(SetLPosXY(ComponentTarget c, float x, float y), localPosition, SetLocalPosition,
              v.x = x, v.y = y)
ZK_SET_COORDS(SetLPosXZ(ComponentTarget c, float x, float z), localPosition, SetLocalPosition,
              v.x = x, v.z = z)
ZK_SET_COORDS(SetLPosYZ(ComponentTarget c, float y, float z), localPosition, SetLocalPosition,
              v.y = y, v.z = z)
ZK_SET_COORDS(AddLPos(ComponentTarget c, const Vector3& xyz), localPosition, SetLocalPosition,
              v += xyz)
ZK_SET_COORDS(SetLScaleX(ComponentTarget c, float x), localScale, SetLocalScale, v.x = x)
ZK_SET_COORDS(SetLScaleY(ComponentTarget c, float y), localScale, SetLocalScale, v.y = y)
ZK_SET_COORDS(SetLScaleZ(ComponentTarget c, float z), localScale, SetLocalScale, v.z = z)
ZK_SET_COORDS(SetLScaleXY(ComponentTarget c, float x, float y), localScale, SetLocalScale, v.x = x,
              v.y = y)
// eulerAngles() reads each angle in [0, 360); the other two are kept as read.
ZK_SET_COORDS(SetRotX(ComponentTarget c, float x), eulerAngles, SetEulerAngles, v.x = x)
ZK_SET_COORDS(SetRotY(ComponentTarget c, float y), eulerAngles, SetEulerAngles, v.y = y)
ZK_SET_COORDS(SetRotZ(ComponentTarget c, float z), eulerAngles, SetEulerAngles, v.z = z)
ZK_SET_COORDS(SetLRotX(ComponentTarget c, float x), localEulerAngles, SetLocalEulerAngles, v.x = x)
ZK_SET_COORDS(SetLRotY(ComponentTarget c, float y), localEulerAngles, SetLocalEulerAngles, v.y = y)
ZK_SET_COORDS(SetLRotZ(ComponentTarget c, float z), localEulerAngles, SetLocalEulerAngles, v.z = z)

#undef ZK_SET_COORDS

}  // namespace zarvik
