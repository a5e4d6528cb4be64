// SPDX-License-Identifier: GPL-3.0-or-later
#include "slideshow/item_loader.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "files.h"
#include "package/byte_source.h"
#include "package/package_reader.h"
#include "base/random.h"
#include "package/temp_folder.h"
#include "fake_flash.h"
#include "fake_video.h"
#include "flash/swf_writer.h"
#include "pictures.h"
#include "fake_timer.h"
#include "slideshow/scheduler.h"

namespace lumagrove {
namespace {

using testing::TempDir;

// A surface that records what it was given.
class FakeSurface : public ShowSurface {
 public:
  explicit FakeSurface(QSize size) : size_(size) {}
  QSize surfaceSize() const override { return size_; }
  const QImage& bitmap() const override { return bitmap_; }
  // Replaces only the held bitmap. The screen and the counter stay as they were, so bitmap() and
  // screen can differ until showNow runs.
  void setBitmapHeld(const QImage& picture) override { bitmap_ = picture; }
  // Sets the held bitmap and the screen together, so both agree after a picture is shown at once.
  void showNow(const QImage& picture) override {
    bitmap_ = picture;
    screen = picture;
    ++shown;
  }
  QSize targetSize() const override { return size_; }
  QImage snapshot() const override { return screen; }
  // Paints straight onto the screen. The held bitmap stays as it was and the shown counter does
  // not count it. The parameter hides the method bitmap() in here.
  void copyRect(const QImage& bitmap, const QRect& from, const QRect& to, CopySource) override {
    QPainter(&screen).drawImage(to, bitmap, from);
  }
  QImage screen;
  // Counts showNow calls only, which lets a test tell one complete display from several.
  int shown = 0;

 private:
  QSize size_;
  QImage bitmap_;
};

using testing::FakeTimer;

class RecordingServices : public ShowServices {
 public:
  // Records the selection the loader hands over and answers 0 for each one. With that answer the
  // tests can read the new picture from the screen straight after LoadImage, with no transition to
  // step through.
  int RandomEffect(const std::string& selection) override {
    selections.push_back(selection);
    return 0;
  }
  void LoadEnterSound(int index) override { sounds.push_back(index); }
  // Keeps the address of the surface, so a test can tell by comparing pointers which monitor the
  // GIF went to. The picture and the last number are ignored.
  void setGifStage(ShowSurface& display, const QImage&, const Rect& gifRect, int) override {
    gifStage = &display;
    gifRect_ = gifRect;
  }
  ShowSurface* gifStage = nullptr;
  Rect gifRect_;
  std::vector<std::string> selections;
  std::vector<int> sounds;
};

constexpr QSize kScreen(200, 100);
constexpr int32_t kBackground = 0x00400000;  // dark blue, 0x00BBGGRR

QImage solid(int w, int h, QColor color) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

// Tests fill plan_ first and call start() last, because start() writes the plan into a program
// file and reads package_ back from it. Changes to plan_ after that do not reach the loader.
// loader_ is declared last and so is destroyed first, before the package, state, services and main
// surface it was built with.
class ItemLoaderTest : public ::testing::Test {
 protected:
  ItemLoaderTest() {
    // A fixed seed keeps runs repeatable. The renewed-background test compares two random colours
    // and needs them to differ every time.
    Randomize(7);
    plan_.directory.BackgroundColor = kBackground;
    // Both background colours are the same, so the background is one flat colour and a test may
    // compare any uncovered pixel with qRgb(0, 0, 0x40).
    plan_.directory.BackgroundColor2 = kBackground;
    plan_.directory.GradientStyle = 1;
    plan_.directory.DefaultStretch = 2;  // unchanged, centred
    plan_.directory.DefaultEffectSpeed = 5;
    // The effect tests look for this same string among the recorded selections to see that the
    // default was used.
    plan_.strings[kDefaultEffects] = "\x05";
  }

