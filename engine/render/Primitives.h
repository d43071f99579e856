#pragma once
// Built-in meshes for tests, placeholders and simple scenery, centred on the
// origin, clockwise front faces, with normals and uvs.
#include <memory>

#include "engine/render/Mesh.h"

namespace zk::Primitives {

/// Box with edge lengths size (metres), 24 vertices.
std::shared_ptr<Mesh> Cube(const Vector3& size = Vector3::one());
/// Horizontal square facing +y, side length size, divided into segments^2 quads.
std::shared_ptr<Mesh> Plane(float size = 10, int segments = 1);
/// Square facing -z (towards a camera looking along +z), side length size.
std::shared_ptr<Mesh> Quad(float size = 1);
/// UV sphere of the given radius.
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitude = 24, int latitude = 16);
/// Closed cylinder along y with flat ends: radius and height in metres.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1, int segments = 32);

}  // namespace zk::Primitives
