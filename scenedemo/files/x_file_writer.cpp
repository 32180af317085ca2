/*
 * Serialises a frame tree as an X file, text or binary. writeXFile puts out a Header object and
 * then walks the tree: writeFrame recurses through the child frames, and writeMesh writes a mesh
 * in the order in which the reader takes its fixed data. They share one XWriter, which appends to
 * a single byte buffer and hides the choice of form. Each begin needs its matching end, and take
 * comes last, as it moves the buffer out.
 */
#include "scenedemo/files/x_file.h"

#include <charconv>
#include <cstring>
#include <string>

namespace scene {

namespace {

// One object at a time, in either form; in the binary form every group of
// values is one integer or float list.
class XWriter {
public:
  explicit XWriter(XFormat format) : binary_(format == XFormat::binary) {
    // Both headers hold 16 bytes, with 0032 for 4-byte floats. The text form adds a newline, which
    // the tokenizer skips as white space.
    const char *header = binary_ ? "xof 0302bin 0032" : "xof 0302txt 0032\n";
    out_.insert(out_.end(), header, header + std::strlen(header));
  }

  // In the binary form the type and name are two name tokens followed by the open brace, 10.
  // depth_ matters only to text, where it sets the indent.
  void begin(const char *type, const std::string &name = {}) {
    if (binary_) {
      name_(type);
      if (!name.empty())
        name_(name);
      word(10);
      return;
    }
    text(std::string(depth_ * 2, ' ') + type + (name.empty() ? "" : " " + name) + " {\n");
    ++depth_;
  }
  void end() {
    if (binary_) {
      word(11);
      return;
    }
    --depth_;
    text(std::string(depth_ * 2, ' ') + "}\n");
  }

  // A group of integers: "1;" alone, or "0,1,2;" for an array.
  void integers(const std::vector<uint32_t> &values) {
    // Token 6 and a count precede the raw values. No separators are needed, since the tokenizer
    // hands the elements out one by one.
    if (binary_) {
      word(6);
      dword(uint32_t(values.size()));
      for (uint32_t v : values)
        dword(v);
      return;
    }
    std::string line = indent();
    for (std::size_t i = 0; i < values.size(); ++i)
      line += std::to_string(values[i]) + (i + 1 < values.size() ? "," : ";");
    text(line + "\n");
  }
  // Records of fields floats each: "x;y;z;,x;y;z;;" for an array of them,
  // "r;g;b;;" for one record, "p;" for a lone value.
  void floats(const std::vector<float> &values, std::size_t fields) {
    if (binary_)
      return floatList(values);
    std::string line = indent();
    for (std::size_t i = 0; i < values.size(); ++i) {
      line += number(values[i]) + ";";
      // Two vectors give six values: the one at i = 2 ends a record and adds a comma, the one at i
      // = 5 is the last and adds the closing semicolon. The size test keeps a lone value at "p;",
      // and more than four records go one to a line.
      if ((i + 1) % fields == 0 && values.size() > 1)
        line += i + 1 < values.size() ? (values.size() / fields > 4 ? ",\n" + indent() : ",") : ";";
    }
    text(line + "\n");
  }
  // An array member that closes its structure: "a,b,c;;".
  void floatArray(const std::vector<float> &values) {
    if (binary_)
      return floatList(values);
    std::string line = indent();
    for (std::size_t i = 0; i < values.size(); ++i)
      line += number(values[i]) + (i + 1 < values.size() ? "," : ";;");
    text(line + "\n");
  }
  // Faces as counts followed by their indices: "3;0,1,2;,4;...;;".
  void faces(const std::vector<uint32_t> &counts, const std::vector<uint32_t> &indices) {
    if (binary_) {
      std::vector<uint32_t> all;
      // at is the start of face f in indices, which must hold as many entries as the counts add up
      // to. Counts 3 and 4 start the faces at 0 and 3, and the list becomes 3, three indices, 4,
      // four indices.
      for (std::size_t f = 0, at = 0; f < counts.size(); ++f) {
        all.push_back(counts[f]);
        all.insert(all.end(), indices.begin() + std::ptrdiff_t(at), indices.begin() + std::ptrdiff_t(at + counts[f]));
        at += counts[f];
      }
      integers(all);
      return;
    }
    std::string line = indent();
    for (std::size_t f = 0, at = 0; f < counts.size(); ++f) {
      line += std::to_string(counts[f]) + ";";
      for (uint32_t j = 0; j < counts[f]; ++j)
        line += std::to_string(indices[at + j]) + (j + 1 < counts[f] ? "," : ";");
      at += counts[f];
      line += f + 1 < counts.size() ? ",\n" + indent() : ";";
    }
    text(line + "\n");
  }
  void string(const std::string &s) {
    if (binary_) {
      word(2);
      dword(uint32_t(s.size()));
      out_.insert(out_.end(), s.begin(), s.end());
      // The tokenizer refuses a binary string that is not followed by a comma or semicolon token;
      // 20 is the semicolon.
      word(20);
      return;
    }
    text(indent() + "\"" + s + "\";\n");
  }

