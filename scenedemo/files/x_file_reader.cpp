/*
 * Parses an X file, text or binary, into a tree of frames and meshes. loadXFile checks the 16-byte
 * header and hands the rest to XParser, a recursive-descent parser with one token of lookahead in
 * token_. object reads the head of an object and passes its type to a lambda, which picks the
 * method for the body; that method reads the fixed data in order and ends in rest or skipBody,
 * which consume the close brace. A false return ends the whole parse, and the caller's frame is
 * changed only after success.
 */
#include "scenedemo/files/x_file.h"

#include "scenedemo/files/x_tokens.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace scene {

namespace {

// Frames and objects nest no deeper than this; deeper files are refused
// rather than walked with an unbounded stack.
constexpr int maxDepth = 64;

// Between calls token_ is the first token not yet consumed. Its value lives in tokens_ and may be
// overwritten by the next advance, so a method must copy the value before it advances.
class XParser {
public:
  XParser(const uint8_t *data, std::size_t size, bool binary, int floatBytes)
      : tokens_(data, size, binary, floatBytes) {
    advance();
  }

  bool parseFile(Frame &target) {
    while (token_ != XToken::end) {
      // In the text form a template arrives as an object of type "template" and is skipped as an
      // unknown type. Here only the keyword is dropped, and the template's own name is then taken
      // as the type.
      if (token_ == XToken::other) { // the binary keyword of a template
        advance();
        continue;
      }
      if (!object(0, [&](const std::string &type, const std::string &name, int depth) {
            if (type == "Frame")
              return frame(target, name, depth);
            if (type == "Mesh")
              return meshInto(target, depth);
            if (type == "Header")
              return header(depth);
            return skipBody();
          }))
        return false;
    }
    return true;
  }

private:
  using Child = std::function<bool(const std::string &type, const std::string &name, int depth)>;

  void advance() { token_ = tokens_.next(); }
  void skipSeparators() {
    while (token_ == XToken::separator)
      advance();
  }

  bool readInt(uint32_t &value) {
    skipSeparators();
    // The token holds a signed 64-bit value, so the range is checked before the cast: -1 or
    // 4294967296 is refused instead of wrapping to 4294967295 or 0.
    if (token_ != XToken::integer || tokens_.integer() < 0 || tokens_.integer() > int64_t(UINT32_MAX))
      return false;
    value = uint32_t(tokens_.integer());
    advance();
    return true;
  }
  bool readFloat(float &value) {
    skipSeparators();
    if (token_ == XToken::integer)
      value = float(tokens_.integer());
    else if (token_ == XToken::number)
      value = float(tokens_.number());
    else
      return false;
    advance();
    // NaN and infinity, which raw binary bits can hold, are refused here, so none gets into a
    // vertex, matrix or colour.
    return std::isfinite(value);
  }
  bool readVector(Vec3 &v) { return readFloat(v.x) && readFloat(v.y) && readFloat(v.z); }
  // A count and as many vectors. Every element costs bytes of the file, so
  // a count beyond the data fails on the way rather than allocating for it.
  bool readVectors(std::vector<Vec3> &out) {
    uint32_t count;
    if (!readInt(count))
      return false;
    for (uint32_t i = 0; i < count; ++i) {
      Vec3 v;
      if (!readVector(v))
        return false;
      out.push_back(v);
    }
    return true;
  }
  // One face's corner indices, each below limit.
  bool readCorners(uint32_t corners, uint32_t limit, std::vector<uint32_t> &out) {
    for (uint32_t j = 0; j < corners; ++j) {
      uint32_t index;
      if (!readInt(index) || index >= limit)
        return false;
      out.push_back(index);
    }
    return true;
  }
  bool readColour(ColourRGB &c) { return readFloat(c.red) && readFloat(c.green) && readFloat(c.blue); }
  bool readString(std::string &text) {
    skipSeparators();
    if (token_ != XToken::string)
      return false;
    text = tokens_.text();
    advance();
    return true;
  }

  // An object header (type, optional name and class id, open brace), then
  // child parses the rest of the object up to and with its close brace.
  bool object(int depth, const Child &child) {
    // The top level passes 0 and each body gets one more, so objects may nest 64 deep. skipBody
    // only counts braces and adds no recursion.
    if (token_ != XToken::name || depth >= maxDepth)
      return false;
    std::string type = tokens_.text(), name;
    advance();
    if (token_ == XToken::name) {
      name = tokens_.text();
      advance();
    }
    if (token_ == XToken::guid)
      advance();
    if (token_ != XToken::openBrace)
      return false;
    advance();
    return child(type, name, depth + 1);
  }