  // The position in plan_.items becomes both the file's number and the index for LoadImage. A
  // picture added after one addPicture and one addFile is item2 and is loaded with LoadImage(2).
  void addPicture(const QImage& image, const char* extension = ".png", ItemRecord item = {}) {
    auto path = dir_ / ("item" + std::to_string(plan_.items.size()) + extension);
    if (std::string(extension) == ".jpg") {
      testing::writeJpeg(path, image);
    } else {
      // Without a format argument QImage::save chooses the writer by the file name's suffix, so
      // the extension decides the format here.
      image.save(QString::fromStdString(path.string()));
    }
    item.Extension = extension;
    plan_.items.emplace_back(item, StoredInput{path});
  }

  // Stores the file's bytes as they are under the given extension. This is how damaged files and
  // plain text get to the loader as if they were pictures or movies.
  void addFile(const std::filesystem::path& path, const char* extension, ItemRecord item = {}) {
    item.Extension = extension;
    plan_.items.emplace_back(item, StoredInput{path});
  }

  // Call it after the last addPicture or addFile. It may be called again in one test: package,
  // state and loader are then all replaced, and references to the earlier loader no longer hold.
  // Without a second surface the show has one monitor.
  ItemLoader& start(FakeSurface* second = nullptr) {
    program_ = testing::writeProgramWithPackage(dir_ / "saver", plan_).string();
    FileSource source(program_);
    package_ = readPackage(source);
    state_ = ShowStateOf(package_);
    loader_ = std::make_unique<ItemLoader>(package_, state_, program_, services_, main_, second);
    loader_->assembleBackground(kScreen);
    // The first LoadImage shows its picture at once, without asking for an effect, and clears this
    // flag. Later loads are ordinary changes.
    loader_->ShowNextAtOnce = true;
    return *loader_;
  }

  TempDir dir_;
  PackagePlan plan_;
  std::string program_;
  Package package_;
  ShowState state_;
  RecordingServices services_;
  FakeSurface main_{kScreen};
  std::unique_ptr<ItemLoader> loader_;
};

TEST_F(ItemLoaderTest, APictureIsCentredOverTheBackground) {
  // Centred unscaled: left is (200 - 40) / 2 = 80 and top is (100 - 20) / 2 = 40. Right and
  // bottom, 120 and 60, lie just outside the picture, as does column 79.
  addPicture(solid(40, 20, Qt::red));
  ItemLoader& loader = start();
  loader.LoadImage(0, false);
  ASSERT_EQ(main_.shown, 1);
  EXPECT_EQ(main_.screen.pixel(100, 50), qRgb(255, 0, 0));
  EXPECT_EQ(main_.screen.pixel(80, 40), qRgb(255, 0, 0));   // R = (80, 40, 120, 60)
  EXPECT_EQ(main_.screen.pixel(79, 40), qRgb(0, 0, 0x40));  // the background
  EXPECT_EQ(loader.GifRect, (Rect{80, 40, 120, 60}));
  EXPECT_FALSE(loader.ShowNextAtOnce);
  EXPECT_EQ(loader.CurrentItem, 0);
}

TEST_F(ItemLoaderTest, APicturesTransparentPixelsShowBlackNotTheColourStoredUnderThem) {
  // A PNG whose left half is transparent green and whose right half is red
  // at half opacity: drawn over transparent black, then made opaque.
  QImage picture(40, 20, QImage::Format_ARGB32);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) picture.setPixel(x, y, x < 20 ? qRgba(0, 255, 0, 0) : qRgba(255, 0, 0, 128));
  }
  addPicture(picture);
  start().LoadImage(0, false);
  struct Point {
    int x, y;
    QRgb shown;
  };
  // With the picture at x = 80, screen column 85 is picture column 5, in the transparent half, and
  // 115 is column 35, in the red half. Red at opacity 128 over black gives 255 * 128 / 255 = 128.
  // Neither point may show the blue of the background.
  for (const Point p : {Point{85, 50, qRgb(0, 0, 0)}, Point{115, 50, qRgb(128, 0, 0)}}) {
    EXPECT_EQ(main_.screen.pixel(p.x, p.y), p.shown) << p.x << "," << p.y << ": "
                                                      << std::hex << main_.screen.pixel(p.x, p.y);
  }
}

