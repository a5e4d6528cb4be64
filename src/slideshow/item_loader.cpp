// SPDX-License-Identifier: GPL-3.0-or-later
#include "slideshow/item_loader.h"

#include <QPainter>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "base/random.h"
#include "package/stored_file.h"
#include "package/stretch_mode.h"
#include "package/temp_folder.h"
#include "package/windows1252.h"
#include "slideshow/colors.h"
#include "slideshow/picture_loader.h"

namespace lumagrove {
namespace {

// Handed to DoTransition with the step count; the default DoTransition ignores both.
constexpr int kFrameTimeMs = 9;

// Any kind other than 0 and 1 counts as GIF. LoadMask picks the decoder's extension by the same
// rule, so the two must change together.
const char* maskFileName(uint8_t kind) { return kind == 0 ? "SSMASK.bmp" : kind == 1 ? "SSMASK.png" : "SSMASK.gif"; }

// Sets the alpha byte and leaves the colour as it is. The rows are read as 32-bit QRgb values, so
// the image must be in a 32-bit ARGB format.
void makeOpaque(QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) row[x] |= 0xFF000000u;
  }
}

// Every pixel of colour `color` (opaque) becomes `replacement`.
void replaceColor(QImage& image, QRgb color, QRgb replacement) {
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Alpha is forced on both sides, so the match is by colour alone. The replacement is stored
      // as given, alpha included: 0 turns the pixel fully transparent.
      if ((row[x] | 0xFF000000u) == (color | 0xFF000000u)) row[x] = replacement;
    }
  }
}

// The values are matched to Caption's fields by position, so their order here must follow the
// struct's.
Caption captionOf(const ItemRecord& item) {
  return Caption{item.captionText(), item.CaptionColor, item.CaptionBoxColor,
                 windows1252ToUtf8(item.CaptionFont), item.CaptionSize, item.CaptionStyle, item.CaptionPosition,
                 item.CaptionOffsetX, item.CaptionOffsetY, item.CaptionTransparent != 0,
                 item.CaptionMultiLine != 0, item.CaptionShadow != 0};
}

// Random(|n|), negated unless n > 0.
int randomOffset(int n) { return n > 0 ? Random(n) : -Random(std::abs(n)); }

// Takes the fitted rectangle and slides it along an axis where it has a margin. With left = 100
// and a width of 600, the new left is Random(200) and right is left + 600. The size is read before
// the edge moves so that the picture keeps it.
Rect randomlyPlacedFit(QSize picture, QSize screen) {
  Rect f = FitRect(screen.width(), screen.height(), picture.width(), picture.height());
  if (f.left > 0) {
    int width = f.width();
    f.left = Random(2 * f.left);
    f.right = f.left + width;
  }
  if (f.top > 0) {
    int height = f.height();
    f.top = Random(2 * f.top);
    f.bottom = f.top + height;
  }
  return f;
}

}  // namespace

// Without a transition the picture simply appears. False means that nothing goes on running
// afterwards, so show() starts the GIF animation itself.
bool ShowServices::DoTransition(ShowSurface& target, const QImage& composition, int, int, int) {
  target.showNow(composition);
  return false;
}

// Gives the place of a picture of its own, undecoded size on the screen; the result may reach past
// the edges. The random modes draw new numbers at each call, so a caller that needs the same place
// twice must keep the rectangle, as fit() does in GifRect.
Rect TargetRect(int mode, QSize picture, QSize screen) {
  int W = screen.width(), H = screen.height(), w = picture.width(), h = picture.height();
  auto centred = [&] {
    // A picture larger than the screen gets negative edges: 1200 wide on 1000 gives left = -100
    // and right = 1100, cropping both sides alike.
    int l = (W - w) / 2, t = (H - h) / 2;
    return Rect{l, t, l + w, t + h};
  };
  auto random = [&] {
    // The difference is negative for a larger picture, and so is the offset: 1200 wide on 1000
    // gives -Random(200), which moves the left edge off the screen.
    int dx = randomOffset(W - w), dy = randomOffset(H - h);
    return Rect{dx, dy, dx + w, dy + h};
  };
  const std::optional<StretchMode> stretch = StretchModeOf(mode);
  if (!stretch) return randomlyPlacedFit(picture, screen);
  switch (*stretch) {
    case StretchMode::Stretch: return {0, 0, W, H};
    case StretchMode::Fit:
      // Guards the divisions by w and h below.
      if (w <= 0 || h <= 0) return {0, 0, W, H};
      // The side with the smaller scale fills the screen. A 1000 x 1000 picture on 1920 x 1080 has
      // scales 1.92 and 1.08, so the height fills it: half = 1080 / 2 = 540, and the picture runs
      // from 420 to 1500.
      if (static_cast<double>(W) / w > static_cast<double>(H) / h) {
        int half = static_cast<int>(int64_t{w} * H / h) / 2;
        return {W / 2 - half, 0, W / 2 + half, H};
      } else {
        // A 1600 x 900 picture on 1024 x 768 fills the width: its height is 900 * 1024 / 1600 =
        // 576, half is 288, and it runs from 96 to 672. The product is taken in 64 bits so that
        // large sizes cannot overflow an int.
        int half = static_cast<int>(int64_t{h} * W / w) / 2;
        return {0, H / 2 - half, W, H / 2 + half};
      }
    case StretchMode::CentredUnchanged: return centred();
    case StretchMode::FitIfLargerCentred: return (h > H || w > W) ? FitRect(W, H, w, h) : centred();
    case StretchMode::RandomUnchanged: return random();
    case StretchMode::FitIfLargerRandom: return (W < w || H < h) ? randomlyPlacedFit(picture, screen) : random();
  }
  // Each case above returns; this serves a value that has no case.
  return randomlyPlacedFit(picture, screen);
}