  // After the fixed data of an object: its optional children, then the
  // close brace. Left-over values and references are passed over.
  bool rest(int depth, const Child &child) {
    for (;;) {
      switch (token_) {
      case XToken::closeBrace:
        advance();
        return true;
      case XToken::name:
        if (!object(depth, child))
          return false;
        break;
      case XToken::end:
      case XToken::error:
        return false;
      case XToken::openBrace: // a reference
        if (!skipBody())
          return false;
        break;
      default:
        advance();
      }
    }
  }
  bool restWithoutChildren(int depth) {
    return rest(depth, [this](const std::string &, const std::string &, int) { return skipBody(); });
  }

  // Everything up to the brace that closes the current object.
  bool skipBody() {
    if (token_ == XToken::openBrace)
      advance();
    for (long open = 1;;) {
      if (token_ == XToken::end || token_ == XToken::error)
        return false;
      // Nested braces are counted so that an inner one does not end the skip. The close brace that
      // brings the count to 0 is consumed too, leaving token_ on whatever follows the object.
      if (token_ == XToken::openBrace)
        ++open;
      if (token_ == XToken::closeBrace && --open == 0) {
        advance();
        return true;
      }
      advance();
    }
  }

  bool header(int depth) {
    uint32_t major, minor, flags;
    return readInt(major) && readInt(minor) && readInt(flags) && restWithoutChildren(depth);
  }

  bool frame(Frame &parent, const std::string &name, int depth) {
    // Nested frames and meshes are attached to this frame while its body is read. It joins parent
    // only once its close brace has been reached; on failure built frees the unfinished subtree.
    auto built = std::make_unique<Frame>();
    built->setName(name);
    Frame &f = *built;
    if (!rest(depth, [&](const std::string &type, const std::string &childName, int childDepth) {
          if (type == "Frame")
            return frame(f, childName, childDepth);
          if (type == "Mesh")
            return meshInto(f, childDepth);
          if (type == "FrameTransformMatrix")
            return transformMatrix(f, childDepth);
          return skipBody();
        }))
      return false;
    parent.addChild(std::move(built));
    return true;
  }

  // Sixteen floats in rows of four: elements 0-2, 4-6 and 8-10 become the rotation rows, 12-14 the
  // translation. Elements 3, 7, 11 and 15 must be present and finite but are dropped.
  bool transformMatrix(Frame &f, int depth) {
    float m[16];
    for (float &value : m)
      if (!readFloat(value))
        return false;
    f.addTransform(Combine::replace,
                   {{{{m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}}}, {m[12], m[13], m[14]}});
    return restWithoutChildren(depth);
  }

  bool meshInto(Frame &f, int depth) {
    auto mesh = std::make_shared<Mesh>();
    if (!meshBody(*mesh, depth))
      return false;
    f.addVisual(std::move(mesh));
    return true;
  }

  bool meshBody(Mesh &mesh, int depth) {
    uint32_t faceCount;
    if (!readVectors(mesh.vertices) || !readInt(faceCount))
      return false;
    for (uint32_t i = 0; i < faceCount; ++i) {
      uint32_t corners;
      if (!readInt(corners) || corners < 3)
        return false;
      // A face stores where its corners start in cornerVertices, so it is pushed before they are
      // read. A triangle followed by a quad gives starts 0 and 3 and seven corners in all.
      // Material 0 stands until a material list assigns another.
      mesh.faces.push_back({uint32_t(mesh.cornerVertices.size()), corners, 0});
      if (!readCorners(corners, uint32_t(mesh.vertices.size()), mesh.cornerVertices))
        return false;
    }
    bool hasMaterials = false;
    if (!rest(depth, [&](const std::string &type, const std::string &, int childDepth) {
          if (type == "MeshNormals")
            return normals(mesh, childDepth);
          if (type == "MeshTextureCoords")
            return texCoords(mesh, childDepth);
          if (type == "MeshMaterialList") {
            hasMaterials = true;
            return materialList(mesh, childDepth);
          }
          return skipBody();
        }))
      return false;
    // The faces still hold material 0, so a mesh without a list needs one default entry to make
    // that index valid.
    if (!hasMaterials)
      mesh.materials.assign(1, Material{});
    return true;
  }

