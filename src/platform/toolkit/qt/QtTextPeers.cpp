// The peers of labels and text boxes.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

#include "platform/toolkit/Label.h"
#include "platform/toolkit/TextBox.h"
#include "platform/toolkit/qt/QtPeerParts.h"

namespace tk::qt {

// Shows labels and text boxes as Qt widgets and reports the user's typing, and in single-line
// boxes caret and selection moves, back to the text box. SyncOwn pushes state one aspect at a time
// under the guard of WidgetPeer::Sync, and handlers whose signals also fire on a push return while
// Syncing() holds. Positions are converted on the way, because the box counts characters and Qt
// counts UTF-16 units; the multi-line widget also has LF where the box has CR LF.
Qt::Alignment AlignmentFor(int alignment) {
  switch (alignment) {
    case vbRightJustify:
      return Qt::AlignRight | Qt::AlignVCenter;
    case vbCenter:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

namespace {

// Qt places carets in UTF-16 units; a text box counts characters.
int CharsBefore(const QString& text, int utf16) {
  return static_cast<int>(text.left(utf16).toUcs4().size());
}
int Utf16Before(const QString& text, int chars) {
  int i = 0;
  // A surrogate pair is one character but two units: in "a", an emoji, "b", 2 characters end at
  // unit 3. A count past the end stops at the text's size.
  for (int seen = 0; seen < chars && i < text.size(); ++seen) i += text.at(i).isHighSurrogate() ? 2 : 1;
  return std::min(i, static_cast<int>(text.size()));
}

class LabelPeer : public WidgetPeer {
 public:
  explicit LabelPeer(Label& label) : WidgetPeer(label, new QLabel), label_(label) {
    // Left to itself, QLabel guesses the format and would render a caption that looks like HTML as
    // rich text.
    static_cast<QLabel*>(widget_.data())->setTextFormat(Qt::PlainText);
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    auto* widget = static_cast<QLabel*>(widget_.data());
    if (aspect == Aspect::All || aspect == Aspect::Text)
      widget->setText(Shown(CaptionWithoutAccessKeys(label_.Caption())));
    if (aspect == Aspect::All || aspect == Aspect::Look) {
      widget->setAlignment((AlignmentFor(label_.Alignment()) & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
      widget->setWordWrap(label_.WordWrap());
      widget->setFrameStyle(label_.BorderStyle() != 0 ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
      widget->setAutoFillBackground(label_.BackStyle() == 1);
    }
  }

 private:
  Label& label_;
};

class TextBoxPeer : public WidgetPeer {
 public:
  // MultiLine picks the widget's class here, once; later code tells the two apart by qobject_cast.
  explicit TextBoxPeer(TextBox& box)
      : WidgetPeer(box, box.MultiLine() ? static_cast<QWidget*>(new QPlainTextEdit) : new QLineEdit), box_(box) {
    if (auto* line = qobject_cast<QLineEdit*>(widget_)) {
      // textEdited fires for the user's edits but not for setText, so this handler needs no
      // Syncing() check.
      QObject::connect(line, &QLineEdit::textEdited, [this, line](const QString& text) {
        box_.UserEdited(S(text), CharsBefore(text, line->cursorPosition()));
      });
      QObject::connect(line, &QLineEdit::selectionChanged, [this, line] { NoteSelection(line); });
      QObject::connect(line, &QLineEdit::cursorPositionChanged, [this, line] { NoteSelection(line); });
    } else {
      auto* edit = static_cast<QPlainTextEdit*>(widget_.data());
      QObject::connect(edit, &QPlainTextEdit::textChanged, [this, edit] {
        if (Syncing()) return;
        // The box keeps CR LF where the widget has one line end.
        const QString before = edit->toPlainText().left(edit->textCursor().position());
        // Each line end before the caret counts one more in the box: with the caret after "c" in
        // "ab\ncd", 4 characters plus 1 line end give 5.
        box_.UserEdited(S(edit->toPlainText().replace("\n", "\r\n")),
                        static_cast<int>(before.toUcs4().size() + before.count('\n')));
      });
    }
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    if (auto* line = qobject_cast<QLineEdit*>(widget_)) {
      // Setting even an equal text would move the caret to the end and drop the undo history.
      if ((aspect == Aspect::All || aspect == Aspect::Text) && line->text() != Q(box_.Text()))
        line->setText(Q(box_.Text()));
      if (aspect == Aspect::All || aspect == Aspect::Look) {
        line->setReadOnly(box_.Locked());
        line->setMaxLength(box_.MaxLength() > 0 ? box_.MaxLength() : 32767);
        line->setEchoMode(box_.PasswordChar().empty() ? QLineEdit::Normal : QLineEdit::Password);
        line->setAlignment(AlignmentFor(box_.Alignment()));
        line->setFrame(box_.BorderStyle() != 0);
      }
      // Text is included because setText moves the caret, so the box's selection has to be put
      // back after it.
      if (aspect == Aspect::All || aspect == Aspect::Selection || aspect == Aspect::Text) {
        const QString shown = line->text();
        const int from = Utf16Before(shown, box_.SelStart());
        // Both ends are converted and then subtracted, since a selected emoji has SelLength 1 but
        // spans 2 units.
        line->setSelection(from, Utf16Before(shown, box_.SelStart() + box_.SelLength()) - from);
        if (box_.SelLength() == 0) line->setCursorPosition(from);
      }
      return;
    }
    auto* edit = static_cast<QPlainTextEdit*>(widget_.data());
    QString text = Q(box_.Text()).replace("\r\n", "\n");
    if ((aspect == Aspect::All || aspect == Aspect::Text) && edit->toPlainText() != text) edit->setPlainText(text);
    if (aspect == Aspect::All || aspect == Aspect::Look) {
      edit->setReadOnly(box_.Locked());
      bool vertical = box_.ScrollBars() & vbVertical, horizontal = box_.ScrollBars() & vbHorizontal;
      edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      // Without a horizontal scroll bar, long lines wrap at the widget's width, as they could not
      // be scrolled to.
      edit->setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    }
  }

 private:
  void NoteSelection(QLineEdit* line) {
    if (Syncing()) return;
    const QString text = line->text();
    // selectionStart() is -1 when nothing is selected, so the caret then stands for an empty
    // selection.
    int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    int length = line->hasSelectedText() ? static_cast<int>(line->selectedText().size()) : 0;
    box_.UserSelected(CharsBefore(text, start), CharsBefore(text, start + length) - CharsBefore(text, start));
  }
  TextBox& box_;
};

}  // namespace

// A nullptr makes MakePeer go on to the next family's function.
std::unique_ptr<Peer> MakeTextPeer(Control& control) {
  if (auto* box = dynamic_cast<TextBox*>(&control)) return std::make_unique<TextBoxPeer>(*box);
  if (auto* label = dynamic_cast<Label*>(&control)) return std::make_unique<LabelPeer>(*label);
  return nullptr;
}

}  // namespace tk::qt
