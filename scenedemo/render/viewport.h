#pragma once
#include "scenedemo/render/device.h"
#include "scenedemo/render/rasterizer.h"
#include "scenedemo/scene/frame.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace scene {

// A rectangle of a device that shows a scene through a camera frame, which
// looks along its z axis with its y axis up. The field is half the larger
// side of the view at distance 1; front and back planes bound what is drawn.
class Viewport {
public:
  Viewport(Device &device, Frame &camera, int x, int y, int width, int height);

  int getX() const { return x_; }
  int getY() const { return y_; }
  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  Frame &camera() const { return *camera_; }
  // Bad value for a plane at or before 0, a back before the front, or a field at or below 0.
  Result setBack(float back);
  float getBack() const { return back_; }
  Result setFront(float front);
  float getFront() const { return front_; }
  Result setField(float field);
  float getField() const { return field_; }

  // Starts a frame: the rectangle becomes the scene's background colour and
  // the device's shades are given out anew.
  Result clear();
  // Draws the frames of the scene, with its lights, as the device's quality says.
  Result render(const Frame &scene);

private:
  struct Lights {
    float ambient = 0;
    std::vector<std::pair<Vec3, float>> directional; // direction in the camera's axes, intensity
  };
  // A point in the camera's axes with what the corners carry.
  struct ClipVertex {
    Vec3 p;
    float shade, u, v;
  };
  // A texture reduced to the device's texture colours: the colours kept and
  // which of them each palette index draws as.
  struct TextureColours {
    std::weak_ptr<const Texture> texture;
    int count = 0;
    std::vector<PaletteEntry> chosen;
    std::array<uint8_t, 256> colourOf{};
  };
  struct TextureShades {
    std::vector<uint8_t> shades;
    TexelShades texels;
  };

  void collectLights(const Frame &frame, const Matrix3 &toCamera, Lights &lights) const;
  void drawFrame(const Frame &frame, const Transform &toCamera, const Frame *colourFrame);
  void drawMesh(const Mesh &mesh, const Transform &toCamera, const Frame *colourFrame);
  const uint8_t *rampOf(ColourRGB colour);
  const TextureColours &coloursOf(const std::shared_ptr<Texture> &texture);
  const TexelShades *texelShadesOf(const std::shared_ptr<Texture> &texture);
  float intensity(Vec3 normal) const;
  float distance(int plane, Vec3 p) const;
  int clipPolygon(int count);
  bool clipSegment(ClipVertex &a, ClipVertex &b) const;
  ScreenVertex project(const ClipVertex &c) const;

  Device *device_;
  Frame *camera_;
  int x_, y_, width_, height_;
  float front_ = 1, back_ = 100, field_ = 0.5f;
  float scale_ = 0;
  Lights lights_;
  // Given out since the last clear.
  std::map<uint32_t, std::vector<uint8_t>> ramps_;
  std::map<const Texture *, TextureShades> textures_;
  // Kept from frame to frame: a texture's picture is taken as fixed once it is drawn.
  std::map<const Texture *, TextureColours> reductions_;
  std::vector<Vec3> cameraVertices_;
  std::vector<ClipVertex> polygon_, scratch_;
};

} // namespace scene
