#pragma once
#include "scenedemo/scene/frame.h"
#include "scenedemo/scene/scene_result.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The X file format, in its text ("xof 0302txt 0032") and binary ("xof
// 0302bin 0032") forms: the Header, Frame, FrameTransformMatrix, Mesh,
// MeshNormals, MeshTextureCoords, MeshMaterialList, Material and
// TextureFilename templates; templates and objects of other kinds are
// passed over, references are not followed.
namespace scene {

// Adds the file's top-level frames as children of parent and its top-level
// meshes as parent's visuals; bad file, and nothing added, for bytes that
// do not hold a whole and consistent file.
Result loadXFile(const uint8_t *data, std::size_t size, Frame &parent);

enum class XFormat { text, binary };
// The children of holder, as top-level frames, with their names,
// transforms, meshes and children.
std::vector<uint8_t> writeXFile(const Frame &holder, XFormat format);

} // namespace scene