// Tells the decoder how many pixels are worth keeping: the size TargetRect would draw at, but in
// neither direction more than the picture has. Stretching 1000 x 2000 over 1920 x 1080 gives 1000
// x 1080. Its cases must stay in step with TargetRect's.
QSize DrawnSizeFor(int mode, QSize picture, QSize screen) {
  int W = screen.width(), H = screen.height(), w = picture.width(), h = picture.height();
  bool larger = w > W || h > H;
  const Rect fit = FitRect(W, H, w, h);
  const QSize fitted(fit.width(), fit.height());
  const std::optional<StretchMode> stretch = StretchModeOf(mode);
  if (!stretch) return fitted.boundedTo(picture);  // another number: always fitted
  QSize drawn = picture;
  switch (*stretch) {
    case StretchMode::Fit: {
      // Fit has its own rounding in TargetRect, so the size is taken from there. This mode draws
      // no random numbers, so the extra call has no side effect.
      const Rect target = TargetRect(mode, picture, screen);
      drawn = QSize(target.width(), target.height());
      break;
    }
    case StretchMode::Stretch: drawn = screen; break;
    case StretchMode::CentredUnchanged:
    case StretchMode::RandomUnchanged: break;
    case StretchMode::FitIfLargerCentred:
    case StretchMode::FitIfLargerRandom:
      if (larger) drawn = fitted;
      break;
  }
  return drawn.boundedTo(picture);
}

ItemLoader::ItemLoader(const Package& package, ShowState& state, std::string programFile, ShowServices& services,
                       ShowSurface& main, ShowSurface* second)
    : package_(package),
      state_(state),
      programFile_(std::move(programFile)),
      services_(services),
      main_(main),
      second_(second) {}

// Paints in layers: the desktop or the gradient first, then the background picture if one was
// loaded. Needs size_ and BackgroundBitmap to be set up, which assembleBackground does.
void ItemLoader::paintBackground(bool desktop) {
  const auto& d = package_.directory;
  if (desktop) {
    CopyDesktop(BackgroundBitmap);
  } else {
    const BackgroundColors& colors = state_.background;
    GradientFill(BackgroundBitmap, colors.gradientStyle, colors.color, colors.color2,
                 {0, 0, size_.width(), size_.height()});
  }
  if (BackgroundPicture) {
    DrawBackgroundPicture(BackgroundBitmap, size_.width(), size_.height(), d.BackgroundImageMode, *BackgroundPicture);
  }
}

// Must run before LoadImage, which copies BackgroundBitmap and places pictures by size_. The
// loaded picture is kept in BackgroundPicture so that renewBackground can repaint without
// extracting it again.
void ItemLoader::assembleBackground(QSize clientSize) {
  size_ = clientSize;
  const auto& d = package_.directory;
  BackgroundBitmap = QImage(size_, QImage::Format_ARGB32);
  // A new QImage has undefined pixels until it is filled.
  BackgroundBitmap.fill(Qt::white);
  if (d.BackgroundStoredSize != 0) BackgroundPicture = loadBackgroundPicture();
  paintBackground(d.DesktopBackground);
  LoadLogo();
}

