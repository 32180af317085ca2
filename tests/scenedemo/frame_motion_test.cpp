// Frames: transforms relative to any reference, velocities and rotations
// applied by move, and the order of the move callbacks.
#include "scenedemo/scene/frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using scene::Frame;
using scene::Vec3;

// Rotation rates here are radians per unit of move's step, so a rate of pi turns a frame half
// round in one unit.
constexpr float pi = 3.14159265f;

// Components are compared one by one, so a failure shows which axis is off; a tolerance of 0 asks
// for exact values.
void expectNear(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(FrameMotion, RotationTurnsByRateTimesTimeWhateverTheSteps) {
  // Each list adds up to 1, so the turn must come to pi with one step or a thousand; rounding that
  // built up over many small steps would miss the tolerance.
  const std::vector<std::vector<float>> stepLists = {
      {1.0f}, {0.5f, 0.5f}, {0.3f, 0.3f, 0.4f}, std::vector<float>(60, 1.0f / 60), std::vector<float>(1000, 0.001f)};
  for (const auto &steps : stepLists) {
    Frame root;
    Frame *spinner = root.createChild();
    ASSERT_EQ(spinner->setRotation(root, {0, 1, 0}, pi), scene::resultOk);
    for (float step : steps)
      root.move(step);
    Vec3 dir, up;
    spinner->getOrientation(root, dir, up);
    // The list sizes differ, so the size in a failure message tells which list went wrong.
    SCOPED_TRACE(steps.size());
    expectNear(dir, {0, 0, -1});
    expectNear(up, {0, 1, 0});
  }
}

TEST(FrameMotion, PositiveRotationAboutYTurnsZTowardX) {
  Frame root;
  Frame *f = root.createChild();
  // pi / 2 for half a unit is a turn of pi / 4, which takes +z to (sin, 0, cos) = (0.707, 0,
  // 0.707). Turning the other way would make x negative.
  f->setRotation(root, {0, 1, 0}, pi / 2);
  root.move(0.5f);
  Vec3 dir, up;
  f->getOrientation(root, dir, up);
  expectNear(dir, {std::sqrt(0.5f), 0, std::sqrt(0.5f)});
}

TEST(FrameMotion, VelocityRelativeToAMovingReference) {
  Frame root;
  Frame *carrier = root.createChild();
  // The rider hangs from the root, not from the carrier, so the 10 along x cannot come down the
  // tree: it has to come from the reference given to setVelocity.
  Frame *rider = root.createChild();
  carrier->setVelocity(root, {10, 0, 0}, false);
  rider->setVelocity(*carrier, {0, 0, 5}, false);
  expectNear(rider->getVelocity(root, false), {10, 0, 5});
  expectNear(rider->getVelocity(*carrier, false), {0, 0, 5});
  root.move(2.0f);
  expectNear(rider->getPosition(root), {20, 0, 10});
  expectNear(rider->getPosition(*carrier), {0, 0, 10});
}

TEST(FrameMotion, VelocityRelativeToATurnedAndTurningReference) {
  Frame root;
  Frame *turned = root.createChild();
  turned->addRotation(scene::Combine::replace, {0, 1, 0}, pi / 2); // its x axis is the root's -z
  Frame *f = root.createChild();
  f->setPosition(root, 100, 0, 0);
  f->setVelocity(*turned, {1, 0, 0}, false);
  expectNear(f->getVelocity(root, false), {0, 0, -1});

  // A point at rest in a turning frame moves in the root; with the turning
  // left out it is the frame's plain velocity.
  turned->setRotation(root, {0, 1, 0}, 1.0f);
  // Being at rest in a turning frame means moving with it: the rate about y crossed with the
  // offset, (0, 1, 0) x (100, 0, 0), is (0, 0, -100). The last argument decides whether this share
  // counts.
  f->setVelocity(*turned, {0, 0, 0}, true);
  expectNear(f->getVelocity(root, false), {0, 0, -100});
  expectNear(f->getVelocity(*turned, true), {0, 0, 0});
  expectNear(f->getVelocity(*turned, false), {100, 0, 0}); // root's -z in turned's axes is +x
}

TEST(FrameMotion, ChildrenRideTheirParentsMotion) {
  Frame root;
  Frame *parent = root.createChild();
  Frame *child = parent->createChild();
  child->setPosition(*parent, 100, 0, 0);
  parent->setRotation(root, {0, 1, 0}, pi / 2);
  parent->setVelocity(root, {0, 10, 0}, false);
  // The parent's own velocity plus its turning at the child's distance: (0, pi / 2, 0) x (100, 0,
  // 0) = (0, 0, -100 pi / 2). The larger numbers need the wider tolerance.
  expectNear(child->getVelocity(root, false), {0, 10, -100 * pi / 2}, 1e-3f);
  root.move(1.0f);
  expectNear(child->getPosition(root), {0, 10, -100}, 1e-3f);
  expectNear(child->getPosition(*parent), {100, 0, 0}, 1e-3f);
}

TEST(FrameMotion, GettersRelativeToAnotherFrame) {
  Frame root;
  Frame *parent = root.createChild();
  parent->setPosition(root, 10, 0, 0);
  parent->setOrientation(root, {1, 0, 0}, {0, 1, 0});
  Frame *child = parent->createChild();
  child->setPosition(*parent, 0, 0, 5);
  Frame *other = root.createChild();
  other->setPosition(root, 15, 0, 10);
  expectNear(child->getPosition(root), {15, 0, 0});
  expectNear(child->getPosition(*other), {0, 0, -10});
  // The child's x axis is then the root's -z, so the offset of 10 along the root's z reads as -10
  // in x.
  expectNear(other->getPosition(*child), {-10, 0, 0}); // the child looks along the root's +x

  // Placing relative to a frame and reading back relative to the same frame agree.
  child->setPosition(*other, 1, 2, 3);
  expectNear(child->getPosition(*other), {1, 2, 3});
  Vec3 dir, up;
  child->getOrientation(*other, dir, up);
  expectNear(dir, {1, 0, 0});
  // The axis has length 2 on purpose: it reads back as a unit vector, and its length does not
  // scale the rate.
  child->setRotation(*other, {0, 0, 2}, 0.25f);
  Vec3 axis;
  float rate;
  child->getRotation(root, axis, rate);
  expectNear(axis, {0, 0, 1});
  EXPECT_EQ(rate, 0.25f);
}

TEST(FrameMotion, SetOrientationSquaresUpToTheDirection) {
  Frame root;
  Frame *light = root.createChild();
  // The up vector given is not square to the direction. Taking out its part along dir leaves
  // (-1/3, 2/3, 1/3) before scaling, hence x = -z and y above 0 below.
  ASSERT_EQ(light->setOrientation(root, {-1, -1, 1}, {0, 1, 0}), scene::resultOk);
  Vec3 dir, up;
  light->getOrientation(root, dir, up);
  float third = 1 / std::sqrt(3.0f);
  expectNear(dir, {-third, -third, third});
  EXPECT_NEAR(scene::dot(dir, up), 0, 1e-6f);
  EXPECT_GT(up.y, 0);
  EXPECT_NEAR(up.x, -up.z, 1e-6f); // in the plane of dir and (0, 1, 0)

  Frame *camera = root.createChild();
  camera->setOrientation(root, {0, 0, 1}, {0, 1, 0});
  camera->getOrientation(root, dir, up);
  // Directions already along the axes must come through without rounding, hence the tolerance of
  // 0.
  expectNear(dir, {0, 0, 1}, 0);
  expectNear(up, {0, 1, 0}, 0);

  // A zero direction, a direction parallel to up and a zero axis define no rotation. They are
  // refused, and the orientation set before stays.
  EXPECT_EQ(camera->setOrientation(root, {0, 0, 0}, {0, 1, 0}), scene::resultBadValue);
  EXPECT_EQ(camera->setOrientation(root, {0, 2, 0}, {0, 1, 0}), scene::resultBadValue);
  EXPECT_EQ(camera->setRotation(root, {0, 0, 0}, 1), scene::resultBadValue);
  camera->getOrientation(root, dir, up);
  expectNear(dir, {0, 0, 1}, 0);
}

TEST(FrameMotion, RotationCombinedAfterTurnsInTheParentsAxes) {
  Frame root;
  Frame *heli = root.createChild();
  heli->setOrientation(root, {1, 0, 0}, {0, 1, 0});
  // The heli's own z axis is the root's x, so a turn in its own axes would only roll it and leave
  // dir alone.
  heli->addRotation(scene::Combine::after, {0, 0, 1}, -0.1f);
  Vec3 dir, up;
  heli->getOrientation(root, dir, up);
  // Turned about the root's z axis: the nose dips, the mast leans to +x.
  expectNear(dir, {std::cos(0.1f), -std::sin(0.1f), 0});
  expectNear(up, {std::sin(0.1f), std::cos(0.1f), 0});
}

struct CallLog {
  // Shared by the callbacks through their tags. watched must be set, to a frame with a parent,
  // before the first move, since record dereferences both.
  std::vector<std::string> calls;
  Frame *watched = nullptr;
  float watchedX = 0;
};

// The argument of one callback. It is passed as a bare pointer, so it must outlive the moves that
// call record.
struct Tag {
  CallLog *log;
  const char *name;
};

void record(Frame &frame, void *arg, float step) {
  Tag *tag = static_cast<Tag *>(arg);
  // std::to_string writes six decimals, so a step of 0.5 on frame a logs "first:0.500000:a".
  tag->log->calls.push_back(std::string(tag->name) + ":" + std::to_string(step) + ":" +
                            (frame.name().empty() ? "?" : frame.name()));
  tag->log->watchedX = tag->log->watched->getPosition(*tag->log->watched->parent()).x;
}

TEST(FrameMotion, MoveCallbacksRunOnceEachInTreeOrderAfterAllMotion) {
  CallLog log;
  Frame root;
  Frame *a = root.createChild();
  Frame *a1 = a->createChild();
  Frame *b = root.createChild();
  a->setName("a"), a1->setName("a1"), b->setName("b");
  b->setVelocity(root, {4, 0, 0}, false);
  log.watched = b;
  Tag ta{&log, "first"}, tb{&log, "second"}, tc{&log, "child"}, td{&log, "sibling"};
  a->addMoveCallback(record, &ta);
  a->addMoveCallback(record, &tb);
  // Added before the callback of a1, yet expected after it: the tree decides the order between
  // frames, the order of adding decides it within one frame.
  b->addMoveCallback(record, &td);
  a1->addMoveCallback(record, &tc);
  root.move(0.5f);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"first:0.500000:a", "second:0.500000:a", "child:0.500000:a1",
                                                 "sibling:0.500000:b"}));
  // Each call overwrites watchedX, so this is the reading of the last one: 4 x 0.5 = 2, exact in
  // floats.
  EXPECT_EQ(log.watchedX, 2.0f);
  root.move(0.25f);
  // The log is not cleared between moves: four calls from each of two moves.
  EXPECT_EQ(log.calls.size(), 8u);
}

TEST(FrameMotion, ApplicationDataColourAndChildren) {
  Frame root;
  Frame *a = root.createChild();
  Frame *b = root.createChild();
  int data = 7;
  a->setAppData(&data);
  a->setColorRGB(0.2f, 0.7f, 0.3f);
  a->setMaterialMode(scene::MaterialMode::fromFrame);
  // Children are listed in the order they were created.
  EXPECT_EQ(root.getChildren(), (std::vector<Frame *>{a, b}));
  EXPECT_EQ(a->appData(), &data);
  EXPECT_EQ(b->appData(), nullptr);
  EXPECT_EQ(a->colour().green, 0.7f);
  EXPECT_EQ(a->materialMode(), scene::MaterialMode::fromFrame);
  EXPECT_EQ(b->materialMode(), scene::MaterialMode::fromMesh);
  EXPECT_EQ(a->parent(), &root);
}

} // namespace