TEST_F(ItemLoaderTest, TheItemsOwnModeWinsOverTheSetting) {
  ItemRecord stretched;
  // Mode 1 fills the whole screen, so both far corners turn red. Under the fixture's mode 2 they
  // would keep the background colour.
  stretched.ItemStretch = 1;
  addPicture(solid(40, 20, Qt::red), ".png", stretched);
  start().LoadImage(0, false);
  EXPECT_EQ(main_.screen.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(main_.screen.pixel(199, 99), qRgb(255, 0, 0));
}

TEST_F(ItemLoaderTest, AJpegIsFittedInMode0) {
  plan_.directory.DefaultStretch = 0;
  // Fitting 400 x 100 into 200 x 100 halves both sides to 200 x 50, which leaves (100 - 50) / 2 =
  // 25 rows of background above and below. The colour limits below are loose because JPEG does not
  // keep colours exactly.
  addPicture(solid(400, 100, Qt::green), ".jpg");  // wider than the screen's 2:1
  start().LoadImage(0, false);
  QRgb middle = main_.screen.pixel(100, 50);
  EXPECT_GT(qGreen(middle), 230);
  EXPECT_LT(qRed(middle), 25);
  EXPECT_EQ(main_.screen.pixel(100, 10), qRgb(0, 0, 0x40));  // R = (0, 25, 200, 75)
}

TEST_F(ItemLoaderTest, AMaskHidesTheRightHalfOfThePicture) {
  QImage mask = solid(10, 10, Qt::black);
  // White shows the picture and black hides it. The mask is stretched over the picture: screen
  // column 85 is picture column 5 and falls on mask column 1, while 115 is picture column 35 and
  // falls on mask column 8. The temporary painter ends with this statement, before the mask is
  // saved.
  QPainter(&mask).fillRect(0, 0, 5, 10, Qt::white);
  mask.save(QString::fromStdString((dir_ / "mask.png").string()));
  MaskRecord record;
  record.MaskKind = 1;
  plan_.masks.emplace_back(record, StoredInput{dir_ / "mask.png"});
  ItemRecord masked;
  masked.MaskIndex = 0;
  addPicture(solid(40, 20, Qt::red), ".png", masked);
  start().LoadImage(0, false);
  EXPECT_EQ(main_.screen.pixel(85, 50), qRgb(255, 0, 0));
  EXPECT_EQ(main_.screen.pixel(115, 50), qRgb(0, 0, 0x40));
}

// Palette index 3 in the corner, which writeGif is told to make transparent, and index 0, red,
// elsewhere. Screen point (81, 41) is picture point (1, 1), inside the corner.
int transparentCorner(int x, int y) { return x < 4 && y < 4 ? 3 : 0; }

TEST_F(ItemLoaderTest, AGifShowsTheBackgroundThroughItsTransparentColour) {
  testing::writeGif(dir_ / "a.gif", 40, 20, transparentCorner, 3);
  addFile(dir_ / "a.gif", ".gif");
  ItemLoader& loader = start();
  loader.LoadImage(0, false);
  EXPECT_TRUE(loader.IsGif);
  EXPECT_EQ(main_.screen.pixel(81, 41), qRgb(0, 0, 0x40));  // transparent corner of R
  EXPECT_EQ(main_.screen.pixel(100, 50), qRgb(255, 0, 0));
  EXPECT_FALSE(loader.gifBackdrop().isNull());
}

TEST_F(ItemLoaderTest, ALogoLosesItsTransparentColourEvenInsideItself) {
  QImage logo = solid(10, 10, Qt::white);
  QPainter(&logo).fillRect(2, 2, 6, 6, Qt::green);
  // Sits inside the green square, which covers 2 to 7 both ways, and touches no white border. It
  // vanishes only if the colour is matched pixel by pixel and not just inwards from the edge.
  logo.setPixel(5, 5, qRgb(255, 255, 255));  // white inside the logo goes as well
  logo.save(QString::fromStdString((dir_ / "logo.png").string()));
  plan_.logo = StoredInput{dir_ / "logo.png"};
  plan_.directory.LogoExt = ".png";
  plan_.directory.LogoTransparentColor = 0xFFFFFF;
  plan_.directory.LogoPosition = 0;
  // At 4 x 4 the picture covers (98, 48) to (102, 52), well away from the 10 x 10 logo in the top
  // left corner, so the points checked below show just logo or background.
  addPicture(solid(4, 4, Qt::red));
  start().LoadImage(0, false);
  EXPECT_EQ(main_.screen.pixel(3, 3), qRgb(0, 255, 0));
  EXPECT_EQ(main_.screen.pixel(0, 0), qRgb(0, 0, 0x40));
  EXPECT_EQ(main_.screen.pixel(5, 5), qRgb(0, 0, 0x40));
}

TEST_F(ItemLoaderTest, AFileThatIsNoPictureLeavesTheScreenAndTheShowGoesOn) {
  addPicture(solid(40, 20, Qt::red));
  testing::writeText(dir_ / "notes.jpg", "not a picture at all");
  addFile(dir_ / "notes.jpg", ".jpg");
  addPicture(solid(40, 20, Qt::green));
  testing::writeText(dir_ / "movie.swf", "FWS");
  addFile(dir_ / "movie.swf", ".swf");
  ItemLoader& loader = start();
  loader.LoadImage(0, false);
  // QImage shares its data until one side is written to, so this copy keeps the old picture
  // whatever the loader does to the screen next.
  QImage before = main_.screen;
  loader.LoadImage(1, false);
  EXPECT_EQ(main_.screen, before);
  // A failed load leaves CurrentItem at the last item that was really shown.
  EXPECT_EQ(loader.CurrentItem, 0);
  loader.LoadImage(2, false);
  EXPECT_EQ(main_.screen.pixel(100, 50), qRgb(0, 255, 0));
  // A Flash movie without a player to play it fails the same way.
  loader.LoadImage(3, false);
  EXPECT_EQ(main_.screen.pixel(100, 50), qRgb(0, 255, 0));
  // The copied-out file must be gone after a failed load too, not only after a good one.
  EXPECT_FALSE(std::filesystem::exists(TempFolder() + "SSIMG.jpg"));
}

// The video plays in its panel over the background; the next item ends it
// and its copied-out file; a clip the player cannot read is skipped.
TEST_F(ItemLoaderTest, AVideoPlaysOverTheBackgroundUntilTheNextItem) {
  addPicture(solid(40, 20, Qt::red));
  testing::writeText(dir_ / "clip.mp4", "the clip");
  addFile(dir_ / "clip.mp4", ".mp4");
  addPicture(solid(40, 20, Qt::green));
  ItemLoader& loader = start();
  testing::FakeVideoPlayer player;
  testing::FakePanel panel;
  VideoItems videos(player, panel, kScreen, false, 3, [] {});
  loader.setVideoItems(&videos);
  // Items are copied out under one fixed name plus their extension, so the test can check for the
  // clip by its path.
  const std::string clip = TempFolder() + "SSIMG.mp4";

  loader.LoadImage(0, false);
  loader.LoadImage(1, false);
  EXPECT_TRUE(loader.videoPlaying());
  EXPECT_EQ(loader.CurrentItem, 1);
  // A playing video counts as the current item, but there is no still picture to go with it.
  EXPECT_EQ(loader.CurrentPicture, -1);
  EXPECT_EQ(main_.screen.pixel(100, 50), qRgb(0, 0, 0x40)) << "the picture before stays behind the panel";
  EXPECT_TRUE(panel.shown);
  EXPECT_EQ(player.calls.back(), "play SSIMG.mp4 in 42");
  EXPECT_TRUE(std::filesystem::exists(clip));

  loader.LoadImage(2, false);
  EXPECT_FALSE(loader.videoPlaying());
  EXPECT_FALSE(panel.shown);
  EXPECT_FALSE(std::filesystem::exists(clip));
  EXPECT_EQ(main_.screen.pixel(100, 50), qRgb(0, 255, 0));

  // From here the fake player rejects the clip that it played before. The load must then fail like
  // a damaged picture: item 2 stays current, its green stays on the screen and the copied-out file
  // is removed.
  player.unreadable = true;
  loader.LoadImage(1, false);
  EXPECT_FALSE(loader.videoPlaying());
  EXPECT_EQ(loader.CurrentItem, 2);
  EXPECT_EQ(main_.screen.pixel(100, 50), qRgb(0, 255, 0));
  EXPECT_FALSE(std::filesystem::exists(clip));
}

// A Flash movie plays in its panel over the background, placed by the frame
// size in its header; one that plays until its end keeps a day's display
// time for the rest of the run; a damaged one is skipped; the next item
// closes the movie.
TEST_F(ItemLoaderTest, AFlashMoviePlaysUntilTheNextItem) {
  addPicture(solid(40, 20, Qt::red));
  SwfWriter writer(8, 60, 30, 12);
  const std::vector<uint8_t> movie = writer.finish(SwfCompression::Zlib);
  testing::writeBytes(dir_ / "movie.swf", movie);
  ItemRecord untilEnd;
  // Asks for the movie to play until its end. The loader turns this into kFlashUntilEndSeconds in
  // the state's list, leaving the package's own value at -1.
  untilEnd.ItemSeconds = -1;
  addFile(dir_ / "movie.swf", ".swf", untilEnd);
  // Starts with the signature of a compressed SWF, so the extension and the first bytes look right
  // and what follows makes it fail. The space also ends the hex escape; a hex digit in its place
  // would become part of it.
  testing::writeText(dir_ / "damaged.swf", "CWS\x08 too short");
  addFile(dir_ / "damaged.swf", ".swf");
  addPicture(solid(40, 20, Qt::green));
  ItemLoader& loader = start();
  testing::FakeFlashPlayer player;
  testing::FakePanel panel;
  FakeTimer poll;
  FlashItems flash(player, panel, poll, kScreen, true, [] {});
  loader.setFlashItems(&flash);
  std::vector<std::pair<int, int>> kept;
  loader.onItemSeconds = [&](int item, int seconds) { kept.emplace_back(item, seconds); };

  loader.LoadImage(0, false);
  loader.LoadImage(1, false);
  EXPECT_TRUE(loader.flashShowing());
  EXPECT_EQ(loader.CurrentItem, 1);
  EXPECT_EQ(loader.CurrentPicture, -1);
  // The stage is centred first, (200 - 60) / 2 = 70 and (100 - 30) / 2 = 35, and only then grows
  // by a pixel to 61 x 31. Centring the larger size would not give whole numbers.
  EXPECT_EQ(panel.area, QRect(70, 35, 61, 31)) << "a 60 x 30 stage centred, a pixel larger";
  EXPECT_EQ(player.calls.back(), "play SSIMG.swf 61x31 without input");
  EXPECT_EQ(main_.screen.pixel(100, 50), qRgb(0, 0, 0x40)) << "the background behind the panel";
  EXPECT_EQ(kept, (std::vector<std::pair<int, int>>{{1, kFlashUntilEndSeconds}}));
  EXPECT_EQ(state_.itemSeconds[1], kFlashUntilEndSeconds);
  EXPECT_EQ(package_.items[1].ItemSeconds, -1) << "the run's time is the run's: the package is only read";
  loader.LoadImage(1, false);  // shown again: the time is kept already
  EXPECT_EQ(kept.size(), 1u);

  // Item 3 comes before the damaged item 2 on purpose: the movie is closed and green is on the
  // screen, so the next load can show that a failure changes neither.
  loader.LoadImage(3, false);
  EXPECT_FALSE(loader.flashShowing());
  EXPECT_FALSE(panel.shown);
  EXPECT_FALSE(poll.on);
  EXPECT_EQ(main_.screen.pixel(100, 50), qRgb(0, 255, 0));

  loader.LoadImage(2, false);  // the damaged movie: skipped, the screen keeps its picture
  EXPECT_FALSE(loader.flashShowing());
  EXPECT_EQ(loader.CurrentItem, 3);
  EXPECT_EQ(main_.screen.pixel(100, 50), qRgb(0, 255, 0));
  EXPECT_FALSE(std::filesystem::exists(TempFolder() + "SSIMG.swf"));
}

TEST_F(ItemLoaderTest, PicturesAlternateBetweenTwoMonitors) {
  for (QColor color : {Qt::red, Qt::green, Qt::blue}) addPicture(solid(40, 20, color));
  FakeSurface second(kScreen);
  ItemLoader& loader = start(&second);
  loader.DualMonitor = true;
  loader.LoadImage(0, false);  // shown at once on both
  // bitmap() is set by both setters, so these checks hold whether a change was shown at once or
  // only handed over for a transition. Item 1 goes to the second monitor while the main one keeps
  // red, and item 2 comes back to the main one.
  EXPECT_EQ(main_.bitmap().pixel(100, 50), qRgb(255, 0, 0));
  EXPECT_EQ(second.screen.pixel(100, 50), qRgb(255, 0, 0));
  loader.LoadImage(1, false);
  EXPECT_EQ(second.bitmap().pixel(100, 50), qRgb(0, 255, 0));
  EXPECT_EQ(main_.bitmap().pixel(100, 50), qRgb(255, 0, 0));
  loader.LoadImage(2, false);
  EXPECT_EQ(main_.bitmap().pixel(100, 50), qRgb(0, 0, 255));
}

// The animation of a GIF runs on the screen that shows it.
TEST_F(ItemLoaderTest, AGifOnTheSecondMonitorIsAnimatedThere) {
  addPicture(solid(40, 20, Qt::red));
  testing::writeAnimatedGif(dir_ / "a.gif", {40, 20}, {{QRect(0, 0, 40, 20), 1}, {QRect(0, 0, 40, 20), 2}}, 0);
  addFile(dir_ / "a.gif", ".gif");
  FakeSurface second(kScreen);
  ItemLoader& loader = start(&second);
  loader.DualMonitor = true;
  loader.LoadImage(0, false);  // the main monitor
  loader.LoadImage(1, false);
  EXPECT_EQ(services_.gifStage, &second);
  EXPECT_EQ(services_.gifRect_, (Rect{80, 40, 120, 60}));
  // The monitor alternates with each load and not with the item's index, so the same GIF now lands
  // on the main one.
  loader.LoadImage(1, false);
  EXPECT_EQ(services_.gifStage, &main_);
}

TEST_F(ItemLoaderTest, TheItemsOwnEffectsWinWhenItHasItsOwnSpeed) {
  ItemRecord own;
  own.ItemEffectSpeed = 3;  // with an empty selection: no transition
  addPicture(solid(4, 4, Qt::red));
  addPicture(solid(4, 4, Qt::red), ".png", own);
  ItemLoader& loader = start();
  loader.LoadImage(0, false);  // at once, no effect chosen
  loader.LoadImage(1, false);
  loader.LoadImage(0, false);
  // Two entries for three loads: the first was shown at once and asked for no effect. Item 1 has
  // its own speed, so its own empty selection is passed on instead of the default; item 0 then
  // gets the default.
  EXPECT_EQ(services_.selections, (std::vector<std::string>{"", "\x05"}));
}

// The scheduler drives the real loader, as the show's controller does.
class LoaderHost : public ShowHost {
 public:
  explicit LoaderHost(ItemLoader& loader) : loader_(loader) {}
  void LoadImage(int index, bool desktopStart) override { loader_.LoadImage(index, desktopStart); }
  // Passes on the loader's own value, so after a failed load the scheduler still sees the item
  // that is on the screen.
  int CurrentItem() const override { return loader_.CurrentItem; }
  void FinishScreenSaver(bool) override {}
  // Reports no running transition, as the fakes run none, so each timer tick in the test can go
  // straight to the next change.
  bool transitionBusy() const override { return false; }
  bool finishing() const override { return false; }
  void skipTransition() override {}
  void waitForTransitionEnd() override {}

 private:
  ItemLoader& loader_;
};

TEST_F(ItemLoaderTest, ChangesRunNoEffectOnceTheSchedulerHasNothingLeftToChangeBetween) {
  struct Case {
    const char* name;
    // Counts the intro as well: two items with an intro leave one to repeat. The change from intro
    // to item has an effect, while the later ones go from the item to itself and have none.
    int items;
    bool intro;
    std::vector<std::string> selections;  // what the effect chooser is given at each of three changes
  };
  const Case cases[] = {
      {"one item", 1, false, {"", "", ""}},
      {"the intro and one item: the change from the intro keeps its effect", 2, true, {"\x05", "", ""}},
      {"three items", 3, false, {"\x05", "\x05", "\x05"}},
  };
  for (const Case& c : cases) {
    // All cases share one fixture, so the items and recorded selections of the case before must go
    // first. start() renews the rest.
    plan_.items.clear();
    services_.selections.clear();
    plan_.directory.IntroItem = c.intro;
    for (int i = 0; i < c.items; ++i) addPicture(solid(4, 4, Qt::red));
    ItemLoader& loader = start();
    LoaderHost host(loader);
    testing::FakeTimer timer;
    // The scheduler is given the selection held in the state the loader was built on. This shared
    // string links the two: what the scheduler leaves in it is what the loader passes to
    // RandomEffect.
    Scheduler scheduler(ScheduleOf(package_, false), host, timer, state_.effectSelection);
    bool desktopStart = false;
    scheduler.startShow(desktopStart, loader.ShowNextAtOnce);  // the first item at once
    // Calls the timer's handler directly, so no time passes. The item shown by startShow adds no
    // selection, which leaves one entry for each of the three ticks.
    for (int change = 0; change < 3; ++change) scheduler.TimerTimer();
    EXPECT_EQ(services_.selections, c.selections) << c.name;
  }
}

TEST_F(ItemLoaderTest, EntrySoundsUnlessMuted) {
  ItemRecord withSound;
  withSound.EntrySoundIndex = 0;
  addPicture(solid(4, 4, Qt::red), ".png", withSound);
  ItemLoader& loader = start();
  loader.LoadImage(0, false);
  EXPECT_EQ(services_.sounds, std::vector<int>{0});
  // Set in the package after the loader was built. The loader must look at the setting on each
  // load, or the second load would add another sound.
  package_.directory.DefaultMute = true;
  loader.LoadImage(0, false);
  EXPECT_EQ(services_.sounds, std::vector<int>{0});
}

TEST_F(ItemLoaderTest, GreyScaleAndMirrorFlags) {
  ItemRecord flagged;
  // Bit 1 mirrors and bit 4 turns the picture grey. Screen column 85 is picture column 5 and shows
  // stored column 34, which is blue; 115 shows stored column 4, which is red. Red comes out at
  // about a tenth of 255, blue at about three tenths.
  flagged.PictureFlags = 1 | 4;
  QImage picture = solid(40, 20, Qt::blue);
  QPainter(&picture).fillRect(0, 0, 20, 20, Qt::red);
  addPicture(picture, ".png", flagged);
  start().LoadImage(0, false);
  EXPECT_EQ(main_.screen.pixel(85, 50), qRgb(76, 76, 76));    // blue, mirrored to the left
  EXPECT_EQ(main_.screen.pixel(115, 50), qRgb(26, 26, 26));   // red to the right
}

TEST_F(ItemLoaderTest, RenewedBackgroundsTakeNewColoursForEveryItem) {
  plan_.directory.RenewBackground = true;
  plan_.directory.RandomColors = true;
  addPicture(solid(4, 4, Qt::red));
  ItemLoader& loader = start();
  loader.LoadImage(0, false);
  int32_t first = state_.background.color;
  // The 4 x 4 picture lies in the middle, so the corner shows the background alone. Checking it as
  // well as the state proves that the new colour was really drawn.
  QRgb corner = main_.screen.pixel(0, 0);
  loader.LoadImage(0, false);
  EXPECT_NE(state_.background.color, first);
  EXPECT_EQ(package_.directory.BackgroundColor, plan_.directory.BackgroundColor) << "the package is only read";
  EXPECT_NE(main_.screen.pixel(0, 0), corner);
}

}  // namespace
}  // namespace lumagrove