// Without a temporary folder there is merely no picture, but an unusable extension throws, and
// errors from sectionPicture pass through to the caller as well.
std::optional<QImage> ItemLoader::loadBackgroundPicture() {
  const auto& d = package_.directory;
  std::string path;
  try {
    path = tempFileName("SSBG", d.BackgroundExt);
  } catch (const std::system_error&) {
    return std::nullopt;  // no temporary folder: the show goes on without the picture
  }
  if (path.empty()) throw PictureError("the background picture's extension is not usable");
  return sectionPicture(path, Section::Background, d.BackgroundUnpackedSize, d.BackgroundStoredSize, d.BackgroundExt);
}

QImage ItemLoader::sectionPicture(const std::string& path, Section section, int64_t unpackedSize, int64_t storedSize,
                                  const std::string& extension) const {
  QImage picture;
  // The work writes to the local `picture` by reference, so RunLoadWork must have finished it
  // before it returns.
  services_.RunLoadWork([&] {
    ExtractStoredFile(StoredUse::Picture, programFile_, path, true, unpackedSize, storedSize,
                      package_.sectionStart(section));
    picture = LoadPicture(path, extension).image;
  });
  return picture;
}

// A null LogoBitmap stands for no logo: decorate and showBehindMovie then skip it. A failure here
// therefore costs the logo and not the show.
void ItemLoader::LoadLogo() {
  LogoBitmap = QImage();
  const auto& d = package_.directory;
  if (d.LogoStoredSize <= 0) return;
  try {
    std::string path = tempFileName("SSLG", d.LogoExt);
    if (path.empty()) return;
    QImage picture = sectionPicture(path, Section::Logo, d.LogoUnpackedSize, d.LogoStoredSize, d.LogoExt);
    QImage logo(picture.size(), QImage::Format_ARGB32);
    QColor transparent = ColorFromColorRef(d.LogoTransparentColor);
    // See-through parts of the picture take on the transparent colour, so the replacement below
    // removes them together with the pixels that had that colour already.
    logo.fill(transparent.rgb());
    {
      // The block ends the painter before the pixels are changed directly.
      QPainter painter(&logo);
      painter.drawImage(0, 0, picture);
    }
    // Must come before replaceColor: afterwards it would turn the removed pixels into opaque
    // black.
    makeOpaque(logo);
    if (d.LogoTransparentColor != kNoColor) replaceColor(logo, transparent.rgb(), 0);
    LogoBitmap = logo;
  } catch (const std::exception&) {
    LogoBitmap = QImage();  // the show runs without a logo
  }
}

