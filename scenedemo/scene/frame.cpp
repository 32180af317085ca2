/*
 * Places and moves a tree of frames, each holding its transform, velocity and rotation axis in its
 * parent's axes. Setters and getters go by way of the root's axes, so a frame and its reference
 * must share a root. World values are worked out by climbing the parent links on each call and are
 * not stored, so a change high in the tree shows at once below it. A step first moves the whole
 * tree, then runs the callbacks.
 */
#include "scenedemo/scene/frame.h"

namespace scene {

Frame *Frame::createChild() {
  addChild(std::make_unique<Frame>());
  return children_.back().get();
}

void Frame::addChild(std::unique_ptr<Frame> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
}

void Frame::adoptContents(Frame &other) {
  for (auto &child : other.children_)
    addChild(std::move(child));
  // Moving out leaves null pointers behind, and a later walk over other's children would follow
  // them.
  other.children_.clear();
  for (auto &mesh : other.visuals_)
    visuals_.push_back(std::move(mesh));
  other.visuals_.clear();
}

std::vector<Frame *> Frame::getChildren() const {
  std::vector<Frame *> out;
  for (const auto &child : children_)
    out.push_back(child.get());
  return out;
}

Transform Frame::worldTransform() const { return parent_ ? local_ * parent_->worldTransform() : local_; }

Frame::Motion Frame::worldMotion() const {
  if (!parent_)
    return {local_.translation, velocity_, axis_ * rate_};
  // The parent's turning counts in proportion to the distance from its origin: a spin of 1 about y
  // and an offset of 2 along z give cross((0,1,0), (0,0,2)) = (2,0,0), a drift along x.
  Motion up = parent_->worldMotion();
  const Matrix3 axes = parent_->worldTransform().rotation;
  Vec3 position = apply(local_.translation, parent_->worldTransform());
  // The parent carries the frame: its velocity plus its turning about its origin.
  Vec3 velocity = up.velocity + cross(up.spin, position - up.position) + velocity_ * axes;
  return {position, velocity, up.spin + (axis_ * rate_) * axes};
}

void Frame::setPosition(const Frame &ref, float x, float y, float z) {
  Vec3 world = apply({x, y, z}, ref.worldTransform());
  local_.translation = parent_ ? apply(world, inverse(parent_->worldTransform())) : world;
}

Vec3 Frame::getPosition(const Frame &ref) const {
  return apply(worldTransform().translation, inverse(ref.worldTransform()));
}

Result Frame::setOrientation(const Frame &ref, Vec3 dir, Vec3 up) {
  const Matrix3 refAxes = ref.worldTransform().rotation;
  Vec3 z = dir * refAxes, y = up * refAxes;
  if (!normalize(z))
    return resultBadValue;
  // Taking out the part of up that lies along z leaves a y square to it. The frame is written only
  // after both checks, so a bad value leaves it unchanged.
  y = y - z * dot(y, z);
  if (!normalize(y))
    return resultBadValue;
  Matrix3 world{{cross(y, z), y, z}};
  // World is local times parent, so local is world times the parent's inverse, which for an
  // orthonormal rotation is its transpose.
  local_.rotation = parent_ ? world * transposed(parent_->worldTransform().rotation) : world;
  return resultOk;
}

void Frame::getOrientation(const Frame &ref, Vec3 &dir, Vec3 &up) const {
  Matrix3 relative = worldTransform().rotation * transposed(ref.worldTransform().rotation);
  dir = relative.row[2];
  up = relative.row[1];
}

Result Frame::setRotation(const Frame &ref, Vec3 axis, float rate) {
  Vec3 world = axis * ref.worldTransform().rotation;
  if (!normalize(world))
    return resultBadValue;
  axis_ = parent_ ? world * transposed(parent_->worldTransform().rotation) : world;
  rate_ = rate;
  return resultOk;
}

void Frame::getRotation(const Frame &ref, Vec3 &axis, float &rate) const {
  Vec3 world = parent_ ? axis_ * parent_->worldTransform().rotation : axis_;
  axis = world * transposed(ref.worldTransform().rotation);
  rate = rate_;
}

void Frame::setVelocity(const Frame &ref, Vec3 velocity, bool withRotation) {
  Motion seen = ref.worldMotion();
  Vec3 position = worldTransform().translation;
  Vec3 world = velocity * ref.worldTransform().rotation + seen.velocity;
  if (withRotation)
    world = world + cross(seen.spin, position - seen.position);
  if (!parent_) {
    velocity_ = world;
    return;
  }
  // What the parent's own motion gives the frame is not the frame's own.
  Motion carrier = parent_->worldMotion();
  // worldMotion adds this share again, so it is taken out here: under an unturned parent moving at
  // 3 along x, a world velocity of 5 along x is stored as 2.
  Vec3 carried = carrier.velocity + cross(carrier.spin, position - carrier.position);
  velocity_ = (world - carried) * transposed(parent_->worldTransform().rotation);
}

Vec3 Frame::getVelocity(const Frame &ref, bool withRotation) const {
  Motion own = worldMotion(), seen = ref.worldMotion();
  Vec3 relative = own.velocity - seen.velocity;
  if (withRotation)
    relative = relative - cross(seen.spin, own.position - seen.position);
  return relative * transposed(ref.worldTransform().rotation);
}

void Frame::addTransform(Combine combine, const Transform &transform) {
  switch (combine) {
  case Combine::replace:
    local_ = transform;
    break;
  case Combine::before:
    // With the frame turned a quarter about y, a shift of 1 along z put before moves it along the
    // parent's x; put after, along the parent's z.
    local_ = transform * local_;
    break;
  case Combine::after:
    local_ = local_ * transform;
    break;
  }
}

Result Frame::addRotation(Combine combine, Vec3 axis, float angle) {
  if (!normalize(axis))
    return resultBadValue;
  addTransform(combine, {rotation(axis, angle), {0, 0, 0}});
  return resultOk;
}

void Frame::addMoveCallback(MoveCallback callback, void *arg) { callbacks_.push_back({callback, arg}); }

void Frame::applyMotion(float step) {
  // The turn is multiplied on the right because axis_ is in the parent's axes; it leaves the
  // translation alone, so the frame spins in place.
  if (rate_ != 0)
    local_.rotation = orthonormalized(local_.rotation * rotation(axis_, rate_ * step));
  local_.translation = local_.translation + velocity_ * step;
  for (const auto &child : children_)
    child->applyMotion(step);
}

void Frame::runCallbacks(float step) {
  // By index: a callback may add frames or callbacks.
  for (std::size_t i = 0; i < callbacks_.size(); ++i)
    callbacks_[i].callback(*this, callbacks_[i].arg, step);
  for (std::size_t i = 0; i < children_.size(); ++i)
    children_[i]->runCallbacks(step);
}

void Frame::move(float step) {
  applyMotion(step);
  runCallbacks(step);
}

} // namespace scene