  bool normals(Mesh &mesh, int depth) {
    uint32_t faceCount;
    // Cleared so that a second MeshNormals object replaces the first instead of adding to it.
    // Corner counts must match the mesh's faces, which keeps cornerNormals parallel to
    // cornerVertices: one start and count serves both.
    mesh.normals.clear();
    mesh.cornerNormals.clear();
    if (!readVectors(mesh.normals) || !readInt(faceCount) || faceCount != mesh.faces.size())
      return false;
    for (const Face &face : mesh.faces) {
      uint32_t corners;
      if (!readInt(corners) || corners != face.count ||
          !readCorners(corners, uint32_t(mesh.normals.size()), mesh.cornerNormals))
        return false;
    }
    return restWithoutChildren(depth);
  }

  bool texCoords(Mesh &mesh, int depth) {
    uint32_t count;
    mesh.texCoords.clear();
    // There must be exactly one coordinate pair per vertex, so a vertex index also finds its pair.
    if (!readInt(count) || count != mesh.vertices.size())
      return false;
    for (uint32_t i = 0; i < count; ++i) {
      TexCoord t;
      if (!readFloat(t.u) || !readFloat(t.v))
        return false;
      mesh.texCoords.push_back(t);
    }
    return restWithoutChildren(depth);
  }

  // Face indexes may be fewer than the faces: the last one holds for the rest.
  bool materialList(Mesh &mesh, int depth) {
    uint32_t count, indexCount;
    if (!readInt(count) || !readInt(indexCount) || count == 0 || indexCount > mesh.faces.size() ||
        (indexCount == 0 && !mesh.faces.empty()))
      return false;
    uint32_t index = 0;
    // index keeps its last value once indexCount entries are read: five faces with the indexes 1,
    // 0 get 1, 0, 0, 0, 0. No indexes at all are accepted only for a mesh without faces.
    for (uint32_t i = 0; i < mesh.faces.size(); ++i) {
      if (i < indexCount && (!readInt(index) || index >= count))
        return false;
      mesh.faces[i].material = index;
    }
    mesh.materials.clear();
    if (!rest(depth, [&](const std::string &type, const std::string &, int childDepth) {
          if (type != "Material")
            return skipBody();
          mesh.materials.emplace_back();
          // The size is tested before the body is read, so a surplus Material ends the parse at
          // once; the test after rest catches too few. Together they keep each face's index inside
          // materials.
          return mesh.materials.size() <= count && material(mesh.materials.back(), childDepth);
        }))
      return false;
    return mesh.materials.size() == count;
  }

  bool material(Material &m, int depth) {
    if (!readColour(m.colour) || !readFloat(m.alpha) || !readFloat(m.power) || !readColour(m.specular) ||
        !readColour(m.emissive))
      return false;
    return rest(depth, [&](const std::string &type, const std::string &, int childDepth) {
      if (type != "TextureFilename")
        return skipBody();
      return readString(m.textureName) && restWithoutChildren(childDepth);
    });
  }

  XTokenizer tokens_;
  XToken token_ = XToken::end;
};

} // namespace

Result loadXFile(const uint8_t *data, std::size_t size, Frame &parent) {
  // The length test comes first, since the comparisons read 16 bytes: magic, version, format and
  // float size, four bytes each.
  if (size < 16 || std::memcmp(data, "xof ", 4) != 0 ||
      (std::memcmp(data + 4, "0302", 4) != 0 && std::memcmp(data + 4, "0303", 4) != 0))
    return resultBadFile;
  bool binary = std::memcmp(data + 8, "bin ", 4) == 0;
  if (!binary && std::memcmp(data + 8, "txt ", 4) != 0)
    return resultBadFile;
  // Only 0064 gives 8, so a value of 4 still has to be confirmed as 0032.
  int floatBytes = std::memcmp(data + 12, "0064", 4) == 0 ? 8 : 4;
  if (floatBytes == 4 && std::memcmp(data + 12, "0032", 4) != 0)
    return resultBadFile;
  Frame loaded;
  XParser parser(data + 16, size - 16, binary, floatBytes);
  if (!parser.parseFile(loaded))
    return resultBadFile;
  parent.adoptContents(loaded);
  return resultOk;
}

} // namespace scene
