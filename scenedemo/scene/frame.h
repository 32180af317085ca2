#pragma once
#include "scenedemo/scene/colour.h"
#include "scenedemo/scene/light.h"
#include "scenedemo/scene/mesh.h"
#include "scenedemo/scene/scene_result.h"
#include "scenedemo/scene/texture.h"
#include "scenedemo/scene/vector_math.h"

#include <memory>
#include <string>
#include <vector>

namespace scene {

// Where the meshes of a frame take their colour and texture: their own
// materials, the parent frame's choice, or this frame's colour and texture.
enum class MaterialMode { fromMesh, fromParent, fromFrame };

// How a new transform meets the frame's: it replaces it, comes before it (in
// the frame's own axes) or after it (in the parent's).
enum class Combine { replace, before, after };

class Frame;
using MoveCallback = void (*)(Frame &frame, void *arg, float step);

// A node of the scene: a rigid transform relative to its parent, a velocity
// and a rotation applied by move, lights, meshes, a colour and the
// application's data. A frame owns its children.
//
// Every position, direction, velocity and rotation passes relative to a
// reference frame, any frame of the same tree. Velocities and rotation axes
// are converted into the parent's axes when they are set: they are the
// frame's motion as the reference moved at that moment.
class Frame {
public:
  Frame() = default;
  Frame(const Frame &) = delete;
  Frame &operator=(const Frame &) = delete;

  // A new child, owned by this frame, at its origin.
  Frame *createChild();
  // Takes a frame as the last child; its transform stays relative to the new parent.
  void addChild(std::unique_ptr<Frame> child);
  // Moves other's children and visuals after this frame's, as a loader hands over what it built.
  void adoptContents(Frame &other);
  Frame *parent() const { return parent_; }
  std::vector<Frame *> getChildren() const;
  const std::string &name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  void setPosition(const Frame &ref, float x, float y, float z);
  Vec3 getPosition(const Frame &ref) const;
  // Turns the frame so that its z axis points along dir and its y axis as
  // near up as is square to it; bad value for a zero dir or an up along it.
  Result setOrientation(const Frame &ref, Vec3 dir, Vec3 up);
  void getOrientation(const Frame &ref, Vec3 &dir, Vec3 &up) const;
  // The frame turns about its origin, about axis (in ref's axes) at rate
  // radians per second; bad value for a zero axis.
  Result setRotation(const Frame &ref, Vec3 axis, float rate);
  void getRotation(const Frame &ref, Vec3 &axis, float &rate) const;
  // The frame's velocity as ref sees it: ref's own velocity added, and with
  // withRotation also the motion that ref's turning gives a point at the
  // frame's position.
  void setVelocity(const Frame &ref, Vec3 velocity, bool withRotation);
  Vec3 getVelocity(const Frame &ref, bool withRotation) const;
  void addTransform(Combine combine, const Transform &transform);
  Result addRotation(Combine combine, Vec3 axis, float angle);
  const Transform &transform() const { return local_; }
  // The frame's transform into the root's axes.
  Transform worldTransform() const;

  // Moves every frame of the tree by step seconds: first all rotations and
  // velocities, parents before children and children in order; then the
  // move callbacks in the same order, each frame's in the order they were
  // added, so that every callback sees the whole step done.
  void move(float step);
  void addMoveCallback(MoveCallback callback, void *arg);

  void setAppData(void *data) { appData_ = data; }
  void *appData() const { return appData_; }
  void setColorRGB(float red, float green, float blue) { colour_ = {red, green, blue}; }
  ColourRGB colour() const { return colour_; }
  void setMaterialMode(MaterialMode mode) { materialMode_ = mode; }
  MaterialMode materialMode() const { return materialMode_; }
  void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
  const std::shared_ptr<Texture> &texture() const { return texture_; }
  // The colour a viewport clears to when this frame is the root of its scene.
  void setSceneBackgroundRGB(float red, float green, float blue) { background_ = {red, green, blue}; }
  ColourRGB sceneBackground() const { return background_; }

  void addLight(std::shared_ptr<Light> light) { lights_.push_back(std::move(light)); }
  const std::vector<std::shared_ptr<Light>> &lights() const { return lights_; }
  void addVisual(std::shared_ptr<Mesh> mesh) { visuals_.push_back(std::move(mesh)); }
  const std::vector<std::shared_ptr<Mesh>> &visuals() const { return visuals_; }

private:
  struct Motion {
    Vec3 position, velocity, spin; // in the root's axes; spin is axis times rate
  };
  Motion worldMotion() const;
  void applyMotion(float step);
  void runCallbacks(float step);

  Frame *parent_ = nullptr;
  std::vector<std::unique_ptr<Frame>> children_;
  std::string name_;
  Transform local_ = identityTransform();
  Vec3 velocity_{0, 0, 0}; // in the parent's axes
  Vec3 axis_{0, 1, 0};     // unit, in the parent's axes
  float rate_ = 0;
  struct Callback {
    MoveCallback callback;
    void *arg;
  };
  std::vector<Callback> callbacks_;
  void *appData_ = nullptr;
  ColourRGB colour_{1, 1, 1};
  ColourRGB background_{0, 0, 0};
  MaterialMode materialMode_ = MaterialMode::fromMesh;
  std::shared_ptr<Texture> texture_;
  std::vector<std::shared_ptr<Light>> lights_;
  std::vector<std::shared_ptr<Mesh>> visuals_;
};

} // namespace scene
