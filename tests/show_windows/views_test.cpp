#include "show_fixture.h"

#include "show/views.h"

namespace show::test {
namespace {

class Views : public ShowTest {
protected:
  SourceView &view(int i) { return *static_cast<SourceView *>(program->views[i]); }
  void send(SourceView &v, UINT message, int x, int y) { SendMessageA(v.window, message, 0, MAKELPARAM(x, y)); }
  Vector3 inListenerFrame(int source) {
    Vector3 p;
    frame().sourceInListenerFrame(p, source);
    return p;
  }
  // Puts source s at a listener-frame point, as a drag would.
  void place(int source, const Vector3 &point) {
    frame().sourcePositions[source] = point; // the listener is still at the origin, facing +y
    frame().redrawSources();
  }
};

COLORREF pixel(HDC dc, int x, int y) { return GetPixel(dc, x, y) & 0xFFFFFF; }

const COLORREF grey = RGB(210, 210, 210), black = RGB(0, 0, 0), red = RGB(255, 0, 0);

TEST_F(Views, ClicksPickTheNearestSpriteWithin100Pixels) {
  start();
  SourceView &top = view(0);
  // Far from every sprite: nothing starts, nothing is asked.
  send(top, WM_LBUTTONDOWN, top.centreX, top.height - 1);
  EXPECT_EQ(top.dragged, -1);
  EXPECT_EQ(frame().recordingPath, nullptr);
  EXPECT_TRUE(prompts.questions.empty());
  // Two sources at one spot: the lower number is picked.
  place(5, {0, 2, 0});
  place(2, {0, 2, 0});
  EXPECT_EQ(top.hitTest(top.sprites[2].x + 99, top.sprites[2].y), 2);
  // Every source of the Side view's start lies at one spot too.
  SourceView &side = view(2);
  EXPECT_EQ(side.hitTest(side.sprites[7].x, side.sprites[7].y), 0);
}

TEST_F(Views, ASourceWithoutAWaveAsksAndTheChooserEndsTheDrag) {
  start();
  std::string wave = giveWave(4); // named after the start: source 5 has no wave yet
  SourceView &top = view(0);
  place(4, {0, 2, 0}); // inside the room
  // Cancelled, then confirmed: neither leaves a drag behind the chooser.
  for (const std::string &answer : {std::string(), wave}) {
    prompts.answers = {answer};
    send(top, WM_LBUTTONDOWN, top.sprites[4].x, top.sprites[4].y);
    EXPECT_EQ(top.dragged, -1);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(frame().recordingPath, nullptr);
    send(top, WM_MOUSEMOVE, top.centreX + 50, top.centreY);
    EXPECT_EQ(frame().sourcePositions[4].y, 2.0f);
    EXPECT_EQ(statusText(1), "");
    // With its wave the source plays where it is.
    EXPECT_EQ(playing(4), !answer.empty());
  }
  ASSERT_EQ(prompts.questions.size(), 2u);
  EXPECT_EQ(prompts.questions[0].title, "Open Wave File");
  EXPECT_NE(frame().waves[4].main, nullptr);
  // The next click drags it.
  send(top, WM_LBUTTONDOWN, top.sprites[4].x, top.sprites[4].y);
  EXPECT_EQ(top.dragged, 4);
  send(top, WM_LBUTTONUP, top.sprites[4].x, top.sprites[4].y);
}

TEST_F(Views, DragsMoveTheSourceInTheViewsTwoAxes) {
  giveWave(0);
  start();
  // Side view: the front points left, so right of the centre is behind.
  SourceView &side = view(2);
  send(side, WM_LBUTTONDOWN, side.sprites[0].x, side.sprites[0].y);
  EXPECT_EQ(side.dragged, 0);
  send(side, WM_MOUSEMOVE, side.centreX + side.radius / 2, side.centreY - side.radius / 5);
  send(side, WM_LBUTTONUP, side.centreX + side.radius / 2, side.centreY - side.radius / 5);
  EXPECT_EQ(side.dragged, -1);
  Vector3 p = inListenerFrame(0);
  EXPECT_NEAR(p.y, -2.5f, 0.05f);
  EXPECT_NEAR(p.z, 1.0f, 0.05f);
  EXPECT_EQ(p.x, initialSourcePosition(0).x); // the axis the view does not show
  EXPECT_EQ(frame().recordingPath, nullptr);
  // Top view: beyond the view's edge the sprite stays wholly inside.
  SourceView &top = view(0);
  send(top, WM_LBUTTONDOWN, top.sprites[0].x, top.sprites[0].y);
  send(top, WM_LBUTTONUP, -50, top.height + 50);
  EXPECT_EQ(top.sprites[0].x, 10);
  EXPECT_EQ(top.sprites[0].y, top.height - 10);
  EXPECT_NEAR(inListenerFrame(0).z, 1.0f, 0.05f);
}

TEST_F(Views, DragsAlongTheCentreRowReadZeroElevation) {
  giveWave(0);
  start();
  for (int i : {1, 2}) { // the Back and the Side view
    SourceView &v = view(i);
    send(v, WM_LBUTTONDOWN, v.sprites[0].x, v.sprites[0].y);
    send(v, WM_MOUSEMOVE, v.centreX + v.radius / 2, v.centreY);
    std::string text = statusText(1);
    ASSERT_EQ(text.size(), 14u) << text;
    EXPECT_EQ(text.substr(10), "   0") << i;
    send(v, WM_LBUTTONUP, v.centreX + v.radius / 2, v.centreY);
  }
}

TEST_F(Views, TheDiscOnTopIsTheDiscAClickTakes) {
  start();
  SourceView &top = view(0);
  // Source 1's disc over source 2's, 8 pixels apart; the click lands 3
  // pixels from source 2's centre, 5 from source 1's.
  place(1, {0, 2, 0});
  place(0, {8 * 5.0f / float(top.radius), 2, 0});
  int x = top.sprites[1].x + 3, y = top.sprites[1].y;
  ASSERT_EQ(top.sprites[0].x, x + 5);
  EXPECT_EQ(top.hitTest(x, y), 0);
  // Drawn so after an update and after a paint.
  HDC screen = GetDC(top.window);
  EXPECT_EQ(pixel(screen, x, y), red);
  InvalidateRect(top.window, nullptr, TRUE);
  UpdateWindow(top.window);
  EXPECT_EQ(pixel(screen, x, y), red);
  // Beside the discs the nearest centre within 100 pixels wins.
  EXPECT_EQ(top.hitTest(x - 30, y), 1);
  EXPECT_EQ(top.hitTest(x + 30, y), 0);
  // A disc's corners have the view's grey.
  RECT r = top.sprites[3].screenRect();
  for (POINT corner :
       {POINT{r.left, r.top}, POINT{r.right - 1, r.top}, POINT{r.left, r.bottom - 1}, POINT{r.right - 1, r.bottom - 1}})
    EXPECT_EQ(pixel(screen, corner.x, corner.y), grey) << corner.x << "," << corner.y;
  ReleaseDC(top.window, screen);
}

TEST_F(Views, AResizeKeepsEverySourceWhereItIsInMetres) {
  start();
  place(3, {1.5f, -2, 0.5f});
  for (SIZE size : {SIZE{300, 200}, SIZE{640, 500}}) {
    MoveWindow(view(0).window, 0, 0, size.cx, size.cy, TRUE);
    SourceView &top = view(0);
    RECT client;
    GetClientRect(top.window, &client);
    EXPECT_EQ(top.radius, std::min(client.right, client.bottom) / 2 - 25);
    EXPECT_EQ(top.centreX, client.right / 2);
    for (int i = 0; i < sourceCount; ++i) {
      Vector3 p = inListenerFrame(i);
      POINT expected = top.metresToPixel(p.x, p.y, p.z);
      EXPECT_EQ(top.sprites[i].x, expected.x) << i;
      EXPECT_EQ(top.sprites[i].y, expected.y) << i;
    }
    Vector3 back = top.pixelToMetres(top.sprites[3].x, top.sprites[3].y);
    EXPECT_NEAR(back.x, 1.5f, 5.0f / float(top.radius));
    EXPECT_NEAR(back.y, -2.0f, 5.0f / float(top.radius));
  }
}

TEST_F(Views, TheRoomSquareFollowsTheRoomSize) {
  start();
  SourceView &top = view(0);
  click(ID_LARGE_ROOM);
  EXPECT_EQ(top.roomHalf, top.radius);
  click(ID_SMALL_ROOM);
  EXPECT_EQ(top.roomHalf, int(std::floor(top.radius / 2.0 + 0.5)));
  click(ID_MEDIUM_ROOM);
  EXPECT_EQ(top.roomHalf, int(std::floor(0.7 * top.radius + 0.5)));
}

TEST_F(Views, BuffersHoldTheRoomTheListenerAndTheSprites) {
  start();
  pump();
  for (int i = 0; i < viewCount; ++i) {
    SourceView &v = view(i);
    HDC background = v.background.dc;
    int cx = v.centreX, cy = v.centreY, half = v.roomHalf;
    EXPECT_EQ(pixel(background, cx - half, cy - half), black) << i;
    EXPECT_EQ(pixel(background, cx + half - 1, cy), black) << i;
    EXPECT_EQ(pixel(background, cx - half + 3, cy + half - 3), grey) << i;
    EXPECT_EQ(pixel(background, cx, cy), black) << i; // the listener's head
    // The background holds no sprites.
    EXPECT_EQ(pixel(background, v.sprites[0].x, v.sprites[0].y + 1), grey) << i;
  }
  // Source 1 moved: its disc in its new place, in the composition buffer
  // and on the screen; its old place shows the background again.
  SourceView &top = view(0);
  POINT old{top.sprites[0].x, top.sprites[0].y};
  place(0, {-2, -2, 2});
  POINT placed = top.metresToPixel(-2, -2, 2);
  EXPECT_EQ(top.sprites[0].x, placed.x);
  EXPECT_EQ(pixel(top.composition.dc, placed.x - 5, placed.y), red);
  EXPECT_EQ(pixel(top.composition.dc, old.x - 5, old.y), grey);
  HDC screen = GetDC(top.window);
  EXPECT_EQ(pixel(screen, placed.x - 5, placed.y), red);
  EXPECT_EQ(pixel(screen, old.x - 5, old.y), grey);
  ReleaseDC(top.window, screen);
  // Half size in the Back view: source 1 is 10 pixels wide there.
  SourceView &back = view(1);
  POINT small = back.metresToPixel(-2, -2, 2);
  EXPECT_EQ(pixel(back.composition.dc, small.x - 2, small.y), red);
  EXPECT_EQ(back.sprites[0].screenRect().right - back.sprites[0].screenRect().left, 10);
}

} // namespace
} // namespace show::test
