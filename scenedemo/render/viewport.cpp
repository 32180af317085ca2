/*
 * Draws a tree of frames into a rectangle of a device's 8-bit picture. clear starts a frame by
 * releasing the palette's shades and the tables built on them, then fills the background and
 * zeroes the depth. render collects the lights in the camera's axes and sets scale_, which
 * clipping and projection read, before drawFrame walks the tree. drawMesh takes each face through
 * culling, lighting, clipping and projection to the rasterizer, fetching colour tables from rampOf
 * and texelShadesOf as faces need them. Those tables last until the next clear, while the reduced
 * texture colours of coloursOf are kept longer.
 */
#include "scenedemo/render/viewport.h"

#include <algorithm>
#include <cmath>

namespace scene {

namespace {

uint8_t byteOf(float c) { return uint8_t(std::lround(std::fmin(std::fmax(c, 0.0f), 1.0f) * 255.0f)); }

const Frame &rootOf(const Frame &frame) {
  const Frame *f = &frame;
  while (f->parent())
    f = f->parent();
  return *f;
}

// The smallest shift whose power of two reaches n: 64 gives 6 and 1 gives 0.
int log2Of(int n) {
  int shift = 0;
  while ((1 << shift) < n)
    ++shift;
  return shift;
}

} // namespace

// The position is clamped first because the size limits depend on it: on a device 640 wide, x 600
// and width 100 leave a width of 40. Device and camera are kept as pointers and must outlive the
// viewport.
Viewport::Viewport(Device &device, Frame &camera, int x, int y, int width, int height)
    : device_(&device), camera_(&camera), x_(std::clamp(x, 0, device.getWidth() - 1)),
      y_(std::clamp(y, 0, device.getHeight() - 1)), width_(std::clamp(width, 1, device.getWidth() - x_)),
      height_(std::clamp(height, 1, device.getHeight() - y_)) {}

Result Viewport::setBack(float back) {
  // Written as a negated comparison so that NaN is refused too. Each plane is checked against the
  // other's current value, so the order of calls matters: going from 1 and 100 to 200 and 300, the
  // back must be set first.
  if (!(back > front_) || !std::isfinite(back))
    return resultBadValue;
  back_ = back;
  return resultOk;
}

Result Viewport::setFront(float front) {
  if (!(front > 0) || !(front < back_))
    return resultBadValue;
  front_ = front;
  return resultOk;
}

Result Viewport::setField(float field) {
  if (!(field > 0) || !std::isfinite(field))
    return resultBadValue;
  field_ = field;
  return resultOk;
}

Result Viewport::clear() {
  Palette &palette = device_->palette_;
  // Ramps and texture tables hold palette indices, so they have to go together with the shades
  // they point at. reductions_ holds colours, not indices, and can stay.
  palette.releaseShades();
  ramps_.clear();
  textures_.clear();
  ColourRGB bg = rootOf(*camera_).sceneBackground();
  // Asked for before any face is drawn, so the background gets its entry ahead of the shades.
  uint8_t index = palette.colourIndex(byteOf(bg.red), byteOf(bg.green), byteOf(bg.blue));
  for (int row = y_; row < y_ + height_; ++row) {
    std::size_t at = std::size_t(row) * std::size_t(device_->width_) + std::size_t(x_);
    std::fill_n(device_->pixels_.begin() + std::ptrdiff_t(at), width_, index);
    std::fill_n(device_->depth_.begin() + std::ptrdiff_t(at), width_, 0.0f);
  }
  return resultOk;
}

const uint8_t *Viewport::rampOf(ColourRGB colour) {
  // Colours that round to the same bytes share one ramp.
  uint32_t key = uint32_t(byteOf(colour.red)) << 16 | uint32_t(byteOf(colour.green)) << 8 | byteOf(colour.blue);
  auto found = ramps_.find(key);
  if (found != ramps_.end())
    return found->second.data();
  std::vector<uint8_t> &ramp = ramps_[key];
  ramp.resize(std::size_t(device_->shades_));
  device_->palette_.ramp(colour, device_->shades_, ramp.data());
  // The pointer stays good while other ramps are added, since map nodes do not move; clear ends
  // its life.
  return ramp.data();
}

const Viewport::TextureColours &Viewport::coloursOf(const std::shared_ptr<Texture> &texture) {
  TextureColours &c = reductions_[texture.get()];
  // The map is keyed by address, which a later texture may reuse. The weak pointer tells the two
  // apart without keeping the old texture alive; the count catches a changed device setting.
  if (!c.texture.expired() && c.texture.lock() == texture && c.count == device_->textureColours_)
    return c;
  // The texture's most used colours (ties to the lower index); every other
  // colour draws as the nearest of them.
  std::array<uint32_t, 256> uses{};
  for (uint8_t p : texture->pixels)
    ++uses[p];
  std::vector<int> order;
  for (int i = 0; i < 256; ++i)
    if (uses[std::size_t(i)])
      order.push_back(i);
  // order starts in ascending index order, and a stable sort keeps it among equal counts, which
  // gives ties to the lower index.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return uses[std::size_t(a)] > uses[std::size_t(b)]; });
  order.resize(std::min(order.size(), std::size_t(device_->textureColours_)));
  c = {texture, device_->textureColours_, {}, {}};
  for (int index : order)
    c.chosen.push_back(texture->palette[std::size_t(index)]);
  // Unused palette indices are mapped as well, so colourOf has a valid entry for any texel value.
  for (std::size_t texel = 0; texel < 256 && !order.empty(); ++texel) {
    const PaletteEntry &e = texture->palette[texel];
    long bestDistance = -1;
    for (std::size_t k = 0; k < c.chosen.size(); ++k) {
      const PaletteEntry &o = c.chosen[k];
      long dr = long(o.red) - e.red, dg = long(o.green) - e.green, db = long(o.blue) - e.blue;
      long distance = dr * dr + dg * dg + db * db;
      if (bestDistance < 0 || distance < bestDistance)
        c.colourOf[texel] = uint8_t(k), bestDistance = distance;
    }
  }
  return c;
}

const TexelShades *Viewport::texelShadesOf(const std::shared_ptr<Texture> &texture) {
  auto found = textures_.find(texture.get());
  if (found != textures_.end())
    return &found->second.texels;
  const TextureColours &colours = coloursOf(texture);
  const int shades = device_->textureShades_;
  std::vector<uint8_t> ramps(colours.chosen.size() * std::size_t(shades));
  // Most used colours come first, so if the palette runs out, it is the rarer ones that get
  // nearest matches.
  for (std::size_t k = 0; k < colours.chosen.size(); ++k) {
    const PaletteEntry &e = colours.chosen[k];
    device_->palette_.ramp({e.red / 255.0f, e.green / 255.0f, e.blue / 255.0f}, shades,
                           ramps.data() + k * std::size_t(shades));
  }
  TextureShades &t = textures_[texture.get()];
  t.shades.assign(std::size_t(shades) * 256, 0);
  // Turns the ramps, stored colour by colour, into rows by shade as the span kernels read them.
  // With 16 shades, a texel 7 that draws as colour 2 takes its shade 5 from ramps[37] and puts it
  // at 5 * 256 + 7 = 1287.
  for (std::size_t texel = 0; texel < 256 && !colours.chosen.empty(); ++texel)
    for (int s = 0; s < shades; ++s)
      t.shades[std::size_t(s) * 256 + texel] = ramps[colours.colourOf[texel] * std::size_t(shades) + std::size_t(s)];
  // The masks wrap correctly only for sizes that are powers of two. The texel pointer refers to
  // the texture's own pixels, so these must stay in place while the table is in use.
  t.texels = {texture->pixels.data(), log2Of(texture->width), texture->width - 1,
              texture->height - 1,    t.shades.data(),        shades - 1};
  return &t.texels;
}

void Viewport::collectLights(const Frame &frame, const Matrix3 &toCamera, Lights &lights) const {
  for (const auto &light : frame.lights()) {
    // Only brightness counts: a light of 1, 0.5, 0 has level 0.5 and does not tint what it shines
    // on.
    float level = (light->colour.red + light->colour.green + light->colour.blue) / 3.0f;
    if (light->type == LightType::ambient)
      lights.ambient += level;
    else
      lights.directional.push_back({frame.worldTransform().rotation.row[2] * toCamera, level});
  }
  for (const Frame *child : frame.getChildren())
    collectLights(*child, toCamera, lights);
}

float Viewport::intensity(Vec3 normal) const {
  if ((device_->quality_ & lightMask) == lightOff)
    return 1.0f;
  float level = lights_.ambient;
  for (const auto &[direction, strength] : lights_.directional)
    level += strength * std::fmax(0.0f, -dot(normal, direction));
  return std::fmin(std::fmax(level, 0.0f), 1.0f);
}

Result Viewport::render(const Frame &scene) {
  Transform toCamera = inverse(camera_->worldTransform());
  lights_ = Lights{};
  collectLights(scene, toCamera.rotation, lights_);
  // Pixels per unit of x / z: a view of 640 by 480 with field 0.5 gives 320 / 0.5 = 640.
  scale_ = float(std::max(width_, height_)) / 2.0f / field_;
  drawFrame(scene, toCamera, nullptr);
  return resultOk;
}

// colourFrame is the frame whose colour and texture replace those of the mesh, or null for the
// mesh's own materials. The choice made here is passed down, and children set to fromParent keep
// it.
void Viewport::drawFrame(const Frame &frame, const Transform &toCamera, const Frame *colourFrame) {
  Transform meshToCamera = frame.worldTransform() * toCamera;
  switch (frame.materialMode()) {
  case MaterialMode::fromMesh:
    colourFrame = nullptr;
    break;
  case MaterialMode::fromFrame:
    colourFrame = &frame;
    break;
  case MaterialMode::fromParent:
    break;
  }
  for (const auto &mesh : frame.visuals())
    drawMesh(*mesh, meshToCamera, colourFrame);
  for (const Frame *child : frame.getChildren())
    drawFrame(*child, toCamera, colourFrame);
}

// Zero or more means inside. The side planes are the projected limits multiplied by z, which
// avoids a division and works behind the camera as well. Values are not scaled to true distances;
// callers use only their signs and the ratio between two of them.
float Viewport::distance(int plane, Vec3 p) const {
  const float halfWidth = float(width_) / 2.0f, halfHeight = float(height_) / 2.0f;
  switch (plane) {
  case 0:
    return p.z - front_;
  case 1:
    return back_ - p.z;
  case 2:
    return halfWidth * p.z - p.x * scale_;
  case 3:
    return halfWidth * p.z + p.x * scale_;
  case 4:
    return halfHeight * p.z - p.y * scale_;
  default:
    return halfHeight * p.z + p.y * scale_;
  }
}

namespace {

template <typename V> V between(const V &a, const V &b, float t) {
  return {a.p + (b.p - a.p) * t, a.shade + (b.shade - a.shade) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

} // namespace

// Clips polygon_ against the six planes; returns the corners left.
int Viewport::clipPolygon(int count) {
  // The front plane comes first. As front_ is above 0, the corners that remain have positive z,
  // which project divides by.
  for (int plane = 0; plane < 6 && count > 0; ++plane) {
    scratch_.clear();
    for (int i = 0; i < count; ++i) {
      const ClipVertex &a = polygon_[std::size_t(i)], &b = polygon_[std::size_t((i + 1) % count)];
      float da = distance(plane, a.p), db = distance(plane, b.p);
      if (da >= 0)
        scratch_.push_back(a);
      // Signs differ, so the divisor is not zero: 3 and -1 put the new corner at t = 0.75. A
      // corner exactly on the plane may come out twice; fillTriangle drops the empty triangle that
      // results.
      if ((da >= 0) != (db >= 0))
        scratch_.push_back(between(a, b, da / (da - db)));
    }
    polygon_.swap(scratch_);
    count = int(polygon_.size());
  }
  return count;
}

// Narrows the range t0 to t1 plane by plane, measuring from the original ends, and cuts once at
// the end. A start at 0.6 with an end at 0.4 means the segment passes outside a corner of the
// view. On false, a and b are unchanged.
bool Viewport::clipSegment(ClipVertex &a, ClipVertex &b) const {
  float t0 = 0, t1 = 1;
  for (int plane = 0; plane < 6; ++plane) {
    float da = distance(plane, a.p), db = distance(plane, b.p);
    if (da < 0 && db < 0)
      return false;
    if (da < 0)
      t0 = std::fmax(t0, da / (da - db));
    else if (db < 0)
      t1 = std::fmin(t1, da / (da - db));
  }
  if (t0 > t1)
    return false;
  ClipVertex from = between(a, b, t0), to = between(a, b, t1);
  a = from, b = to;
  return true;
}

// Needs z above 0. Depth, u and v are divided by z so that they change linearly across the screen;
// y is subtracted because rows count downwards. In a 640 by 480 view at the origin with scale 640,
// the point 0.25, 0.25, 2 lands at 400, 160.
ScreenVertex Viewport::project(const ClipVertex &c) const {
  float depth = 1.0f / c.p.z;
  return {float(x_) + float(width_) / 2.0f + c.p.x * depth * scale_,
          float(y_) + float(height_) / 2.0f - c.p.y * depth * scale_,
          depth,
          c.shade,
          c.u * depth,
          c.v * depth};
}

void Viewport::drawMesh(const Mesh &mesh, const Transform &toCamera, const Frame *colourFrame) {
  // Vertices are transformed once per mesh, as faces share them.
  cameraVertices_.clear();
  for (Vec3 v : mesh.vertices)
    cameraVertices_.push_back(apply(v, toCamera));
  const uint32_t quality = device_->quality_;
  const bool gouraud = (quality & shadeMask) != shadeFlat;
  const uint32_t fill = quality & fillMask;
  Target target{device_->pixels_.data(), device_->depth_.data(), device_->width_, x_, y_, x_ + width_, y_ + height_};

  for (const Face &face : mesh.faces) {
    const Material &material = mesh.materials[face.material];
    const std::shared_ptr<Texture> &faceTexture = colourFrame ? colourFrame->texture() : material.texture;
    const Texture *texture = mesh.texCoords.empty() ? nullptr : faceTexture.get();
    ColourRGB colour = colourFrame ? colourFrame->colour() : material.colour;
    const uint32_t *corners = mesh.cornerVertices.data() + face.first;
    Vec3 p0 = cameraVertices_[corners[0]];
    // Taken from the first three corners alone; if these lie on one line, the face is skipped.
    Vec3 normal = cross(cameraVertices_[corners[1]] - p0, cameraVertices_[corners[2]] - p0);
    // Clockwise seen from the camera: the normal points back at it.
    if (!normalize(normal) || dot(normal, p0) >= 0)
      continue;
    // Shades are given out in drawing order, only those a face uses.
    Brush brush{nullptr, device_->shades_ - 1, nullptr};
    float shades = float(device_->shades_ - 1);
    // Lines and points draw from brush.ramp, so a texture is used only for solid fill. The two
    // tables may differ in length, hence the separate shades.
    if (texture && fill == fillSolid) {
      brush.texture = texelShadesOf(faceTexture);
      shades = float(device_->textureShades_ - 1);
    } else {
      brush.ramp = rampOf(colour);
    }
    float flatShade = intensity(normal) * shades + 0.5f;
    polygon_.clear();
    for (uint32_t i = 0; i < face.count; ++i) {
      uint32_t index = corners[i];
      float shade = flatShade;
      if (gouraud && !mesh.cornerNormals.empty()) {
        // Normalized again because the transform may change the length; a normal that cannot be
        // normalized leaves the corner with the flat shade.
        Vec3 n = mesh.normals[mesh.cornerNormals[face.first + i]] * toCamera.rotation;
        if (normalize(n))
          shade = intensity(n) * shades + 0.5f;
      }
      float u = 0, v = 0;
      if (texture) {
        u = mesh.texCoords[index].u * float(texture->width);
        v = mesh.texCoords[index].v * float(texture->height);
      }
      polygon_.push_back({cameraVertices_[index], shade, u, v});
    }
    if (fill == fillPoints) {
      for (const ClipVertex &c : polygon_) {
        bool inside = true;
        for (int plane = 0; plane < 6; ++plane)
          inside = inside && distance(plane, c.p) >= 0;
        if (inside)
          drawPoint(target, project(c), brush);
      }
    } else if (fill == fillWireframe) {
      for (std::size_t i = 0; i < polygon_.size(); ++i) {
        // Copies, because clipSegment moves the ends and the next edge needs the original corner.
        ClipVertex a = polygon_[i], b = polygon_[(i + 1) % polygon_.size()];
        if (clipSegment(a, b))
          drawLine(target, project(a), project(b), brush);
      }
    } else {
      int count = clipPolygon(int(polygon_.size()));
      if (count < 3)
        continue;
      // The clipped polygon is convex if the face was, so a fan from its first corner fills it:
      // five corners give three triangles.
      ScreenVertex first = project(polygon_[0]), previous = project(polygon_[1]);
      for (int i = 2; i < count; ++i) {
        ScreenVertex next = project(polygon_[std::size_t(i)]);
        fillTriangle(target, first, previous, next, brush);
        previous = next;
      }
    }
  }
}

} // namespace scene