// Returns false on any failure, an index outside the mask list included (`at` throws); the item is
// then drawn without a mask. The file name depends on the kind alone, so two masks of one kind
// must not be loaded at the same time.
bool ItemLoader::LoadMask(int maskIndex, QImage& mask) const {
  try {
    const MaskRecord& record = package_.masks.at(maskIndex);
    std::string path = TempFolder() + maskFileName(record.MaskKind);
    ExtractStoredFile(StoredUse::Picture, programFile_, path, record.StoredSize > 0, record.UnpackedSize, record.StoredSize,
                      storedFileOf(package_, record).offset);
    QImage picture = LoadPicture(path, record.MaskKind == 0 ? ".bmp" : record.MaskKind == 1 ? ".png" : ".gif").image;
    std::remove(path.c_str());
    // A 32-bit bitmap keeps its alpha bytes; only the blue matters afterwards.
    bool keepAlpha = record.MaskKind == 0 && picture.hasAlphaChannel();
    mask = picture.convertToFormat(QImage::Format_ARGB32);
    if (!keepAlpha) makeOpaque(mask);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Runs at the start of LoadImage, before the background is copied for the item. The new colours go
// to state_.background, where fit() also finds the colour for a GIF's transparent pixels.
void ItemLoader::renewBackground() {
  const auto& d = package_.directory;
  if (!d.RenewBackground || d.DesktopBackground) return;
  state_.background = ChooseBackgroundColors(d);
  paintBackground(false);
}

// The logo goes first, so that a caption overlapping it stays on top.
void ItemLoader::decorate(QImage& target, const ItemRecord& item) const {
  const auto& d = package_.directory;
  if (!LogoBitmap.isNull()) DrawAnchored(target, LogoBitmap, d.LogoPosition, d.LogoOffsetX, d.LogoOffsetY);
  if (!item.CaptionText.empty()) DrawTextBlock(target, captionOf(item));
}

void ItemLoader::extractItem(const ItemRecord& item, StoredUse use, const std::string& path) const {
  ExtractStoredFile(use, programFile_, path, item.StoredSize > 0, item.UnpackedSize, item.StoredSize,
                    storedFileOf(package_, item).offset);
}

// Runs inside RunLoadWork, so it hands its results back in a DecodedItem and leaves the members
// alone; fit() takes them over afterwards.
ItemLoader::DecodedItem ItemLoader::decodeItem(const ItemRecord& item, int mode, const std::string& path) const {
  DecodedItem decoded;
  // LoadPicture passes the natural size and learns how large the picture will be drawn.
  DrawnSize drawnSize = [&](QSize natural) { return DrawnSizeFor(mode, natural, size_); };
  decoded.picture = LoadPicture(path, item.Extension, drawnSize);
  decoded.masked = item.MaskIndex >= 0 && LoadMask(item.MaskIndex, decoded.mask);
  return decoded;
}

void ItemLoader::fit(const ItemRecord& item, int mode, DecodedItem& decoded, QImage& composition) {
  LoadedPicture& loaded = decoded.picture;
  // The picture at its own size lives only until it is drawn: taken out of
  // `loaded` so that the changes below make no second copy of it.
  QImage picture = std::move(loaded.image);
  if (IsGif) {
    makeOpaque(picture);
    if (loaded.transparentColor) {
      // The background's colour with alpha 0. As makeOpaque ran just before, these are the GIF's
      // only pixels without full alpha at this point.
      QRgb background = ColorFromColorRef(state_.background.color).rgb() & 0x00FFFFFF;
      replaceColor(picture, *loaded.transparentColor, background);
    }
  }
  ApplyPictureFlags(picture, item.PictureFlags & 0xFF);
  // The mask moves to the member first, because the pointer below refers to MaskBitmap.
  MaskBitmap = std::move(decoded.mask);
  const QImage* mask = decoded.masked ? &MaskBitmap : nullptr;
  // Uses the natural size, not that of `picture`, which may have been decoded smaller for drawing.
  Rect r = TargetRect(mode, loaded.naturalSize, size_);
  ComposeInRect(picture, composition, r, !IsGif, mask);
  GifRect = r;
  picture = QImage();
}

// The screen behind the video shows the background and the logo; the video
// plays in its panel over it. A clip that cannot be read leaves the screen.
void ItemLoader::startVideo(const ItemRecord&, QImage& composition, int mode, int index, const std::string& path) {
  // The callback gives the owner a chance to supply the player on first need, hence the second
  // check.
  if (!video_ && needVideoItems) needVideoItems();
  if (!video_) throw PictureError("no video player");
  const QSize native = video_->probe(path);
  showBehindMovie(composition);
  video_->start(path, mode, native);
  CurrentPicture = -1;
  CurrentItem = index;
  state_.desktopStart = false;
}

void ItemLoader::startFlash(const ItemRecord&, QImage& composition, int mode, int index,
                            const std::string& path) {
  if (!flash_) throw PictureError("no Flash player");
  const FlashMovie movie = flash_->probe(path);
  showBehindMovie(composition);
  // A reference into the show's state: assigning to it below changes the item's stored time. The
  // player returns the seconds that apply, and listeners hear of them when they differ.
  int& own = state_.itemSeconds.at(index);
  const int seconds = flash_->start(path, mode, movie, own, composition);
  if (seconds != own) {
    own = seconds;
    if (onItemSeconds) onItemSeconds(index, seconds);
  }
  CurrentPicture = -1;
  CurrentItem = index;
  state_.desktopStart = false;
}

// Draws the logo into the caller's composition, which startFlash then passes on to the player. No
// caption is drawn behind a movie.
void ItemLoader::showBehindMovie(QImage& composition) {
  const auto& d = package_.directory;
  if (!LogoBitmap.isNull()) DrawAnchored(composition, LogoBitmap, d.LogoPosition, d.LogoOffsetX, d.LogoOffsetY);
  if (DualMonitor && second_) second_->showNow(composition);
  main_.showNow(composition);
}

void ItemLoader::show(const ItemRecord& item, const QImage& composition, ShowSurface& target) {
  // At once means without a transition and, with two monitors, on both of them, whichever one was
  // chosen as target.
  if (ShowNextAtOnce) {
    main_.showNow(composition);
    if (DualMonitor && second_) second_->showNow(composition);
    services_.AnimateGif();
    return;
  }
  const auto& d = package_.directory;
  // The run's selection: the scheduler clears it once nothing is left to change between.
  std::string effects = state_.effectSelection;
  int speed = d.DefaultEffectSpeed;
  // -1 means that the item has no effect settings of its own. The speed decides for both: with -1,
  // the item's effect list is ignored too.
  if (item.ItemEffectSpeed != -1) {
    effects = item.ItemEffects;
    speed = item.ItemEffectSpeed;
  }
  int steps = services_.stepCount(size_.width(), speed);
  bool worker = services_.DoTransition(target, composition, services_.RandomEffect(effects), kFrameTimeMs, steps);
  // A worker still busy with the transition means the GIF must not be started from here.
  if (!worker) services_.AnimateGif();
}

// Does nothing until a first picture has been loaded; movies and the desktop start do not change
// the surface it uses.
void ItemLoader::showLoadedInFull() {
  if (loadedOn_) loadedOn_->showNow(loadedOn_->bitmap());
}

// Prepares the background, extracts and decodes the item in RunLoadWork, then composes and shows
// it. An index outside the list still renews the background and, at a desktop start, puts the
// desktop on the main surface, but stops nothing that is playing.
void ItemLoader::LoadImage(int index, bool desktopStart) {
  renewBackground();
  const ItemRecord* item =
      index >= 0 && index < static_cast<int>(package_.items.size()) ? &package_.items[index] : nullptr;
  IsGif = item && itemKindOf(item->Extension) == ItemKind::Gif;
  // A deep copy: what is drawn for this item must not stay in BackgroundBitmap for the next.
  QImage composition = BackgroundBitmap.copy();
  if (IsGif) {
    // The scene without the GIF itself, logo and caption included, which setGifStage receives
    // along with the GIF's rectangle.
    GifBackdrop = BackgroundBitmap.copy();
    decorate(GifBackdrop, *item);
  }
  if (desktopStart) {
    CopyDesktop(composition);
    main_.setBitmapHeld(composition);
  }
  if (!item) return;
  std::string path;
  try {
    CloseAndStopFlash();
    services_.StopGif();
    if (video_) video_->stop();  // Next or Back while a video plays: the video ends
    int mode = item->ItemStretch != -1 ? item->ItemStretch : package_.directory.DefaultStretch;
    path = tempFileName("SSIMG", item->Extension);
    if (path.empty()) throw PictureError("the item's extension is not usable");
    ItemKind kind = itemKindOf(item->Extension);
    const bool movie = kind == ItemKind::Video || kind == ItemKind::Flash;
    DecodedItem decoded;
    services_.RunLoadWork([&] {
      extractItem(*item, movie ? StoredUse::Media : StoredUse::Picture, path);
      // Movies are left to their players, and a desktop start shows the desktop instead of the
      // item, so neither needs decoding.
      if (!movie && !desktopStart) decoded = decodeItem(*item, mode, path);
    });
    // Both movie branches return before the file is removed, since the player was given its path.
    if (kind == ItemKind::Video) {
      startVideo(*item, composition, mode, index, path);
      ShowNextAtOnce = false;
      return;
    }
    if (kind == ItemKind::Flash) {
      startFlash(*item, composition, mode, index, path);
      ShowNextAtOnce = false;
      return;
    }
    ShowSurface* target = &main_;
    if (!desktopStart) {
      fit(*item, mode, decoded, composition);
      // Must come before the file is removed at the end.
      if (IsGif) services_.LoadGif(path);
      CurrentPicture = index;
      CurrentItem = index;
      decorate(composition, *item);
      // With two monitors the pictures take turns: if the flag was true, this one goes to the
      // second surface and the next to the main one. Without a second surface the main one is used
      // each time.
      MainMonitorNext = DualMonitor ? !MainMonitorNext : true;
      target = (MainMonitorNext || !second_) ? &main_ : second_;
      loadedOn_ = target;
      target->setBitmapHeld(composition);
      if (IsGif) services_.setGifStage(*target, GifBackdrop, GifRect, item->PictureFlags & 0xFF);
    }
    if (item->EntrySoundIndex >= 0 && !package_.directory.DefaultMute) {
      services_.LoadEnterSound(package_.items.at(CurrentPicture).EntrySoundIndex);
    }
    show(*item, composition, *target);
    std::remove(path.c_str());
    // An item that fails does not get here, so the request stays set for the next one.
    ShowNextAtOnce = false;
  } catch (const std::exception&) {
    // The item is skipped silently: the screen keeps what it showed.
    if (!path.empty()) std::remove(path.c_str());
  }
}

}  // namespace lumagrove
