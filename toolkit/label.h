// Labels and frames.
//
// - Label: a caption that takes clicks. It accepts every mouse press and release itself, so a
//   click on a label runs its `Click` and never reaches the window under it (a plain Qt label
//   would pass the press on to the form's mouse handler). The caption is shown as plain text
//   and wraps at word boundaries within the label's width.
// - Frame: a captioned box that is itself a container: controls placed in it are measured in
//   twips from its top left corner, and its option buttons form one group.
#pragma once

#include <string>

#include "toolkit/control.h"
#include "toolkit/event.h"

class QGroupBox;
class QLabel;

namespace tk {

enum class Alignment { Left = 0, Right = 1, Center = 2 };

class Label : public Control {
  public:
    explicit Label(Container& parent, const std::string& caption = {});
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    tk::Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(tk::Alignment a);
    QLabel* Text() const;

    Event<> Click;

  private:
    std::string caption_;
    tk::Alignment alignment_ = tk::Alignment::Left;
};

class Frame : public Control, public Container {
  public:
    explicit Frame(Container& parent, const std::string& caption = {});
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    QGroupBox* Box() const;
};

} // namespace tk
