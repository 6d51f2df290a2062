// A small animation written the way old BGI programs are, with the one include that gives
// them their global names: a ball bouncing in a box, drawn on the hidden page and shown
// when complete (setactivepage / setvisualpage), so nothing flickers. Any key quits.
//
// Without a display the frames go into the framebuffer alone and the key comes from the
// terminal.
#include <brivel/graphics/bgi_classic.h>

#include <stdio.h>

int main() {
  int driver = DETECT, mode;
  initgraph(&driver, &mode, "");
  if (graphresult() != grOk) {
    printf("graphics: %s\n", grapherrormsg(graphresult()));
    return 1;
  }
  int x = 100, y = 100, dx = 4, dy = 3, radius = 20, frame = 0, page = 0;
  while (!kbhit()) {
    setactivepage(page);
    cleardevice();
    setcolor(WHITE);
    rectangle(0, 0, getmaxx(), getmaxy());
    outtextxy(10, 10, "Bouncing ball: press any key to quit");
    char counter[32];
    snprintf(counter, sizeof counter, "frame %d", ++frame);
    outtextxy(10, 24, counter);
    setfillstyle(SOLID_FILL, LIGHTRED);
    setcolor(YELLOW);
    fillellipse(x, y, radius, radius);
    setvisualpage(page);
    page = 1 - page;
    if (x + dx < radius || x + dx > getmaxx() - radius) dx = -dx;
    if (y + dy < radius || y + dy > getmaxy() - radius) dy = -dy;
    x += dx;
    y += dy;
    delay(20);
  }
  getch();
  closegraph();
  return 0;
}