  std::vector<uint8_t> take() { return std::move(out_); }

private:
  std::string indent() const { return std::string(depth_ * 2, ' '); }
  // The shortest digits that read back to the same float, always with a point.
  static std::string number(float v) {
    char digits[32];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    std::string s(digits, ec == std::errc() ? end : digits);
    // A bare 1 would come back as an integer token, so it is written 1.0. An exponent such as
    // 1e+20 already marks a real number.
    if (s.find_first_of(".e") == std::string::npos)
      s += ".0";
    return s;
  }
  void floatList(const std::vector<float> &values) {
    word(7);
    dword(uint32_t(values.size()));
    for (float v : values) {
      uint32_t bits;
      std::memcpy(&bits, &v, 4);
      dword(bits);
    }
  }
  void text(const std::string &s) { out_.insert(out_.end(), s.begin(), s.end()); }
  // The low byte goes first whatever the byte order of the host, so dword(10) gives 0A 00 00 00.
  void word(uint16_t v) { out_.insert(out_.end(), {uint8_t(v), uint8_t(v >> 8)}); }
  void dword(uint32_t v) {
    word(uint16_t(v));
    word(uint16_t(v >> 16));
  }
  void name_(const std::string &s) {
    word(1);
    dword(uint32_t(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
  }

  bool binary_;
  int depth_ = 0;
  std::vector<uint8_t> out_;
};

std::vector<float> flatten(const std::vector<Vec3> &vs) {
  std::vector<float> out;
  for (Vec3 v : vs)
    out.insert(out.end(), {v.x, v.y, v.z});
  return out;
}

std::vector<uint32_t> faceCounts(const Mesh &mesh) {
  std::vector<uint32_t> counts;
  for (const Face &f : mesh.faces)
    counts.push_back(f.count);
  return counts;
}

void writeMesh(XWriter &w, const Mesh &mesh) {
  w.begin("Mesh");
  w.integers({uint32_t(mesh.vertices.size())});
  w.floats(flatten(mesh.vertices), 3);
  w.integers({uint32_t(mesh.faces.size())});
  w.faces(faceCounts(mesh), mesh.cornerVertices);
  // cornerNormals has the layout of cornerVertices, so the same face counts split both.
  if (!mesh.cornerNormals.empty()) {
    w.begin("MeshNormals");
    w.integers({uint32_t(mesh.normals.size())});
    w.floats(flatten(mesh.normals), 3);
    w.integers({uint32_t(mesh.faces.size())});
    w.faces(faceCounts(mesh), mesh.cornerNormals);
    w.end();
  }
  if (!mesh.texCoords.empty()) {
    w.begin("MeshTextureCoords");
    w.integers({uint32_t(mesh.texCoords.size())});
    std::vector<float> uv;
    for (TexCoord t : mesh.texCoords)
      uv.insert(uv.end(), {t.u, t.v});
    w.floats(uv, 2);
    w.end();
  }
  w.begin("MeshMaterialList");
  w.integers({uint32_t(mesh.materials.size())});
  w.integers({uint32_t(mesh.faces.size())});
  std::vector<uint32_t> indexes;
  // One index is written for each face, so the reader never has to extend the last one.
  for (const Face &f : mesh.faces)
    indexes.push_back(f.material);
  w.integers(indexes);
  for (const Material &m : mesh.materials) {
    w.begin("Material");
    w.floats({m.colour.red, m.colour.green, m.colour.blue, m.alpha}, 4);
    w.floats({m.power}, 1);
    w.floats({m.specular.red, m.specular.green, m.specular.blue}, 3);
    w.floats({m.emissive.red, m.emissive.green, m.emissive.blue}, 3);
    if (!m.textureName.empty()) {
      w.begin("TextureFilename");
      w.string(m.textureName);
      w.end();
    }
    w.end();
  }
  w.end();
  w.end();
}

void writeFrame(XWriter &w, const Frame &frame) {
  w.begin("Frame", frame.name());
  const Transform &t = frame.transform();
  const Matrix3 &r = t.rotation;
  w.begin("FrameTransformMatrix");
  // The fourth column is 0, 0, 0, 1: the elements 3, 7, 11 and 15 that the reader drops.
  w.floatArray({r.row[0].x, r.row[0].y, r.row[0].z, 0, r.row[1].x, r.row[1].y, r.row[1].z, 0, r.row[2].x, r.row[2].y,
                r.row[2].z, 0, t.translation.x, t.translation.y, t.translation.z, 1});
  w.end();
  for (const auto &mesh : frame.visuals())
    writeMesh(w, *mesh);
  for (const Frame *child : frame.getChildren())
    writeFrame(w, *child);
  w.end();
}

} // namespace

std::vector<uint8_t> writeXFile(const Frame &holder, XFormat format) {
  XWriter w(format);
  w.begin("Header");
  // Three separate groups, each closed by its own semicolon in text; the reader takes them as
  // major 1, minor 0 and flags 1.
  w.integers({1});
  w.integers({0});
  w.integers({1});
  w.end();
  for (const Frame *child : holder.getChildren())
    writeFrame(w, *child);
  return w.take();
}

} // namespace scene
