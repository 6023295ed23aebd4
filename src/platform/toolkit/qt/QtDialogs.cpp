/*
 * Shows the program's message boxes, input box and file, folder, colour and font pickers as modal
 * Qt dialogs. Each call builds its dialog from the arguments, blocks until the user answers, and
 * turns Qt's answer into the toolkit's result. Text goes into Qt through Q() and comes back
 * through S(). A cancelled file, colour or font dialog returns a default-constructed result, while
 * the folder picker fills in its fields after a cancel too and leaves the answer to `accepted`.
 */
#include "platform/toolkit/qt/QtDialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/qt/QtConvert.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/qt/QtPeers.h"

namespace tk::qt {
namespace {

// Dialogs sit over the active window of the program.
QWidget* DialogParent(Form* owner) {
  Form* form = owner != nullptr ? owner : ActiveForm();
  // With no peer for the form the parent is null, and the dialog opens as a window of its own.
  WidgetPeer* peer = WidgetPeerOf(form);
  return peer != nullptr ? peer->Widget() : nullptr;
}

// The flags pack several choices into one number, and the icon is the part under 0x70. For vbYesNo
// + vbQuestion + vbDefaultButton2 = 292 = 0x124 that part is 0x20, the question mark.
QMessageBox::Icon IconFor(int buttons) {
  switch (buttons & 0x70) {
    case vbCritical:
      return QMessageBox::Critical;
    case vbQuestion:
      return QMessageBox::Question;
    case vbExclamation:
      return QMessageBox::Warning;
    case vbInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

struct ButtonSpec {
  QMessageBox::StandardButton button;
  int result;
};

// The low three bits choose the set: 0x124 & 7 is 4, Yes and No. The order matters, because MsgBox
// counts the default button along this list. An unknown value gives OK alone, so the list is never
// empty and MsgBox can take size() - 1.
std::vector<ButtonSpec> ButtonsFor(int buttons) {
  switch (buttons & 7) {
    case vbOKCancel:
      return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore:
      return {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
    case vbYesNoCancel:
      return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo:
      return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbRetryCancel:
      return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    default:
      return {{QMessageBox::Ok, vbOK}};
  }
}

// Qt separates the patterns of one filter by spaces: "*.bmp;*.jpg" becomes "*.bmp *.jpg".
QString Patterns(const std::string& patterns) {
  return Q(patterns).replace(';', ' ');
}

// The dialog gives the chosen filter back as its whole text or, with the details hidden, as the
// text it shows; 1-based, 0 when it is neither.
int ChosenFilterIndex(const FileDialogRequest& request, const QStringList& filters, const QString& selected) {
  // The first match wins, so for two filters with the same description the lower number comes
  // back.
  for (qsizetype i = 0; i < filters.size(); ++i) {
    if (selected == filters[i] || selected == Q(request.filters[i].first)) return static_cast<int>(i) + 1;
  }
  return 0;
}

FileDialogResult RunFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(DialogParent(request.owner), Q(request.title), Q(request.initialFolder));
  dialog.setAcceptMode(mode);
  // A filter shows its text alone, as given; its patterns match names without regard to case.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  // Kept in the order of request.filters, so that one index serves both lists here and in
  // ChosenFilterIndex.
  QStringList filters;
  for (const auto& [description, patterns] : request.filters)
    filters << Q(description) + " (" + Patterns(patterns) + ")";
  dialog.setNameFilters(filters);
  // The request counts filters from 1: index 2 selects filters[1]. With 0 or a number past the
  // end, Qt's own first choice stands.
  if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
    dialog.selectNameFilter(filters[request.filterIndex - 1]);
  if (!request.fileName.empty()) dialog.selectFile(Q(request.fileName));
  if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(Q(request.defaultExtension));
  // Saving keeps Qt's default mode, which accepts the name of a file that does not exist yet.
  if (mode == QFileDialog::AcceptOpen) {
    dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  }
  if (!request.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  FileDialogResult result;
  if (dialog.exec() != QDialog::Accepted) return result;
  result.accepted = true;
  for (const QString& file : dialog.selectedFiles()) result.files.push_back(S(file));
  result.filterIndex = ChosenFilterIndex(request, filters, dialog.selectedNameFilter());
  return result;
}

}  // namespace

int QtDialogs::MsgBox(const std::string& prompt, int buttons, const std::string& title) {
  QMessageBox box(IconFor(buttons), Q(title), Q(prompt), QMessageBox::NoButton, DialogParent(nullptr));
  // Left to itself Qt guesses the format, and a prompt that looks like HTML would be shown as
  // markup.
  box.setTextFormat(Qt::PlainText);
  std::vector<ButtonSpec> specs = ButtonsFor(buttons);
  for (const ButtonSpec& spec : specs) box.addButton(spec.button);
  // Bits 8 and 9 hold the default button counted from 0: 0x124 gives 1, the second button. A
  // number past the end is cut to the last button, so 3 with Yes and No gives 1.
  size_t defaultIndex = std::min<size_t>((buttons & 0x300) >> 8, specs.size() - 1);
  box.setDefaultButton(specs[defaultIndex].button);
  // Escape gives the answer that does nothing, as Qt would choose it; the end of the session
  // presses it too.
  for (const ButtonSpec& spec : specs) {
    if (spec.result == EndMsgBoxResult(buttons)) box.setEscapeButton(spec.button);
  }
  auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
  for (const ButtonSpec& spec : specs) {
    if (spec.button == clicked) return spec.result;
  }
  // Reached when exec() returns something other than one of the added buttons: a lone button
  // counts as pressed, otherwise the answer is vbCancel.
  return specs.size() == 1 ? specs[0].result : vbCancel;
}

// `text` goes in as the starting value and is overwritten only on OK. An empty entry that was
// accepted still returns true, so the return value is what tells it from a cancel.
bool QtDialogs::InputBox(const std::string& prompt, const std::string& title, std::string& text) {
  QInputDialog dialog(DialogParent(nullptr));
  dialog.setWindowTitle(Q(title));
  dialog.setLabelText(Q(prompt));
  dialog.setTextValue(Q(text));
  // The prompt is plain text, never markup.
  for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  if (dialog.exec() != QDialog::Accepted) return false;
  text = S(dialog.textValue());
  return true;
}

FileDialogResult QtDialogs::OpenFile(const FileDialogRequest& request) {
  return RunFileDialog(request, QFileDialog::AcceptOpen);
}

FileDialogResult QtDialogs::SaveFile(const FileDialogRequest& request) {
  return RunFileDialog(request, QFileDialog::AcceptSave);
}

// Our own folder picker: a folder tree, and below it the optional path box and check box.
FolderDialogResult QtDialogs::BrowseFolder(const FolderDialogRequest& request) {
  // The dialog is on the stack and owns the widgets and the model made below, which die with it;
  // the results have to be read before the method returns.
  QDialog dialog(DialogParent(request.owner));
  dialog.setWindowTitle(Q(request.title));
  auto* layout = new QVBoxLayout(&dialog);
  auto* model = new QFileSystemModel(&dialog);
  model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  model->setRootPath("/");
  auto* tree = new QTreeView(&dialog);
  tree->setModel(model);
  // Only column 0, the name, stays in view.
  for (int column = 1; column < model->columnCount(); ++column) tree->hideColumn(column);
  tree->setHeaderHidden(true);
  layout->addWidget(tree);
  auto* path = new QLineEdit(Q(request.initialFolder), &dialog);
  // A hidden box is still created and connected, so the handlers below can use it without a check.
  path->setVisible(request.showPathBox);
  layout->addWidget(path);
  auto* check = new QCheckBox(Q(request.checkBoxCaption), &dialog);
  check->setChecked(request.checkBoxValue);
  check->setVisible(!request.checkBoxCaption.empty());
  layout->addWidget(check);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // A folder and a text naming it compare equal: what the user typed is not written over.
  const auto comparable = [](QString text) {
    // "/Data/Maps" and "/data/maps/" both become "/data/maps/".
    text = text.toLower();
    return text.endsWith('/') ? text : text + '/';
  };
  // Must follow setModel(), which gives the tree a new selection model; a connection to the
  // earlier one would hear nothing.
  QObject::connect(tree->selectionModel(), &QItemSelectionModel::currentChanged,
                   [model, path, comparable](const QModelIndex& index) {
                     const QString folder = model->filePath(index);
                     if (comparable(folder) != comparable(path->text())) path->setText(folder);
                   });
  // textEdited comes only from the user's typing, not from setText(), so a folder written by the
  // handler above does not come back here.
  QObject::connect(path, &QLineEdit::textEdited, [model, tree, path](const QString& text) {
    if (text.size() <= 2 || !QFileInfo(text).isDir()) return;
    const QModelIndex typed = model->index(QDir::cleanPath(text));
    if (!typed.isValid()) return;
    // cleanPath() can change the spelling: "/data//maps" selects "/data/maps", which no longer
    // compares equal, so the handler above rewrites the box and the caret jumps to its end. It is
    // put back where the user was typing.
    const int caret = path->cursorPosition();
    tree->setCurrentIndex(typed);
    tree->scrollTo(typed);
    path->setCursorPosition(caret);
  });
  if (!request.initialFolder.empty()) {
    // A folder the model cannot find gives an invalid index; then nothing is selected and, unless
    // the user picks one, the result's folder stays unset.
    QModelIndex start = model->index(Q(request.initialFolder));
    tree->setCurrentIndex(start);
    tree->scrollTo(start);
  }
  dialog.resize(420, 480);
  FolderDialogResult result;
  result.accepted = dialog.exec() == QDialog::Accepted;
  const QModelIndex selected = tree->currentIndex();
  if (selected.isValid()) result.folder = S(model->filePath(selected));
  if (request.showPathBox) result.pathText = S(path->text());
  result.checkBoxValue = check->isChecked();
  return result;
}

ColorDialogResult QtDialogs::ChooseColor(const ColorDialogRequest& request) {
  // The custom colours start black at every call, as they did.
  for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, Qt::black);
  QColor chosen = QColorDialog::getColor(ToQColor(request.color), DialogParent(request.owner));
  // getColor() reports a cancel as an invalid colour.
  if (!chosen.isValid()) return {};
  return {true, FromQColor(chosen)};
}

FontDialogResult QtDialogs::ChooseFont(const FontDialogRequest& request) {
  bool ok = false;
  QFont font = QFontDialog::getFont(&ok, ToQFont(request.font), DialogParent(request.owner));
  // On cancel getFont() still returns a usable font, the initial one, so only `ok` tells whether
  // the user chose.
  if (!ok) return {};
  return {true, FromQFont(font)};
}

}  // namespace tk::qt
