// The demo's pictures. Everything is drawn from shapes and lettering; the only randomness is the star field's fixed
// seed, so every build draws the same bytes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/demoart/Canvas.h"
#include "tools/demoart/DemoFiles.h"
#include "tools/demoart/Lettering.h"

namespace {

constexpr std::uint32_t kNight = 0xFF0E162C;
constexpr std::uint32_t kDusk = 0xFF3A3A6E;
constexpr std::uint32_t kMoon = 0xFFF2E6B0;
constexpr std::uint32_t kInk = 0xFFF5F3FA;
constexpr std::uint32_t kPanel = 0xE0182446;
constexpr std::uint32_t kEdge = 0xFFB8A8E0;

void Put(DemoFiles& files, const std::string& path, const CCanvas& canvas) { files[path] = canvas.Png(); }

// The four states a button shows: normal, focus (under the cursor or the keys), down (pressed, or held pressed as
// the current page is) and invalid (disabled). Only the focus look wears the light ring: a pressed button shows
// sunk and dark, so that one ring shows on a screen, the focus's.
struct ButtonLook {
  const char* suffix;
  std::uint32_t fill;
  std::uint32_t border;
  std::uint32_t text;
  double dy;
};
constexpr ButtonLook kButtonLooks[] = {
    {"Normal", 0xD0203060, 0xFF8090C8, kInk, 0},
    {"Focus", 0xE0384C90, 0xFFE8D890, 0xFFFFF4C0, 0},
    {"Down", 0xF0101C40, 0xFF485890, 0xFFE8D890, 1},
    {"Invalid", 0x80202838, 0x80606878, 0x80A0A0B0, 0},
};

void Button(DemoFiles& files, const std::string& stem, int w, int h, const std::string& label, int size) {
  for (const ButtonLook& look : kButtonLooks) {
    CCanvas c(w, h);
    c.RoundRect(1, 1 + look.dy, w - 2, h - 3, h / 3.0, look.fill, 2, look.border);
    if (!label.empty()) {
      Letter(c, label, "G", size, look.text, w / 2.0, h / 2.0 + look.dy - 1);
    }
    Put(files, stem + look.suffix + ".png", c);
  }
}

void Moon(CCanvas& c, double x, double y, double r) {
  c.Ellipse(x, y, r * 1.5, r * 1.5, WithAlpha(kMoon, 0x1C));
  c.Crescent(x, y, r, x + r * 0.45, y - r * 0.25, r * 0.85, kMoon);
}

void Hills(CCanvas& c, int base, std::uint32_t colour, double phase) {
  for (int x = 0; x < c.Width(); ++x) {
    const double top = base - 40 * std::sin(x / 130.0 + phase) - 22 * std::sin(x / 47.0 + phase * 2);
    for (int y = static_cast<int>(top); y < c.Height(); ++y) {
      c.Blend(x, y, colour, y == static_cast<int>(top) ? 1.0 - (top - std::floor(top)) : 1.0);
    }
  }
}

void TitleBack(DemoFiles& files) {
  CCanvas c(800, 600);
  c.VerticalGradient(0, 0, 800, 600, kNight, kDusk);
  c.Stars(0, 0, 800, 380, 160, 0x5EEDu);
  Moon(c, 610, 130, 54);
  Hills(c, 470, 0xFF1A2448, 0.3);
  Hills(c, 530, 0xFF0C1226, 2.1);
  Put(files, "System/TitleBack.png", c);
}

void Quill(CCanvas& c, double x, double y, double scale, std::uint32_t colour) {
  c.Ellipse(x, y, 16 * scale, 70 * scale, colour);
  c.Triangle(x - 3 * scale, y + 60 * scale, x + 3 * scale, y + 60 * scale, x, y + 100 * scale, colour);
  c.Rect(static_cast<int>(x - scale), static_cast<int>(y - 60 * scale), std::max(1, static_cast<int>(2 * scale)),
         static_cast<int>(150 * scale), WithAlpha(kNight, 0x90));
}

void Logo(DemoFiles& files) {
  CCanvas c(480, 200);
  Moon(c, 96, 100, 56);
  Quill(c, 108, 88, 0.9, kInk);
  Letter(c, "Moonquill", "M", 56, kInk, 310, 80);
  Letter(c, "月の羽筆", "M", 30, kMoon, 310, 145);
  Put(files, "System/Logo.png", c);
}

void Backgrounds(DemoFiles& files) {
  // A reading hall at dusk: shelves, a tall window with the moon in it.
  CCanvas hall(800, 600);
  hall.VerticalGradient(0, 0, 800, 600, 0xFF3B2A3A, 0xFF1B1420);
  for (int shelf = 0; shelf < 2; ++shelf) {
    const int x = shelf == 0 ? 30 : 560;
    hall.Rect(x, 80, 210, 440, 0xFF2A1C1C);
    for (int row = 0; row < 5; ++row) {
      for (int book = 0; book < 12; ++book) {
        const std::uint32_t colours[] = {0xFF7A3B3B, 0xFF3B5A7A, 0xFF6A6A3A, 0xFF4A3A6A};
        const int h = 60 + (book * 7 + row * 3) % 18;
        hall.Rect(x + 8 + book * 16, 90 + row * 86 + (78 - h), 13, h, colours[(book + row) % 4]);
      }
    }
  }
  hall.RoundRect(300, 60, 200, 320, 100, 0xFF1A2448, 8, 0xFF4A3A3A);
  hall.Stars(310, 70, 180, 300, 25, 0xB00Cu);
  Moon(hall, 430, 140, 26);
  hall.Rect(0, 520, 800, 80, 0xFF2A1A16);
  Put(files, "Back/Hall.png", hall);
  // A moonlit garden: lawn, hedges and a path toward the hills.
  CCanvas garden(800, 600);
  garden.VerticalGradient(0, 0, 800, 400, 0xFF101A38, 0xFF34406E);
  garden.Stars(0, 0, 800, 300, 90, 0x6A2Du);
  Moon(garden, 180, 110, 40);
  Hills(garden, 360, 0xFF1C2C3A, 1.2);
  garden.VerticalGradient(0, 380, 800, 220, 0xFF1E3A2C, 0xFF0E2016);
  garden.Triangle(360, 380, 440, 380, 640, 600, 0xFF4A4A58);
  garden.Triangle(360, 380, 640, 600, 160, 600, 0xFF4A4A58);
  for (int i = 0; i < 6; ++i) {
    garden.Ellipse(60 + i * 140, 400 + (i % 2) * 30, 70, 40, 0xFF14301E);
  }
  Put(files, "Back/Garden.png", garden);
}

// A heroine's silhouette, in her colour: hair, head, shoulders and a long dress.
void Heroine(DemoFiles& files, const std::string& id, const std::string& name, std::uint32_t colour,
             std::uint32_t hair) {
  CCanvas c(300, 540);
  c.Ellipse(150, 120, 78, 96, hair);
  c.Ellipse(150, 110, 50, 60, 0xFFF0D8C8);
  c.Ellipse(150, 72, 60, 34, hair);
  c.Rect(138, 160, 24, 30, 0xFFF0D8C8);
  c.RoundRect(80, 180, 140, 120, 50, colour);
  c.Triangle(150, 220, 20, 540, 280, 540, colour);
  c.Triangle(150, 220, 40, 540, 150, 540, Mix(colour, 0xFF000000, 0.2));
  c.Ellipse(130, 110, 5, 7, 0xFF302030);
  c.Ellipse(170, 110, 5, 7, 0xFF302030);
  Put(files, "Chara/" + id + ".png", c);
  // The back log sets the plate 176 pixels to the left of the text, with the voice button in the last 26 of them:
  // a plate wider than 140 would cover either. Light with dark letters, it reads on the back log's light sheet and
  // on the message window alike.
  CCanvas plate(140, 30);
  plate.RoundRect(1, 1, 138, 28, 8, Mix(colour, 0xFFFFFFFF, 0.75), 2, colour);
  Letter(plate, name, "G", 18, 0xFF3A2A50, 70, 15);
  Put(files, "Chara/Name" + id + ".png", plate);
}

void Windows(DemoFiles& files) {
  CCanvas message(760, 170);
  message.RoundRect(2, 2, 756, 166, 18, 0xD8101A38, 3, kEdge);
  Put(files, "System/MessageBack.png", message);
  CCanvas wait(24, 24);
  wait.Crescent(12, 12, 10, 16, 9, 8, kMoon);
  Put(files, "System/WaitIcon.png", wait);
  CCanvas frame(240, 420);
  frame.RoundRect(2, 2, 236, 416, 16, WithAlpha(kPanel, 0xFF), 3, kEdge);
  Put(files, "System/MenuFrame.png", frame);
  CCanvas dialog(420, 180);
  dialog.RoundRect(2, 2, 416, 176, 16, 0xFF182446, 3, kEdge);
  Put(files, "System/Dialog.png", dialog);
  CCanvas screen(800, 600);
  screen.VerticalGradient(0, 0, 800, 600, 0xF0101830, 0xF0282850);
  Put(files, "System/ScreenBack.png", screen);
  // The sign of a quick save: a band like the auto mark's, with the moon and the words.
  CCanvas sign(230, 30);
  sign.RoundRect(0, 0, 230, 30, 8, 0xE0182446, 2, kEdge);
  sign.Crescent(18, 15, 8, 22, 12, 7, kMoon);
  Letter(sign, "クイックセーブしました", "G", 16, kInk, 126, 15);
  Put(files, "System/QuickSaveSign.png", sign);
  CCanvas bar(240, 8);
  bar.RoundRect(0, 0, 240, 8, 4, 0xFF303A60);
  Put(files, "System/SliderBar.png", bar);
}

void Buttons(DemoFiles& files) {
  const struct {
    const char* stem;
    const char* label;
  } title[] = {
      {"Start", "はじめから"}, {"Load", "つづきから"}, {"Gallery", "ギャラリー"}, {"Config", "設定"}, {"Exit", "終了"}};
  for (const auto& b : title) {
    Button(files, std::string("System/Title") + b.stem, 200, 44, b.label, 22);
  }
  const struct {
    const char* stem;
    const char* label;
  } bar[] = {{"Auto", "AUTO"},        {"Skip", "SKIP"},        {"System", "MENU"},
             {"QuickSave", "Q.SAVE"}, {"QuickLoad", "Q.LOAD"}, {"Hide", "HIDE"}};
  for (const auto& b : bar) {
    Button(files, std::string("System/Bar") + b.stem, 72, 24, b.label, 13);
  }
  const struct {
    const char* stem;
    const char* label;
  } menu[] = {{"BackLog", "バックログ"}, {"Hide", "ウィンドウを隠す"}, {"Save", "セーブ"},        {"Load", "ロード"},
              {"Config", "設定"},        {"Title", "タイトルへ"},      {"EndGame", "ゲーム終了"}, {"Exit", "閉じる"}};
  for (const auto& b : menu) {
    Button(files, std::string("System/Item") + b.stem, 200, 36, b.label, 18);
  }
  Button(files, "System/Yes", 120, 36, "はい", 18);
  Button(files, "System/No", 120, 36, "いいえ", 18);
  Button(files, "System/Back", 120, 36, "戻る", 18);
  Button(files, "System/Decide", 120, 36, "決定", 18);
  Button(files, "System/Reset", 120, 36, "初期化", 18);
  Button(files, "System/Choice", 520, 40, "", 0);
  Button(files, "System/Panel", 360, 96, "", 0);
  Button(files, "System/Square", 24, 24, "", 0);
  Button(files, "System/Voice", 24, 24, "♪", 14);
  // The back log's scroll buttons: four of them and the slider's travel fit the height of the log's view.
  Button(files, "System/Before", 24, 20, "▲", 12);
  Button(files, "System/Next", 24, 20, "▼", 12);
  Button(files, "System/PageBefore", 24, 20, "△", 12);
  Button(files, "System/PageNext", 24, 20, "▽", 12);
  // The favor marks stand on the light map: each look keeps a dark outline around its own border, so that the lit
  // mark's light ring does not fade into the paper.
  for (const ButtonLook& look : kButtonLooks) {
    CCanvas c(44, 44);
    c.RoundRect(0, look.dy, 44, 43, 16, 0, 2, 0xFF2A2038);
    c.RoundRect(2, 2 + look.dy, 40, 39, 13, look.fill, 2, look.border);
    Put(files, std::string("System/Favor") + look.suffix + ".png", c);
  }
}

void GamePictures(DemoFiles& files) {
  CCanvas map(800, 600);
  map.VerticalGradient(0, 0, 800, 600, 0xFF3C3426, 0xFF241E16);
  map.RoundRect(20, 20, 760, 560, 24, 0xFFD8C8A0, 4, 0xFF7A6040);
  // The islands stay inside the frame, clear of its border, and off the favors' places.
  const int islands[5][2] = {{130, 140}, {260, 500}, {420, 320}, {700, 110}, {680, 320}};
  for (const auto& island : islands) {
    map.Ellipse(island[0], island[1], 60, 26, 0x40507040);
  }
  Put(files, "Game/MapBack.png", map);
  CCanvas start(40, 40);
  start.Ellipse(20, 20, 16, 16, 0xFF6A4A2A);
  start.Crescent(20, 20, 11, 25, 16, 9, kMoon);
  Put(files, "Game/MarkStart.png", start);
  CCanvas cleared(44, 44);
  cleared.Ellipse(22, 22, 18, 18, 0xFF4A7A4A);
  cleared.Ring(22, 22, 18, 3, 0xFFF5F3FA);
  Put(files, "Game/MarkCleared.png", cleared);
  CCanvas eye(800, 600);
  eye.VerticalGradient(0, 0, 800, 600, 0xFF201838, 0xFF0A0A18);
  eye.Triangle(0, 600, 800, 180, 800, 600, 0xFF2C2450);
  Moon(eye, 400, 260, 90);
  Quill(eye, 416, 240, 1.3, kInk);
  Put(files, "Game/EyeCatch.png", eye);
}

// A straight stroke of the width from one point to the other, as two triangles.
void Stroke(CCanvas& c, double x0, double y0, double x1, double y1, double width, std::uint32_t colour) {
  const double length = std::hypot(x1 - x0, y1 - y0);
  const double nx = -(y1 - y0) / length * width / 2;
  const double ny = (x1 - x0) / length * width / 2;
  c.Triangle(x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, colour);
  c.Triangle(x0 + nx, y0 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny, colour);
}

// The pictures of the system screens: the config screen's slider head and voice dialog, the back log's light sheet
// with its name plates and borders, the save panels' wide frame and the episode titles they show.
constexpr std::uint32_t kSheet = 0xFFF4EEDC;

void SystemScreenPictures(DemoFiles& files) {
  CCanvas head(24, 24);
  head.Ellipse(12, 12, 10, 10, kMoon);
  head.Ring(12, 12, 10, 2, 0xFF8090C8);
  Put(files, "System/SliderHead.png", head);
  // The head of a slider that has the focus: the head in a glow, ringed in the focus look's gold a little apart
  // from it, drawn over the head from 4 pixels up and left.
  const std::uint32_t lit = kButtonLooks[1].border;
  CCanvas headFocus(32, 32);
  headFocus.Ellipse(16, 16, 15, 15, WithAlpha(lit, 0x40));
  headFocus.Ellipse(16, 16, 10, 10, kMoon);
  headFocus.Ring(16, 16, 10, 2, 0xFF8090C8);
  headFocus.Ring(16, 16, 14, 2, lit);
  Put(files, "System/SliderHeadFocus.png", headFocus);
  // The check of an on/off setting, drawn over the square box: a tick of two strokes.
  CCanvas check(24, 24);
  Stroke(check, 6, 12.5, 10.5, 17, 3, kMoon);
  Stroke(check, 10.5, 17, 18.5, 7, 3, kMoon);
  Put(files, "System/Check.png", check);
  Button(files, "System/VoiceMenu", 240, 36, "キャラクターごとの声", 18);
  CCanvas voice(520, 300);
  voice.RoundRect(2, 2, 516, 296, 16, 0xFF182446, 3, kEdge);
  Put(files, "System/VoiceDialog.png", voice);
  // The back log's text is black: a light, opaque sheet under it.
  CCanvas sheet(800, 600);
  sheet.VerticalGradient(0, 0, 800, 600, kSheet, 0xFFE6DCC4);
  sheet.RoundRect(12, 52, 776, 496, 12, 0xFFFBF7EC, 2, 0xFFC8B890);
  Put(files, "System/LogSheet.png", sheet);
  // The head of the log's slider: low, so that its travel and the scroll buttons stay inside the sheet; opaque over
  // its bar.
  CCanvas logHead(24, 16);
  logHead.RoundRect(1, 1, 22, 14, 5, 0xFF203060, 2, 0xFF8090C8);
  Put(files, "System/LogHead.png", logHead);
  // The same head while the slider has the focus: ringed in the focus look's gold a little apart from it, drawn
  // over the head from 4 pixels up and left.
  CCanvas logHeadFocus(32, 24);
  logHeadFocus.RoundRect(1, 1, 30, 22, 8, 0, 2, lit);
  logHeadFocus.RoundRect(5, 5, 22, 14, 5, 0xFF203060, 2, 0xFF8090C8);
  Put(files, "System/LogHeadFocus.png", logHeadFocus);
  // Borders within the log's view: the scene's from 408, the episode's from 204, the view ending at 730.
  CCanvas border(300, 12);
  border.Rect(0, 5, 300, 2, 0xFFB0A080);
  border.Ellipse(150, 6, 5, 5, 0xFFC8A850);
  Put(files, "ZAZazadoz/BackLog/BorderScene.png", border);
  // The episode's title stands centred at 469 on the border's middle: the line leaves it a gap.
  CCanvas episode(520, 40);
  episode.Rect(0, 19, 150, 2, 0xFFB0A080);
  episode.Rect(380, 19, 140, 2, 0xFFB0A080);
  Moon(episode, 160, 20, 8);
  Moon(episode, 370, 20, 8);
  Put(files, "ZAZazadoz/BackLog/BorderEpisode.png", episode);
  Button(files, "System/SavePanel", 256, 84, "", 0);
  // The save screen's file menu: the cancel button of a choice, and the band of the caption that says what to choose.
  Button(files, "System/Cancel", 120, 36, "キャンセル", 18);
  CCanvas caption(720, 34);
  caption.RoundRect(1, 1, 718, 32, 10, 0xE0302850, 2, 0xFFE8D890);
  Put(files, "System/ModeCaption.png", caption);
  const struct {
    const char* id;
    const char* title;
  } episodes[] = {{"Prologue", "プロローグ"}, {"Library", "月の図書館"}};
  for (const auto& title : episodes) {
    // The save panel shows the title as it is: a picture scaled there would lose strokes of the small letters.
    CCanvas c(120, 17);
    Letter(c, title.title, "M", 14, kMoon, 60, 8.5);
    Put(files, std::string("System/Episode") + title.id + ".png", c);
    CCanvas log(300, 40);
    Letter(log, title.title, "M", 36, 0xFF3A2A50, 150, 20);
    Put(files, std::string("System/EpisodeLog") + title.id + ".png", log);
  }
}

// The story's own pictures: the favors' three places, the rest button and the locked mark of the map, and the end
// card of the demo.
void StoryPictures(DemoFiles& files) {
  // The star-chart room: a dome of night with a great chart of rings and constellations on the wall.
  CCanvas stars(800, 600);
  stars.VerticalGradient(0, 0, 800, 600, 0xFF0A1030, 0xFF1E1A3C);
  stars.Stars(0, 0, 800, 520, 220, 0x57A5u);
  stars.Ellipse(400, 250, 210, 210, 0xFF16204A);
  for (int ring = 0; ring < 3; ++ring) {
    stars.Ring(400, 250, 200 - ring * 60, 2, WithAlpha(kMoon, 0x90));
  }
  const double figure[][2] = {{300, 200}, {350, 160}, {420, 180}, {470, 240}, {440, 320}, {360, 300}};
  for (const auto& point : figure) {
    stars.Ellipse(point[0], point[1], 6, 6, kMoon);
  }
  for (std::size_t i = 0; i + 1 < std::size(figure); ++i) {
    const double x0 = figure[i][0], y0 = figure[i][1], x1 = figure[i + 1][0], y1 = figure[i + 1][1];
    stars.Triangle(x0, y0 - 1, x1, y1 - 1, x1, y1 + 1, WithAlpha(kMoon, 0xA0));
    stars.Triangle(x0, y0 - 1, x0, y0 + 1, x1, y1 + 1, WithAlpha(kMoon, 0xA0));
  }
  stars.Rect(0, 500, 800, 100, 0xFF1A1424);
  stars.RoundRect(240, 470, 320, 50, 8, 0xFF3A2A22, 3, 0xFF6A4A30);
  Put(files, "Back/Stars.png", stars);

  // The night greenhouse: a glass house of arched panes, beds of pale flowers that glow under the moon.
  CCanvas glass(800, 600);
  glass.VerticalGradient(0, 0, 800, 600, 0xFF0C2030, 0xFF10281C);
  glass.Stars(0, 0, 800, 220, 60, 0x6EE5u);
  Moon(glass, 640, 90, 34);
  for (int pane = 0; pane < 6; ++pane) {
    glass.RoundRect(40 + pane * 125, 60, 110, 420, 50, 0x301A4A5A, 3, 0xFF5A8A8A);
  }
  glass.Rect(0, 470, 800, 130, 0xFF142A1A);
  for (int bed = 0; bed < 4; ++bed) {
    glass.RoundRect(30 + bed * 195, 440, 170, 70, 20, 0xFF1E4228);
    for (int flower = 0; flower < 5; ++flower) {
      const double x = 55 + bed * 195 + flower * 30, y = 445 + (flower % 2) * 18;
      glass.Ellipse(x, y, 9, 9, WithAlpha(0xFFE8F0FF, 0x50));
      glass.Ellipse(x, y, 5, 5, 0xFFF0F4FF);
    }
  }
  Put(files, "Back/Greenhouse.png", glass);

  // The copying desk: an open codex under a lamp, with the moon of the window above on its pages; all above the
  // message window.
  CCanvas desk(800, 600);
  desk.VerticalGradient(0, 0, 800, 600, 0xFF2A1E2A, 0xFF120C14);
  desk.RoundRect(380, 30, 180, 230, 90, 0xFF1A2448, 8, 0xFF4A3A3A);
  desk.Stars(390, 40, 160, 210, 18, 0xC0DEu);
  Moon(desk, 470, 110, 28);
  desk.Rect(0, 290, 800, 310, 0xFF3A2418);
  desk.Rect(0, 290, 800, 10, 0xFF5A3A24);
  desk.Triangle(330, 345, 470, 315, 470, 385, 0xFFEDE4CC);
  desk.Triangle(610, 345, 470, 315, 470, 385, 0xFFE4DAC0);
  desk.Crescent(545, 345, 16, 552, 340, 14, WithAlpha(0xFFC8A040, 0xD0));
  desk.Ellipse(700, 200, 70, 70, WithAlpha(0xFFF0C060, 0x30));
  desk.Rect(694, 200, 12, 95, 0xFF6A5030);
  desk.Ellipse(700, 200, 18, 24, 0xFFF0C060);
  Put(files, "Back/Desk.png", desk);

  // The end card: the moon and the quill over the dark, with room for the words of the scripts below them.
  CCanvas end(800, 600);
  end.VerticalGradient(0, 0, 800, 600, 0xFF0A0A18, 0xFF1E1838);
  end.Stars(0, 0, 800, 600, 120, 0xE4D5u);
  Moon(end, 400, 220, 70);
  Quill(end, 414, 200, 1.0, kInk);
  Put(files, "Game/EndCard.png", end);

  Button(files, "Game/Rest", 120, 40, "休む", 20);
  // A dot of the roads between the map's places.
  CCanvas dot(12, 12);
  dot.Ellipse(6, 6, 4.5, 4.5, 0xFF7A6040);
  Put(files, "Game/RoadDot.png", dot);
  // A favor that is not open yet: a faint mark where it will be.
  CCanvas locked(44, 44);
  locked.Ellipse(22, 22, 18, 18, 0x60605040);
  locked.Ring(22, 22, 18, 2, 0x907A6040);
  Put(files, "Game/MarkLocked.png", locked);
}

}  // namespace

void DrawPictures(DemoFiles& files) {
  TitleBack(files);
  Logo(files);
  Backgrounds(files);
  Heroine(files, "Mione", "ミオネ", 0xFF8A70C8, 0xFF403060);
  Heroine(files, "Towara", "トワラ", 0xFF3A9A98, 0xFF1C3A40);
  Heroine(files, "Elsia", "エルシア", 0xFFD09040, 0xFF6A3A1A);
  Windows(files);
  Buttons(files);
  GamePictures(files);
  SystemScreenPictures(files);
  StoryPictures(files);
}
