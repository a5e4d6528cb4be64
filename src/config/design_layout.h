// SPDX-License-Identifier: GPL-3.0-or-later
// Windows laid out as tables of controls: each row names a control, its kind,
// the control it sits in, its place and size in design pixels (at the
// standard dialog font) and its design caption. The layout makes the
// controls and places them, scaled by the toolkit's font metrics where the
// captions would not fit otherwise.
#pragma once

#include <QRect>
#include <QWidget>
#include <span>
#include <string_view>
#include <vector>

namespace lumagrove {

enum class ControlKind {
  Panel,        // a plain area
  SunkenPanel,  // a lowered frame
  Picture,      // a picture, centred, never scaled; answers clicks
  Tabs,         // a tab control; its pages are the Page rows inside it
  Page,
  Group,
  Label,
  Radio,
  Check,
  Button,
  Spin,
  TrackBar,
  CheckList,
  Preview,      // a transition target of exactly its design size, centred in its place
  Heading,      // a bold, larger label
  Text,         // a word-wrapped label, the content of a ScrollBox
  Link,         // a blue, underlined label with the hand cursor; answers clicks
  Rule,         // a horizontal line
  ScrollBox,    // borderless, scrolls vertically only
};

struct ControlRow {
  std::string_view name;
  ControlKind kind;
  std::string_view parent;  // empty: the window itself
  QRect place;              // in the parent, design pixels
  std::string_view caption = {};
};

class DesignLayout {
 public:
  // Makes the control of every row inside `form`, named after the row.
  // Parents come before their children.
  DesignLayout(QWidget& form, std::span<const ControlRow> rows);

  QWidget* widget(std::string_view name) const;
  template <class T>
  T* get(std::string_view name) const {
    return static_cast<T*>(widget(name));
  }

  // The scale, at least 1 on each axis, at which every caption as it reads
  // now fits the box of its row; the tab control's tabs follow.
  void fitCaptions();
  double scaleX() const { return sx_; }
  double scaleY() const { return sy_; }

  // Every control at its row's place, scaled.
  void placeAll();
  // One control at another design place.
  void place(std::string_view name, QRect design);
  // A design size, scaled.
  QSize scaled(QSize design) const;

 private:
  struct Control {
    const ControlRow* row;
    QWidget* widget;
  };
  const Control* find(std::string_view name) const;
  QRect scaled(const QRect& design) const;

  QWidget& form_;
  std::vector<Control> controls_;
  double sx_ = 1.0;
  double sy_ = 1.0;
};

// The design's tab size, as every tab of a Tabs row has it.
inline constexpr QSize kDesignTabSize{76, 20};

}  // namespace lumagrove
